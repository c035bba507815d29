// The viewer's editing session: the user's settings and the report on show. A window asks
// for an edit and turns its outcome into a notice or a warning; changing the settings,
// writing the file and clearing the year-total cache happen here, in one place. Each build
// counts with a copy of the settings; its report is put on show only when no change came
// after that copy, and is built again otherwise. The files are those of the viewer's
// folder the session was started for. GUI thread only.
#pragma once

#include "viewer/model/data_root.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/pcfolders.hpp"
#include "viewer/model/settings.hpp"
#include "viewer/model/share_text.hpp"

#include <cstdint>
#include <optional>

#include <string>
#include <vector>

// How a save that clears the year-total cache ended.
enum class SaveOutcome {
    // Saved and the cache cleared. A file that could not be written goes unnoticed, as
    // every write of the store does; the model holds the new value until the next build.
    done,
    // The file and the model hold the new value, but the cache is still there.
    cache_failed,
};

// How hiding one program from the entry menu ended.
enum class HideOutcome {
    done,
    no_exe,          // the row names no executable: nothing changes
    already_hidden,  // nothing is written
    write_failed,    // the data folder cannot be made; the name is on the shown list all the same
    cache_failed,    // the list is written; the cache is still there
};

// Which history list a finished report changed.
enum class HistoryChange { none, keywords, apps };

struct ResetOutcome {
    SaveOutcome saved;
    // A list of other PCs was emptied: the report on show counts PCs no longer listed.
    bool pcfolders_changed = false;
};

class Session {
public:
    // The session of the viewer's folder `root`, whose files `settings` were read from.
    // `first` is put on show as install does (its search enters the history).
    Session(const DataRoot& root, Settings settings, DataSet first);

    // Where the settings are written and the reports are built from.
    const DataRoot& root() const { return root_; }
    const DataSet& shown() const { return shown_; }
    const Settings& settings() const { return settings_; }

    // The settings as a build counts with them, taken now.
    Settings snapshot() const;
    // Whether a build on settings of `version` counts with the settings as they are.
    bool current(std::uint64_t version) const { return version == settings_.version; }

    // Puts a finished build on show and enters its search in the history (see
    // record_search), giving the list that changed. Nothing, leaving the report on show,
    // when the build counted with settings that have changed since: it is to be built
    // again on the current ones.
    std::optional<HistoryChange> install(DataSet&& fresh);

    // The display-name rules (appset.dat), then the cache cleared.
    SaveOutcome save_rules(const RuleList& rules);
    // The NG list (ngset.dat), then the cache cleared.
    SaveOutcome save_ng(const NgList& names);
    // Appends `exe` to the NG list and writes the whole list, then clears the cache.
    HideOutcome hide(const std::string& exe);
    // No rules, the default NG list, the away option off with no programs counted as
    // present and the display-keep rule on, and no other PCs, then the
    // cache cleared. The search history stays.
    ResetOutcome reset_settings();
    // Removes the year-total cache, which the next builds make again. False when it is
    // still there.
    bool delete_cache();
    // Both history lists back to their default, written.
    void delete_history();
    // The away option: OFF or minutes in range (anything else is stored as OFF). A failed
    // write is not reported.
    void set_idle(int minutes);
    // The programs that count as present while in front (presentset.dat), and the
    // display-keep rule (keepset.dat). Failed writes are not reported.
    void save_present(const std::vector<std::string>& names);
    void set_display_keep(bool on);
    // The wait before the share's paste, read from its file, which is rewritten with the
    // wait in use.
    ShareWait read_share_wait();
    // Replaces the list of other PCs (and clears the cache, see pcfolders). False, with
    // nothing changed, when the list is refused or what is stored is not that list.
    bool save_pcfolders(const std::vector<std::string>& prefixes);
    // New names for the listed PCs (see pcfolders::rename_pcs) or for this PC (the empty
    // text: its default). False, with nothing changed, when they were not stored.
    bool rename_pcs(const std::vector<pcfolders::PcEntry>& entries);
    bool rename_own_pc(const std::string& name);

private:
    // The report on show enters the history when it found anything: a keyword search its
    // key, any other search the names of its legend (the key first when it joins several
    // names with "|"). The changed list is written.
    HistoryChange record_search();
    // Every change of the settings goes through here.
    void changed() { ++settings_.version; }

    DataRoot root_;
    Settings settings_;
    DataSet shown_;
};
