// vexmora_gen_demo_logs: writes invented binary day files, exactly as the logger
// writes them, for trying out and benchmarking the viewer.
#include "common/file_names.hpp"
#include "common/file_io.hpp"
#include "common/value.hpp"
#include "tools/gen_demo_logs/demo_day.hpp"
#include "viewer/model/date.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Exit status for refused arguments. A day file that cannot be written ends with 1 instead, so a
// calling script can tell the two cases apart.
constexpr int EXIT_USAGE = 2;
// Inclusive upper limit for --days. The usage text below spells the same number out by hand, so
// the two have to change together.
constexpr long MAX_DAYS = 3660;

const char* const USAGE =
    "usage: vexmora_gen_demo_logs --out LOGDIR --from YYYY-MM-DD --days N [--seed S] [--full]\n"
    "  --out LOGDIR        folder for the day files (made if missing)\n"
    "  --from YYYY-MM-DD   date of the first day file\n"
    "  --days N            number of consecutive days, 1 to 3660\n"
    "  --seed S            unsigned integer; the same seed gives the same files (default 1)\n"
    "  --full              one sample every minute of every day, for benchmarks\n";

// The seed and the full switch have working defaults. The folder, first date and day count do not,
// so parse_args tracks separately whether each was given.
struct Args {
    std::string out;
    Date from;
    long days = 0;
    std::uint64_t seed = 1;
    bool full = false;
};

// Accepts text only if the whole of it is one number that fits Int. For "12x" from_chars stops at
// the x, so ptr differs from end and the result is nullopt. Leading spaces and a plus sign are
// refused too, and so is "-1" for an unsigned Int.
template <typename Int>
std::optional<Int> parse_number(std::string_view text) {
    Int value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// nullopt (after saying why) when the arguments do not make a complete request.
std::optional<Args> parse_args(int argc, char** argv) {
    Args args;
    bool have_out = false, have_from = false, have_days = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--full") {
            args.full = true;
            continue;
        }
        // Names are checked before a value is looked for, so a misspelt last option is reported as
        // unknown rather than as lacking a value.
        if (option != "--out" && option != "--from" && option != "--days" && option != "--seed") {
            std::fprintf(stderr, "vexmora_gen_demo_logs: unknown argument: %s\n", argv[i]);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "vexmora_gen_demo_logs: %s needs a value\n", argv[i]);
            return std::nullopt;
        }
        // This moves i on to the value, so argv[i] in the messages below prints the value, while
        // in those above it prints the option. The next argument is taken whatever it looks like:
        // "--out --full" names a folder called "--full". A repeated option overwrites the earlier
        // value.
        const std::string_view value = argv[++i];
        if (option == "--out") {
            if (value.empty()) {
                std::fprintf(stderr, "vexmora_gen_demo_logs: --out is empty\n");
                return std::nullopt;
            }
            args.out = value;
            have_out = true;
        } else if (option == "--from") {
            const auto date = parse_iso_date(value);
            if (!date) {
                std::fprintf(stderr, "vexmora_gen_demo_logs: not a date: %s\n", argv[i]);
                return std::nullopt;
            }
            args.from = *date;
            have_from = true;
        } else if (option == "--days") {
            const auto days = parse_number<long>(value);
            // The empty result has to be tested first, because the range checks dereference days.
            if (!days || *days < 1 || *days > MAX_DAYS) {
                std::fprintf(stderr, "vexmora_gen_demo_logs: --days must be 1 to %ld: %s\n", MAX_DAYS, argv[i]);
                return std::nullopt;
            }
            args.days = *days;
            have_days = true;
        } else {
            const auto seed = parse_number<std::uint64_t>(value);
            if (!seed) {
                std::fprintf(stderr, "vexmora_gen_demo_logs: --seed must be an unsigned integer: %s\n", argv[i]);
                return std::nullopt;
            }
            args.seed = *seed;
        }
    }
    if (!have_out || !have_from || !have_days) {
        std::fprintf(stderr, "vexmora_gen_demo_logs: --out, --from and --days are required\n");
        return std::nullopt;
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = parse_args(argc, argv);
    if (!args) {
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }
    // One generator serves the whole range, since its constructor works out the application
    // preferences that all the days share.
    const demo::DayGenerator generator(args->seed, args->full);
    for (long i = 0; i < args->days; ++i) {
        // Counted from the first date each time: with --from 2024-01-30 and --days 3 the files are
        // for 30 January, 31 January and 1 February.
        const Date date = add_days(args->from, i);
        const std::string path = args->out + "/" + format_date(date, daylog::DAY_FILE_PATTERN).value();
        // A day without any samples still gets its file, holding an empty mapping. The first
        // failure ends the run, and the files written before it stay in the folder.
        if (file_io::write_file(path, value_codec::encode_value(generator.day(date))) !=
            file_io::WriteResult::written) {
            std::fprintf(stderr, "vexmora_gen_demo_logs: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
