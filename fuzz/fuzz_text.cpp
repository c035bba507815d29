// The store's text readers over arbitrary bytes: dat_read_txt, dat_read_txtlist,
// read_txt_to_list and the log-directory prefix. UTF-8 gives its lines, anything else the
// default; the lines written back one per line end read back the same.
#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "fuzz/fuzz_support.hpp"
#include "platform/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz_support::Scratch scratch;
    const auto bytes = fuzz_support::as_bytes(data, size);
    const std::string path = (scratch.root() / "logdir.dat").string();
    fuzz_support::write_bytes(path, bytes);

    const std::vector<std::string> default_lines = {"Twitterで問い合わせ", "https://example.invalid/"};
    const std::string first = dat_func::dat_read_txt(path, "../log/");
    const auto lines = dat_func::dat_read_txtlist(path, default_lines);
    const auto plain = dat_func::read_txt_to_list(path);

    if (!utf8::is_valid(bytes)) {
        FUZZ_CHECK(first == "../log/");
        FUZZ_CHECK(lines == default_lines);
        FUZZ_CHECK(plain.empty());
        FUZZ_CHECK(daylog::read_log_prefix(path, "../log/") == "../log/");
        return 0;
    }
    FUZZ_CHECK(lines == dat_func::split_lines(bytes));
    FUZZ_CHECK(plain == lines);
    FUZZ_CHECK(first == (lines.empty() ? std::string() : lines.front()));
    // The log-directory prefix: the first line after a byte-order mark, unless it is
    // longer than any path.
    std::string_view unmarked = bytes;
    if (unmarked.starts_with("\xEF\xBB\xBF")) unmarked.remove_prefix(3);
    const auto unmarked_lines = dat_func::split_lines(unmarked);
    const std::string first_path = unmarked_lines.empty() ? std::string() : unmarked_lines.front();
    const std::string prefix = daylog::read_log_prefix(path, "../log/");
    FUZZ_CHECK(prefix == (first_path.size() <= daylog::LOG_PREFIX_MAX ? first_path : std::string("../log/")));

    // Every line end ends exactly one line (CR LF counting once); text after the last
    // line end is one more line.
    std::size_t ends = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++ends;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        }
    }
    const bool tail = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    FUZZ_CHECK(lines.size() == ends + (tail ? 1 : 0));

    std::string rejoined;
    for (const auto& line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        rejoined += line;
        rejoined += '\n';
    }
    FUZZ_CHECK(dat_func::dat_write_txt(path, rejoined) == dat_func::WriteResult::written);
    FUZZ_CHECK(dat_func::dat_read_txtlist(path, default_lines) == lines);
    return 0;
}
