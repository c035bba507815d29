/*
 * Fills a fresh Settings value from the files of one folder, each read with its own fallback. The
 * version stays 0 here, and the session counts up from it.
 */
#include "viewer/model/settings.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/idleset.hpp"
#include "common/presentset.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/rule_file.hpp"
#include "viewer/model/teisu_model.hpp"

Settings load_settings(const DataRoot& root) {
    Settings s;
    // Taken before any setting is read: a clearing from now on voids a build's entry.
    s.cache_generation = cash::clear_generation();
    Value ng_default = Value::array();
    for (const char* name : teisu::DAT_NG_DEF) ng_default.push_back(name);
    // The shape check goes with the read because get<NgList> needs a list of texts; the default
    // built above is one too.
    s.nglst = dat_func::dat_read_bin(root.at(teisu::DAT_NG_PATH), ng_default, binaryset::is_text_list).get<NgList>();
    s.appsetlst = binaryset::rules_from_value(
        dat_func::dat_read_bin(root.at(teisu::DAT_APPSET_PATH), Value::array(), binaryset::is_rule_list));
    s.own_prefix = daylog::settle_log_prefix(root.at(teisu::DAT_LOGDIR_PATH), teisu::DAT_LOGDIR_DEF);
    s.pcs = pcfolders::read_pc_entries(root);
    s.own_name = pcfolders::read_own_name(root);
    // The history loads itself into the ConfigSet already in place, while the other settings are
    // assigned from what their reads return.
    s.cfg.load(root);
    s.away.idle_minutes = idleset::read_minutes(root.at(idleset::DAT_IDLESET_PATH));
    s.away.present = presentset::read_names(root.at(presentset::DAT_PRESENTSET_PATH));
    s.away.display_keep = presentset::read_keep(root.at(presentset::DAT_KEEPSET_PATH));
    return s;
}
