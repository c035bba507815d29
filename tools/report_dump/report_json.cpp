/*
 * Copies a built report model into a JSON object without changing the model. The summary fields
 * are always copied, while the samples and table rows are added only on request and come from the
 * model's table data, which the caller must have loaded by then. Some keys appear only when they
 * have something to say, so a reader has to test for them.
 */
#include "report_json.hpp"

#include "viewer/model/table_rows.hpp"

namespace {

// A date that cannot be formatted becomes an empty string, so the key is still present.
std::string iso(const Date& d) { return format_date(d, "%Y-%m-%d").value_or(""); }

Value text_list(const std::vector<std::string>& list) {
    Value out = Value::array();
    for (const auto& item : list) out.push_back(item);
    return out;
}

// Samples hold text ids rather than strings, and each id is looked up in the pool that belongs to
// the same table data.
Value tabledata_json(const TableData& data) {
    const TextPool& texts = *data.texts;
    const auto text = [&](TextId id) { return std::string(texts.view(id)); };
    Value out = Value::object();
    for (const auto& day : data.days) {
        Value samples = Value::array();
        for (std::size_t i = 0; i < day.records.size(); ++i) {
            const auto& s = day.records[i];
            Value record = Value::object();
            record["path"] = text(s.record.path);
            record["exe"] = text(s.record.exe);
            record["title"] = text(s.record.title);
            record["timespan"] = s.record.timespan;
            record["app"] = text(s.record.app);
            // Entry i of pcs belongs to record i. The bounds check also covers an empty pcs, in
            // which case the key is left out.
            if (i < day.pcs.size()) record["pc"] = text(day.pcs[i]);  // only with other PCs set
            // Each sample is its own one-key object inside an array, so two samples with the same
            // stamp both survive and their order is kept.
            samples.push_back(Value::object({{text(s.stamp), std::move(record)}}));
        }
        out[day.date] = std::move(samples);
    }
    return out;
}

}  // namespace

Value report_json(const DataSet& ds, bool with_rows) {
    Value out = Value::object();
    out["baseday"] = iso(ds.baseday);
    out["type"] = span_label(ds.type);
    out["searchkey"] = ds.searchkey;
    out["searchtype"] = search_label(ds.searchtype);
    out["date"] = iso(ds.date);
    out["days"] = ds.days;
    out["lastdate"] = iso(ds.lastdate);
    out["bars"] = ds.bars;
    out["date_label"] = text_list(ds.date_label);
    out["graph_title"] = ds.graph_title;
    out["graph_title_jp"] = ds.graph_title_jp;
    out["analy_title"] = ds.analy_title;
    out["days_enable"] = ds.days_enable;
    out["ydays_enable"] = ds.ydays_enable;
    out["logstyle"] = ds.logstyle;
    out["nglst"] = text_list(ds.nglst);
    out["appsetlst"] = binaryset::rules_to_value(ds.appsetlst);
    out["cfg"] = ds.cfg.data;
    out["key"] = text_list(ds.key);
    out["apps"] = text_list(ds.apps);
    Value val = Value::array();
    for (const auto& entry : ds.val) val.push_back(entry);
    out["val"] = std::move(val);
    out["total"] = ds.total;
    out["ave"] = ds.ave;
    Value paths = Value::object();
    for (const auto& [name, path] : ds.pathdata) paths[name] = path;
    out["pathdata"] = std::move(paths);
    Value totals = Value::object();
    for (const auto& [label, hours] : ds.totals) totals[label] = hours;
    out["totals"] = std::move(totals);
    // Left out when the list is empty, so the key's presence alone shows that something could not
    // be read.
    if (!ds.unreadable_pcs.empty()) out["unreadable_pcs"] = text_list(ds.unreadable_pcs);
    if (with_rows) {
        out["tabledata"] = tabledata_json(ds.tabledata);
        Value rows = Value::array();
        for (const auto& row : tabledata_calk(ds.tabledata)) {
            // The PC goes last, so the other columns keep their positions whether or not it is
            // there.
            Value texts = Value(row_texts(row));
            if (!row.pc.empty()) texts.push_back(row.pc);  // the PC, when other PCs are set
            rows.push_back(std::move(texts));
        }
        out["table_rows"] = std::move(rows);
    }
    return out;
}
