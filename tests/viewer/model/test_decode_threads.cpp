// How many threads a build starts: one decoding helper serves the whole period, however
// long, so the second core never waits at a step boundary. Counted by standing in for
// pthread_create in this test program (Linux, without a sanitizer that needs its own).
#include "viewer/model/dataset.hpp"
#include "viewer/model/pcfolders.hpp"

#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VEXMORA_COUNT_THREADS 1
#include <dlfcn.h>
#include <pthread.h>

namespace {
std::atomic<int> threads_started{0};
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    using Real = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "pthread_create"));
    threads_started.fetch_add(1);
    return real(thread, attr, start, arg);
}
#endif

namespace fs = std::filesystem;

class DecodeThreads : public ModelFixture {};

TEST_F(DecodeThreads, ABuildStartsOneHelperForThePeriodAndOneForTheYearTotal) {
#ifndef VEXMORA_COUNT_THREADS
    GTEST_SKIP() << "thread starts are counted on Linux without a sanitizer";
#else
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: days are read on this thread";
    for (Date d{2024, 1, 1}; d < Date{2025, 1, 1}; d = add_days(d, 1)) {
        write_day(d, run_of(9, 0, 3, "code.exe", "main.cpp - Code"));
        ASSERT_EQ(dat_func::dat_write_bin(at("../laptop/" + *format_date(d, "%Y%m%d") + "-log_bin"),
                                          day_value(run_of(10, 0, 2, "mail.exe", "Inbox"))),
                  dat_func::WriteResult::written);
    }
    struct Case {
        SpanType span;
        bool laptop;
        bool cached;  // the year total's days are in the cache already
        int threads;
    };
    const Case cases[] = {
        // The year total's days are the period's: read once, by the period's helper. Each
        // listed folder is also looked at once, on a thread of its own.
        {SpanType::year, false, false, 1},
        {SpanType::year, false, true, 1},
        {SpanType::year, true, false, 1 + 1},
        {SpanType::month, false, true, 1},
        // A month's days, then the rest of the year for its total: a helper each.
        {SpanType::month, false, false, 2},
        {SpanType::month, true, false, 2 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(span_label(c.span)) + (c.laptop ? " two PCs" : " one PC") +
                     (c.cached ? " cached" : " cold"));
        ASSERT_TRUE(pcfolders::write_pcfolders(root_, c.laptop ? std::vector<std::string>{"../laptop/"}
                                                               : std::vector<std::string>{}));
        const Date today{2025, 1, 10}, base{2024, 6, 12};
        if (c.cached)
            build_report(today, base, c.span);
        else
            fs::remove_all(at(teisu::PATH_CASH));
        const int before = threads_started.load();
        const DataSet ds = build_report(today, base, c.span);
        EXPECT_EQ(threads_started.load() - before, c.threads);
        EXPECT_GT(ds.total, 0.0);
    }
#endif
}
