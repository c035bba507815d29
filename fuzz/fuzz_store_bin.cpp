// The store's binary read (dat_read_bin) with every default and shape check the programs
// use: the NG list, the display-name rules, the search history, the first-run marker, the
// away setting and plain same-kind defaults. Each result must be the decoded value when
// it has the shape, else the default; whatever decodes must survive an encode and decode
// unchanged.
#include "common/dat_func.hpp"
#include "common/idleset.hpp"
#include "fuzz/fuzz_support.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/config.hpp"
#include "viewer/teisu.hpp"

namespace {

Value ng_default() {
    Value def = Value::array();
    for (const char* name : teisu::DAT_NG_DEF) def.push_back(name);
    return def;
}

// The result of a read with a default and a shape check, as it must be.
Value check_read(const std::string& path, const std::optional<Value>& decoded, const Value& def,
                 const dat_func::ShapeCheck& shape_ok) {
    Value got = dat_func::dat_read_bin(path, def, shape_ok);
    if (decoded && shape_ok(*decoded)) {
        FUZZ_CHECK(fuzz_support::same_value(got, *decoded));
    } else {
        FUZZ_CHECK(fuzz_support::same_value(got, def));
    }
    return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::entered_scratch();
    const auto bytes = fuzz_support::as_bytes(data, size);
    // ConfigSet reads its fixed path; every other read uses the same file.
    const std::string path = teisu::DAT_SUGGEST_PATH;
    fuzz_support::write_bytes(path, bytes);

    const auto decoded = value_codec::decode_value(bytes);
    if (decoded) fuzz_support::check_round_trip(*decoded);

    // ngset.dat: a list of texts, as the report build takes it.
    const Value ng = check_read(path, decoded, ng_default(), binaryset::is_text_list);
    FUZZ_CHECK(binaryset::is_text_list(ng));
    (void)ng.get<NgList>();

    // appset.dat: the rule list and back.
    const Value rules_value = check_read(path, decoded, Value::array(), binaryset::is_rule_list);
    const RuleList rules = binaryset::rules_from_value(rules_value);
    FUZZ_CHECK(rules.size() == rules_value.size());
    // Every rule keeps the kind number it was written with, known or not.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Value& number = rules_value[i][0];
        const RuleKind written = number.is_number_unsigned() ? RuleKind::from_unsigned(number.get<std::uint64_t>())
                                                             : RuleKind(number.get<std::int64_t>());
        FUZZ_CHECK(rules[i].kind == written);
    }
    FUZZ_CHECK(binaryset::rules_from_value(binaryset::rules_to_value(rules)) == rules);

    // first.dat: the marker through the viewer's plain read.
    const auto marker = binaryset::read_binaryfile(path);
    FUZZ_CHECK(marker.has_value() == decoded.has_value());
    if (marker) FUZZ_CHECK(fuzz_support::same_value(*marker, *decoded));

    // Plain same-kind defaults, as the store offers them.
    for (const Value& def : {Value("x"), Value(0), Value(0.5), Value::array(), Value::object()}) {
        const Value got = dat_func::dat_read_bin(path, def);
        FUZZ_CHECK(dat_func::same_kind(def, got));
        if (decoded && dat_func::same_kind(def, *decoded)) FUZZ_CHECK(fuzz_support::same_value(got, *decoded));
    }

    // idleset.dat: the away minutes, on only for a short file holding an integer from 1
    // to 60, and then exactly that integer.
    const int minutes = idleset::read_minutes(path);
    const bool on = decoded && bytes.size() <= idleset::MAX_BYTES && idleset::is_on(*decoded);
    FUZZ_CHECK((minutes != idleset::OFF) == on);
    if (on) FUZZ_CHECK(minutes >= idleset::MINUTES_MIN && minutes <= idleset::MINUTES_MAX && *decoded == Value(minutes));

    // suggest.dat: the search history holds exactly its two text lists, and what it
    // writes after an update it reads back.
    const DataRoot root = DataRoot::working_folder();
    ConfigSet cfg = ConfigSet::read(root);
    FUZZ_CHECK(cfg.data.is_object() && cfg.data.size() == 2);
    FUZZ_CHECK(binaryset::is_text_list(cfg.data[teisu::SET_SUGGESTAPP_KEY]));
    FUZZ_CHECK(binaryset::is_text_list(cfg.data[teisu::SET_SUGGEST_KEY]));
    FUZZ_CHECK(cfg.data[teisu::SET_SUGGESTAPP_KEY].size() <= static_cast<std::size_t>(teisu::LIST_MAX));
    FUZZ_CHECK(cfg.data[teisu::SET_SUGGEST_KEY].size() <= static_cast<std::size_t>(teisu::LIST_MAX));
    cfg.applist_refresh({"A", "B"});
    cfg.suggestlist_refresh("news");
    FUZZ_CHECK(cfg.data[teisu::SET_SUGGESTAPP_KEY].size() <= static_cast<std::size_t>(teisu::LIST_MAX));
    FUZZ_CHECK(cfg.data[teisu::SET_SUGGESTAPP_KEY][0] == teisu::ALL_LABEL);
    cfg.write(root);
    const ConfigSet again = ConfigSet::read(root);
    FUZZ_CHECK(again.data == cfg.data);
    return 0;
}
