#include "tools/gen_demo_logs/demo_day.hpp"

#include "common/daylog.hpp"
#include "tools/gen_demo_logs/app_pool.hpp"

#include <algorithm>
#include <numeric>
#include <string>

namespace demo {
namespace {

constexpr int MINUTES_PER_DAY = 24 * 60;
constexpr std::int64_t TIMESPAN = 60;

int hm(int hour, int minute) { return hour * 60 + minute; }

// Cumulative weights normalised to 1, for picking by one uniform draw.
std::vector<double> to_cdf(const std::vector<double>& weights) {
    std::vector<double> cdf(weights.size());
    double sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) cdf[i] = sum += weights[i];
    for (auto& c : cdf) c /= sum;
    return cdf;
}

std::size_t pick(Rng& rng, const std::vector<double>& cdf) {
    const auto it = std::upper_bound(cdf.begin(), cdf.end(), rng.unit());
    return std::min<std::size_t>(static_cast<std::size_t>(it - cdf.begin()), cdf.size() - 1);
}

// Zipf-like choice among n titles: a few documents or pages take most of the time.
std::size_t pick_title(Rng& rng, std::size_t n) {
    static const std::vector<std::vector<double>> tables = [] {
        std::size_t most = 1;
        for (const auto& app : app_pool()) most = std::max(most, app.titles.size());
        std::vector<std::vector<double>> out(most + 1);
        for (std::size_t size = 1; size <= most; ++size) {
            std::vector<double> w(size);
            for (std::size_t k = 0; k < size; ++k) w[k] = 1.0 / static_cast<double>(k + 1);
            out[size] = to_cdf(w);
        }
        return out;
    }();
    return n <= 1 ? 0 : pick(rng, tables[n]);
}

// A few minutes mostly, now and then tens of minutes; short for glances at a tool.
int stretch_minutes(Rng& rng, Dwell dwell) {
    if (dwell == Dwell::glance) return 1 + rng.below(3);
    const int roll = rng.below(10);
    if (roll < 6) return 2 + rng.below(8);
    if (roll < 9) return 8 + rng.below(25);
    return 25 + rng.below(40);
}

std::uint64_t mix(std::uint64_t x) { return Rng(x).next(); }

void put_two(char* out, int n) {
    out[0] = static_cast<char>('0' + n / 10);
    out[1] = static_cast<char>('0' + n % 10);
}

std::string stamp(int minute_of_day, int second) {
    char text[8] = {0, 0, ':', 0, 0, ':', 0, 0};
    put_two(text, minute_of_day / 60);
    put_two(text + 3, minute_of_day % 60);
    put_two(text + 6, second);
    return std::string(text, 8);
}

}  // namespace

DayGenerator::DayGenerator(std::uint64_t seed, bool full) : seed_(seed), full_(full) {
    const auto& pool = app_pool();
    // The pool is in a plausible order of popularity; each seed shuffles it a little so
    // that different seeds favour somewhat different applications.
    std::vector<std::size_t> order(pool.size());
    std::iota(order.begin(), order.end(), 0);
    Rng rng(mix(seed ^ 0x5eed0f0a99u));
    constexpr std::size_t BLOCK = 6;
    for (std::size_t begin = 0; begin < order.size(); begin += BLOCK) {
        const std::size_t end = std::min(order.size(), begin + BLOCK);
        for (std::size_t i = end - 1; i > begin; --i)
            std::swap(order[i], order[begin + static_cast<std::size_t>(rng.below(static_cast<int>(i - begin + 1)))]);
    }
    std::vector<double> work(pool.size()), leisure(pool.size());
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const App& app = pool[order[rank]];
        const double zipf = 1.0 / static_cast<double>(rank + 1);
        work[order[rank]] = zipf * (app.use == Use::leisure ? 0.05 : 1.0);
        leisure[order[rank]] = zipf * (app.use == Use::work ? 0.2 : app.use == Use::leisure ? 4.0 : 1.0);
    }
    work_cdf_ = to_cdf(work);
    leisure_cdf_ = to_cdf(leisure);
}

std::size_t DayGenerator::pick_app(Rng& rng, Mode mode) const {
    return pick(rng, mode == Mode::work ? work_cdf_ : leisure_cdf_);
}

// Splits a session into runs of samples with short breaks between them, during which
// the machine sleeps and the logger writes nothing.
static void split_session(Rng& rng, int start, int end, std::vector<int>& bounds) {
    int at = start;
    while (at < end) {
        int stop = std::min(end, at + 20 + rng.below(100));
        if (end - stop < 10) stop = end;
        bounds.push_back(at);
        bounds.push_back(stop);
        at = stop + 2 + rng.below(14);
    }
}

std::vector<DayGenerator::Run> DayGenerator::realistic_runs(Rng& rng, const Date& date) const {
    struct Session {
        int start;
        int end;
        Mode mode;
    };
    std::vector<Session> sessions;
    if (weekday(date) < 5 && !rng.chance(0.06)) {
        const int start = hm(8, 30) + rng.below(61);
        const int lunch = hm(11, 55) + rng.below(25);
        const int back = lunch + 40 + rng.below(26);
        const int end = hm(17, 30) + rng.below(121);
        sessions.push_back({start, lunch, Mode::work});
        sessions.push_back({back, end, Mode::work});
        if (rng.chance(0.3)) {
            const int evening = hm(20, 0) + rng.below(150);
            sessions.push_back({evening, std::min(MINUTES_PER_DAY, evening + 15 + rng.below(100)), Mode::leisure});
        }
    } else if (!rng.chance(0.4)) {
        // A weekend or a day off: one or two sittings, often short.
        const int count = 1 + rng.below(2);
        std::vector<int> starts;
        for (int i = 0; i < count; ++i) starts.push_back(hm(9, 30) + rng.below(hm(12, 30)));
        std::sort(starts.begin(), starts.end());
        int free_from = 0;
        for (int s : starts) {
            const int start = std::max(s, free_from);
            if (start > MINUTES_PER_DAY - 5) break;
            const int end = std::min(MINUTES_PER_DAY, start + 15 + rng.below(150));
            sessions.push_back({start, end, Mode::leisure});
            free_from = end + 2;
        }
    }

    std::vector<Run> runs;
    for (const auto& session : sessions) {
        std::vector<int> bounds;
        split_session(rng, session.start, session.end, bounds);
        for (std::size_t i = 0; i < bounds.size(); i += 2) {
            Run run{bounds[i], bounds[i + 1], rng.below(60), session.mode, 0};
            // Some people lock the screen before walking away.
            if (rng.chance(0.3)) run.lock_tail = std::min(run.end - run.start - 1, 1 + rng.below(4));
            runs.push_back(run);
        }
    }
    return runs;
}

Value DayGenerator::day(const Date& date) const {
    Rng rng(mix(seed_) ^ mix(0xda7e0000u + static_cast<std::uint64_t>(day_number(date))));
    const auto& pool = app_pool();
    const bool workday = weekday(date) < 5;

    std::vector<Run> runs;
    if (full_)
        runs.push_back({0, MINUTES_PER_DAY, rng.below(60), Mode::work, 0});
    else
        runs = realistic_runs(rng, date);

    Value day = Value::object();
    // Stamps are unique and ascending, so append to the underlying list directly; the
    // mapping's own insertion searches every key, which costs seconds on a full year.
    auto& entries = static_cast<Value::object_t::Container&>(day.get_ref<Value::object_t&>());
    std::size_t total = 0;
    for (const auto& run : runs) total += static_cast<std::size_t>(run.end - run.start);
    entries.reserve(total);

    const App* app = nullptr;
    std::size_t title = 0;
    int left = 0;
    auto emit = [&](int minute, int second, const App& a, const std::string& t) {
        entries.emplace_back(stamp(minute, second), daylog::make_log_record(a.path, a.exe, t, TIMESPAN));
    };

    for (const auto& run : runs) {
        left = 0;  // a new run starts a new stretch
        for (int minute = run.start; minute < run.end; ++minute) {
            if (minute >= run.end - run.lock_tail) {
                emit(minute, run.second, lock_app(), lock_app().titles.front());
                continue;
            }
            if (left == 0) {
                Mode mode = run.mode;
                if (full_) mode = workday && minute >= hm(9, 0) && minute < hm(18, 0) ? Mode::work : Mode::leisure;
                // A machine left on overnight mostly shows the lock screen.
                if (full_ && minute >= hm(1, 0) && minute < hm(7, 0) && rng.chance(0.7)) {
                    app = &lock_app();
                    left = 30 + rng.below(90);
                } else {
                    app = &pool[pick_app(rng, mode)];
                    left = stretch_minutes(rng, app->dwell);
                }
                title = pick_title(rng, app->titles.size());
            } else if (rng.chance(0.12)) {
                title = pick_title(rng, app->titles.size());  // another tab, page or document
            }
            emit(minute, run.second, *app, app->titles[title]);
            --left;
        }
    }
    return day;
}

}  // namespace demo
