// Puts a report on show in a session as a finished build would: a copy of the one on show
// with the test's changes, installed with nothing changed by the user since.
#pragma once

#include "viewer/model/session.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

inline void put_on_show(Session& session, const std::function<void(DataSet&)>& change) {
    DataSet report = session.shown();
    change(report);
    ASSERT_TRUE(session.install(std::move(report), session.mark()));
}
