// The search history of the navigation panel: recent applications and keywords.
#pragma once

#include "common/value.hpp"
#include "viewer/model/data_root.hpp"

#include <string>
#include <vector>

class ConfigSet {
public:
    // Both lists at their defaults; nothing is read.
    ConfigSet();
    // The lists as the file of `root` holds them (see load).
    static ConfigSet read(const DataRoot& root);

    // data = the value of the file of `root`, or a fresh default when it is missing or of
    // another shape.
    void load(const DataRoot& root);
    // Stores data in the file of `root` (its folder "../dat" is made when missing).
    void write(const DataRoot& root) const;
    // Adds a keyword to the front of the keyword list, unless it is in the application list.
    void suggestlist_refresh(const std::string& item);
    // Puts a report's names at the front of the application list, ALL_LABEL first.
    void applist_refresh(const std::vector<std::string>& items);
    // Both lists back to their defaults (not written).
    void reset();

    // The lists, the latest entry first.
    std::vector<std::string> app_history() const;
    std::vector<std::string> keyword_history() const;

    static Value default_data();

    // {"suggest_app": [ALL_LABEL, …], "suggest": […]}
    Value data;
};
