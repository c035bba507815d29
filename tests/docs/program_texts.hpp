// The texts the programs show, taken from their own constants: the viewer's windows and
// report model, and the logger's tray. The two programs' constants share a namespace, so
// each is gathered in a file of its own.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> viewer_texts();
std::vector<std::string> logger_texts();
// The names the manual must use: the places a person looks for first (the report's
// headings, the icons, the settings tabs, the tray menu and tips).
std::vector<std::string> viewer_names_manual_uses();
std::vector<std::string> logger_names_manual_uses();
// The version the viewer's title bar shows.
std::string viewer_version();
