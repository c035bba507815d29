// Puts a report on show in a session as a finished build would: a copy of the one on show
// with the test's changes, built on the session's current settings.
#pragma once

#include "viewer/model/session.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

inline void put_on_show(Session& session, const std::function<void(DataSet&)>& change) {
    DataSet report = session.shown();
    report.settings_version = session.settings().version;
    change(report);
    ASSERT_TRUE(session.install(std::move(report)));
}
