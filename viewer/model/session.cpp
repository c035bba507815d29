#include "viewer/model/session.hpp"

#include "common/dat_func.hpp"
#include "common/idleset.hpp"
#include "common/presentset.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/pcfolders.hpp"
#include "viewer/model/teisu_model.hpp"

#include <algorithm>
#include <utility>

namespace {

SaveOutcome clear_cache(const DataRoot& root) {
    return cash::clear_cache(root) ? SaveOutcome::done : SaveOutcome::cache_failed;
}

}  // namespace

Session::Session(const DataRoot& root, Settings settings, DataSet first)
        : root_(root), settings_(std::move(settings)), shown_(std::move(first)) {
    record_search();
}

Settings Session::snapshot() const {
    Settings copy = settings_;
    // Taken with the copy: a clearing from now on voids the cache entry of its build.
    copy.cache_generation = cash::clear_generation();
    return copy;
}

std::optional<HistoryChange> Session::install(DataSet&& fresh) {
    if (!current(fresh.settings_version)) return std::nullopt;
    shown_ = std::move(fresh);
    return record_search();
}

SaveOutcome Session::save_rules(const RuleList& rules) {
    settings_.appsetlst = rules;
    changed();
    dat_func::dat_write_bin(root_.at(teisu::DAT_APPSET_PATH), binaryset::rules_to_value(rules));
    // The cached year totals were named by the old rules.
    return clear_cache(root_);
}

SaveOutcome Session::save_ng(const NgList& names) {
    settings_.nglst = names;
    changed();
    dat_func::dat_write_bin(root_.at(teisu::DAT_NG_PATH), Value(names));
    return clear_cache(root_);
}

HideOutcome Session::hide(const std::string& exe) {
    if (exe.empty()) return HideOutcome::no_exe;
    NgList& nglst = settings_.nglst;
    if (std::find(nglst.begin(), nglst.end(), exe) != nglst.end()) return HideOutcome::already_hidden;
    nglst.push_back(exe);
    changed();
    // A file that cannot be written goes unnoticed, as with every write of the store; a
    // folder that cannot be made means the list cannot be kept at all.
    if (dat_func::dat_write_bin(root_.at(teisu::DAT_NG_PATH), Value(nglst)) == dat_func::WriteResult::folder_failed)
        return HideOutcome::write_failed;
    return cash::clear_cache(root_) ? HideOutcome::done : HideOutcome::cache_failed;
}

ResetOutcome Session::reset_settings() {
    settings_.appsetlst.clear();
    settings_.nglst.assign(teisu::DAT_NG_DEF.begin(), teisu::DAT_NG_DEF.end());
    changed();
    dat_func::dat_write_bin(root_.at(teisu::DAT_APPSET_PATH), Value::array());
    dat_func::dat_write_bin(root_.at(teisu::DAT_NG_PATH), Value(settings_.nglst));
    set_idle(idleset::OFF);
    save_present({});
    set_display_keep(presentset::KEEP_DEFAULT);
    ResetOutcome outcome{SaveOutcome::done};
    // Written even when there is no list, like the other settings; a failure says nothing.
    outcome.pcfolders_changed = !settings_.pcs.empty();
    pcfolders::write_pcfolders(root_, {});
    // This PC's name too, where one was given.
    if (!settings_.own_name.empty()) pcfolders::write_own_name(root_, "");
    // What the files hold now, as the next start would read them.
    settings_.pcs = pcfolders::read_pc_entries(root_);
    settings_.own_name = pcfolders::read_own_name(root_);
    outcome.saved = clear_cache(root_);
    return outcome;
}

bool Session::delete_cache() { return cash::clear_cache(root_); }

void Session::delete_history() {
    settings_.cfg.reset();
    changed();
    settings_.cfg.write(root_);
}

HistoryChange Session::record_search() {
    // A report that matched nothing leaves both lists alone.
    if (shown_.key.empty()) return HistoryChange::none;
    ConfigSet& cfg = settings_.cfg;
    if (shown_.searchtype == SearchType::keyword) {
        cfg.suggestlist_refresh(shown_.searchkey);
        changed();
        cfg.write(root_);
        return HistoryChange::keywords;
    }
    std::vector<std::string> names;
    // A search of several names is itself worth choosing again.
    if (shown_.searchkey.find(teisu::KEYWORDS_SPLIT) != std::string::npos) names.push_back(shown_.searchkey);
    for (const auto& name : shown_.key)
        if (name != teisu::OTHER_LABEL) names.push_back(name);
    cfg.applist_refresh(names);
    changed();
    cfg.write(root_);
    return HistoryChange::apps;
}

void Session::set_idle(int minutes) {
    settings_.away.idle_minutes = idleset::is_on(Value(minutes)) ? minutes : idleset::OFF;
    changed();
    dat_func::dat_write_bin(root_.at(idleset::DAT_IDLESET_PATH), idleset::minutes_value(minutes));
}

void Session::save_present(const std::vector<std::string>& names) {
    settings_.away.present = names;
    changed();
    dat_func::dat_write_bin(root_.at(presentset::DAT_PRESENTSET_PATH), Value(names));
}

void Session::set_display_keep(bool on) {
    settings_.away.display_keep = on;
    changed();
    dat_func::dat_write_bin(root_.at(presentset::DAT_KEEPSET_PATH), Value(on));
}

ShareWait Session::read_share_wait() {
    return share_wait_file(root_.at(teisu::DAT_TWTIME_PATH), teisu::DAT_TWTIME_DEF);
}

bool Session::rename_pcs(const std::vector<pcfolders::PcEntry>& entries) {
    if (!pcfolders::rename_pcs(root_, entries) || pcfolders::read_pc_entries(root_) != entries) return false;
    // A report built meanwhile named its rows by the old names.
    settings_.pcs = entries;
    changed();
    return true;
}

bool Session::rename_own_pc(const std::string& name) {
    if (!pcfolders::write_own_name(root_, name) || pcfolders::read_own_name(root_) != name) return false;
    settings_.own_name = name;
    changed();
    return true;
}

bool Session::save_pcfolders(const std::vector<std::string>& prefixes) {
    // The store says nothing when the file itself cannot be replaced; what a read gives
    // back does.
    if (!pcfolders::write_pcfolders(root_, prefixes) || pcfolders::read_pcfolders(root_) != prefixes) return false;
    settings_.pcs = pcfolders::read_pc_entries(root_);
    changed();
    return true;
}
