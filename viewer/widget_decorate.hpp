// Attaches the main window's tooltips and hover colours, once all its widgets exist.
#pragma once

class GUI_design;

void WidgetDecorate(GUI_design& gui);
