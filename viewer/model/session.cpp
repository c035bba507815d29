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

SaveOutcome clear_cache() { return cash::clear_cache() ? SaveOutcome::done : SaveOutcome::cache_failed; }

}  // namespace

Session::Session(DataSet first) : shown_(std::move(first)) {}

bool Session::install(DataSet&& fresh, const UserChanges::Mark& since) {
    if (pcfolders_changed_since(since)) return false;
    changes_.keep_changes(since, shown_, fresh);
    shown_ = std::move(fresh);
    return true;
}

SaveOutcome Session::save_rules(const RuleList& rules) {
    shown_.appsetlst = rules;
    changes_.record(UserField::appsetlst);
    dat_func::dat_write_bin(teisu::DAT_APPSET_PATH, binaryset::rules_to_value(rules));
    // The cached year totals were named by the old rules.
    return clear_cache();
}

SaveOutcome Session::save_ng(const NgList& names) {
    shown_.nglst = names;
    changes_.record(UserField::nglst);
    dat_func::dat_write_bin(teisu::DAT_NG_PATH, Value(names));
    return clear_cache();
}

HideOutcome Session::hide(const std::string& exe) {
    if (exe.empty()) return HideOutcome::no_exe;
    NgList& nglst = shown_.nglst;
    if (std::find(nglst.begin(), nglst.end(), exe) != nglst.end()) return HideOutcome::already_hidden;
    nglst.push_back(exe);
    changes_.record(UserField::nglst);
    // A file that cannot be written goes unnoticed, as with every write of the store; a
    // folder that cannot be made means the list cannot be kept at all.
    if (dat_func::dat_write_bin(teisu::DAT_NG_PATH, Value(nglst)) == dat_func::WriteResult::folder_failed)
        return HideOutcome::write_failed;
    return cash::clear_cache() ? HideOutcome::done : HideOutcome::cache_failed;
}

ResetOutcome Session::reset_settings() {
    shown_.appsetlst.clear();
    shown_.nglst.assign(teisu::DAT_NG_DEF.begin(), teisu::DAT_NG_DEF.end());
    changes_.record(UserField::appsetlst);
    changes_.record(UserField::nglst);
    dat_func::dat_write_bin(teisu::DAT_APPSET_PATH, Value::array());
    dat_func::dat_write_bin(teisu::DAT_NG_PATH, Value(shown_.nglst));
    set_idle(idleset::OFF);
    save_present({});
    set_display_keep(presentset::KEEP_DEFAULT);
    ResetOutcome outcome{SaveOutcome::done};
    // Written even when there is no list, like the other settings; a failure says nothing.
    outcome.pcfolders_changed = !pcfolders::read_pcfolders().empty();
    pcfolders::write_pcfolders({});
    // This PC's name too, where one was given.
    if (!pcfolders::read_own_name().empty()) pcfolders::write_own_name("");
    if (outcome.pcfolders_changed) changes_.record(UserField::pcfolders);
    outcome.saved = clear_cache();
    return outcome;
}

bool Session::delete_cache() { return cash::clear_cache(); }

void Session::delete_history() {
    shown_.cfg.reset();
    changes_.record(UserField::cfg);
    shown_.cfg.write();
}

HistoryChange Session::record_search() {
    // A report that matched nothing leaves both lists alone.
    if (shown_.key.empty()) return HistoryChange::none;
    ConfigSet& cfg = shown_.cfg;
    if (shown_.searchtype == SearchType::keyword) {
        cfg.suggestlist_refresh(shown_.searchkey);
        cfg.write();
        return HistoryChange::keywords;
    }
    std::vector<std::string> names;
    // A search of several names is itself worth choosing again.
    if (shown_.searchkey.find(teisu::KEYWORDS_SPLIT) != std::string::npos) names.push_back(shown_.searchkey);
    for (const auto& name : shown_.key)
        if (name != teisu::OTHER_LABEL) names.push_back(name);
    cfg.applist_refresh(names);
    cfg.write();
    return HistoryChange::apps;
}

void Session::set_idle(int minutes) {
    dat_func::dat_write_bin(idleset::DAT_IDLESET_PATH, idleset::minutes_value(minutes));
}

void Session::save_present(const std::vector<std::string>& names) {
    dat_func::dat_write_bin(presentset::DAT_PRESENTSET_PATH, Value(names));
}

void Session::set_display_keep(bool on) { dat_func::dat_write_bin(presentset::DAT_KEEPSET_PATH, Value(on)); }

ShareWait Session::read_share_wait() { return share_wait_file(teisu::DAT_TWTIME_PATH, teisu::DAT_TWTIME_DEF); }

bool Session::rename_pcs(const std::vector<pcfolders::PcEntry>& entries) {
    if (!pcfolders::rename_pcs(entries) || pcfolders::read_pc_entries() != entries) return false;
    // A report built meanwhile named its rows by the old names.
    changes_.record(UserField::pcfolders);
    return true;
}

bool Session::rename_own_pc(const std::string& name) {
    if (!pcfolders::write_own_name(name) || pcfolders::read_own_name() != name) return false;
    changes_.record(UserField::pcfolders);
    return true;
}

bool Session::save_pcfolders(const std::vector<std::string>& prefixes) {
    // The store says nothing when the file itself cannot be replaced; what a read gives
    // back does.
    if (!pcfolders::write_pcfolders(prefixes) || pcfolders::read_pcfolders() != prefixes) return false;
    changes_.record(UserField::pcfolders);
    return true;
}
