#include "viewer/model/config.hpp"

#include "common/dat_func.hpp"
#include "viewer/model/rule_file.hpp"
#include "viewer/model/teisu_model.hpp"

#include <algorithm>

namespace {

// A history list never holds more than LIST_MAX entries; a longer one (each entry fills
// a list box row) is no file of ours.
bool is_history_list(const Value& value) {
    return binaryset::is_text_list(value) && value.size() <= static_cast<std::size_t>(teisu::LIST_MAX);
}

bool suggest_shape_ok(const Value& value) {
    if (!value.is_object()) return false;
    const auto apps = value.find(teisu::SET_SUGGESTAPP_KEY);
    const auto keys = value.find(teisu::SET_SUGGEST_KEY);
    return apps != value.end() && keys != value.end() && is_history_list(*apps) && is_history_list(*keys);
}

// Every entry equal to `item` removed, then `item` put first.
void move_to_front(Value& list, const std::string& item) {
    auto& entries = list.get_ref<Value::array_t&>();
    entries.erase(std::remove(entries.begin(), entries.end(), Value(item)), entries.end());
    entries.insert(entries.begin(), Value(item));
}

void cut_to_max(Value& list) {
    auto& entries = list.get_ref<Value::array_t&>();
    if (entries.size() > static_cast<std::size_t>(teisu::LIST_MAX)) entries.resize(teisu::LIST_MAX);
}

// The texts of the list under `key`; none when data holds no such list.
std::vector<std::string> texts_at(const Value& data, const char* key) {
    std::vector<std::string> out;
    const auto list = data.find(key);
    if (list == data.end() || !list->is_array()) return out;
    for (const auto& entry : *list)
        if (entry.is_string()) out.push_back(entry.get<std::string>());
    return out;
}

}  // namespace

ConfigSet::ConfigSet() : data(default_data()) {}

ConfigSet ConfigSet::read(const DataRoot& root) {
    ConfigSet config;
    config.load(root);
    return config;
}

Value ConfigSet::default_data() {
    Value data = Value::object();
    data[teisu::SET_SUGGESTAPP_KEY] = Value::array({teisu::ALL_LABEL});
    data[teisu::SET_SUGGEST_KEY] = Value::array();
    return data;
}

void ConfigSet::load(const DataRoot& root) {
    Value value = dat_func::dat_read_bin(root.at(teisu::DAT_SUGGEST_PATH), default_data(), suggest_shape_ok);
    // Keep just the two lists, whatever else an older file may carry.
    data = Value::object();
    data[teisu::SET_SUGGESTAPP_KEY] = std::move(value[teisu::SET_SUGGESTAPP_KEY]);
    data[teisu::SET_SUGGEST_KEY] = std::move(value[teisu::SET_SUGGEST_KEY]);
}

void ConfigSet::write(const DataRoot& root) const { dat_func::dat_write_bin(root.at(teisu::DAT_SUGGEST_PATH), data); }

void ConfigSet::suggestlist_refresh(const std::string& item) {
    // Application names (and ALL_LABEL) are chosen from their own list, not typed as keywords.
    const auto& apps = data[teisu::SET_SUGGESTAPP_KEY];
    if (std::find(apps.begin(), apps.end(), Value(item)) != apps.end()) return;
    auto& keys = data[teisu::SET_SUGGEST_KEY];
    move_to_front(keys, item);
    cut_to_max(keys);
}

void ConfigSet::applist_refresh(const std::vector<std::string>& items) {
    Value apps = data[teisu::SET_SUGGESTAPP_KEY];
    // From the last to the first, so the report's order ends up at the front.
    for (auto it = items.rbegin(); it != items.rend(); ++it) move_to_front(apps, *it);
    move_to_front(apps, teisu::ALL_LABEL);
    cut_to_max(apps);
    data[teisu::SET_SUGGESTAPP_KEY] = std::move(apps);
}

void ConfigSet::reset() { data = default_data(); }

std::vector<std::string> ConfigSet::app_history() const { return texts_at(data, teisu::SET_SUGGESTAPP_KEY); }

std::vector<std::string> ConfigSet::keyword_history() const { return texts_at(data, teisu::SET_SUGGEST_KEY); }
