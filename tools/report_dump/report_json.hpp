// A report model as one JSON object, every field under its own name.
#pragma once

#include "common/value.hpp"
#include "viewer/model/dataset.hpp"

Value report_json(const DataSet& ds, bool with_rows);
