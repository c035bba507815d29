// Invented day logs of one person, in the logger's own value shape.
#pragma once

#include "common/value.hpp"
#include "viewer/model/date.hpp"

#include <cstdint>
#include <vector>

namespace demo {

// splitmix64: written out here so that a seed gives the same files with every
// standard library (the std distributions differ between them). Only integer steps and
// exact divisions by powers of two, so no floating-point rounding can differ either.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1; the modulo bias is far below anything a demo could show.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // In [0, 1), exactly a multiple of 2^-53.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t state_;
};

// Both kinds of day come from one generator, so that a seed fixes which applications
// this person favours across the whole range.
class DayGenerator {
public:
    DayGenerator(std::uint64_t seed, bool full);

    // The day's mapping from "%H:%M:%S" to records, in sampling order. Depends only on
    // the seed, the mode and the date, so overlapping ranges agree.
    Value day(const Date& date) const;

private:
    enum class Mode { work, leisure };

    struct Run {
        int start = 0;  // minute of the day of the first sample
        int end = 0;    // minute after the last sample
        int second = 0;
        Mode mode = Mode::work;
        int lock_tail = 0;  // minutes of lock screen before the break that follows
    };

    std::vector<Run> realistic_runs(Rng& rng, const Date& date) const;
    std::size_t pick_app(Rng& rng, Mode mode) const;

    std::uint64_t seed_;
    bool full_;
    std::vector<double> work_cdf_;
    std::vector<double> leisure_cdf_;
};

}  // namespace demo
