// The foreground-window queries against a real X server. Run under
// tests/support/with-display (Xvfb + openbox); without DISPLAY the display tests skip.
#include "platform/platform.hpp"

#include "tests/platform/x11/display_skip.hpp"
#include "tests/platform/x11/test_display.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using test_support::eventually;
using test_support::TestDisplay;
using test_support::trimmed;

class LocaleScope {
public:
    explicit LocaleScope(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, old_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};

struct TextProperty {
    const char* type;
    std::string bytes;
};

struct TitleCase {
    const char* what;
    std::optional<TextProperty> net_wm_name;
    std::optional<TextProperty> wm_name;
    std::string expected;
};

// "Vexmora テスト, title é" as COMPOUND_TEXT: the katakana through JIS X 0208 in GL
// (exactly what xterm sets for such a title), the é through the Latin-1 right half.
const std::string compound_japanese =
    "Vexmora \x1b$(B%F%9%H\x1b(B, title \x1b-A\xe9";

}  // namespace

TEST(WindowTitle, EveryPropertyTypeDecodesInEveryLocale) {
    SKIP_WITHOUT_DISPLAY();
    const TitleCase cases[] = {
        {"_NET_WM_NAME wins over WM_NAME", TextProperty{"UTF8_STRING", "Vexmora テスト"},
         TextProperty{"STRING", "other"}, "Vexmora テスト"},
        {"invalid UTF-8 in _NET_WM_NAME", TextProperty{"UTF8_STRING", "a\xff" "b\xe3\x81"},
         std::nullopt, "a\uFFFDb\uFFFD"},
        {"_NET_WM_NAME of a wrong type", TextProperty{"STRING", "wrong"},
         TextProperty{"STRING", "caf\xe9"}, "café"},
        {"empty _NET_WM_NAME", TextProperty{"UTF8_STRING", ""}, TextProperty{"STRING", "w"}, "w"},
        {"WM_NAME as STRING is Latin-1", std::nullopt, TextProperty{"STRING", "caf\xe9 na\xefve \xbd"},
         "café naïve ½"},
        {"WM_NAME as COMPOUND_TEXT", std::nullopt, TextProperty{"COMPOUND_TEXT", compound_japanese},
         "Vexmora テスト, title é"},
        {"WM_NAME as UTF8_STRING", std::nullopt, TextProperty{"UTF8_STRING", "日本語 😀"},
         "日本語 😀"},
        {"invalid UTF-8 in WM_NAME", std::nullopt, TextProperty{"UTF8_STRING", "x\xc0\xaf"},
         "x\uFFFD\uFFFD"},
        {"no name at all", std::nullopt, std::nullopt, ""},
    };
    TestDisplay x;
    ASSERT_NE(x.get(), nullptr);
    std::vector<Window> windows;
    for (const auto& c : cases) {
        const Window w = x.make_window();
        if (c.net_wm_name) x.set_text(w, "_NET_WM_NAME", c.net_wm_name->type, c.net_wm_name->bytes);
        if (c.wm_name) x.set_text(w, "WM_NAME", c.wm_name->type, c.wm_name->bytes);
        windows.push_back(w);
    }
    x.sync();
    for (const char* locale : {"C", "C.UTF-8"}) {
        LocaleScope scope(locale);
        ASSERT_TRUE(scope.ok()) << "locale " << locale << " is missing";
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(platform::window_title(windows[i]), cases[i].expected)
                << cases[i].what << " in locale " << locale;
        }
    }
    for (const Window w : windows) XDestroyWindow(x.get(), w);
    x.sync();
}

namespace {
int errors_seen_by_test_handler = 0;
int test_error_handler(Display*, XErrorEvent*) {
    ++errors_seen_by_test_handler;
    return 0;
}
int test_io_error_handler(Display*) { return 0; }
}  // namespace

// A window that closed a moment ago gives BadWindow. That must neither end the process
// (Xlib's default handler would) nor reach the handler the rest of the program installed
// (GTK's), and that handler must be back in place afterwards.
TEST(WindowErrors, GoneWindowFailsQuietlyAndHandlersAreRestored) {
    SKIP_WITHOUT_DISPLAY();
    TestDisplay x;
    ASSERT_NE(x.get(), nullptr);
    const Window w = x.make_window();
    x.set_text(w, "WM_NAME", "STRING", "soon gone");
    x.set_cardinal(w, "_NET_WM_PID", 42);
    x.sync();
    ASSERT_EQ(platform::window_title(w), "soon gone");
    XDestroyWindow(x.get(), w);
    x.sync();

    const XErrorHandler old_handler = XSetErrorHandler(test_error_handler);
    const XIOErrorHandler old_io_handler = XSetIOErrorHandler(test_io_error_handler);
    errors_seen_by_test_handler = 0;
    EXPECT_EQ(platform::window_title(w), "");
    EXPECT_EQ(platform::window_process_id(w), 0u);
    // Ids that were never windows at all.
    EXPECT_EQ(platform::window_title(0x1FFFFFFF), "");
    EXPECT_EQ(platform::window_process_id(0x1FFFFFFF), 0u);
    EXPECT_EQ(platform::window_title(~platform::WindowHandle{0}), "");
    platform::foreground_window();

    EXPECT_EQ(errors_seen_by_test_handler, 0);
    EXPECT_EQ(XSetErrorHandler(old_handler), &test_error_handler);
    EXPECT_EQ(XSetIOErrorHandler(old_io_handler), &test_io_error_handler);
}

// Runs in a fresh process (the connection is kept once open, so the parent cannot show
// this), with no display at all and with one that does not exist.
TEST(WindowErrors, NoDisplayGivesEmptyResults) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = true;
            ::unsetenv("DISPLAY");
            ok &= platform::foreground_window() == 0;
            ::setenv("DISPLAY", ":1999", 1);
            ok &= platform::foreground_window() == 0;
            ok &= platform::window_title(0x400001) == "";
            ok &= platform::window_process_id(0x400001) == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// Exits 0 when the queries came back empty after the server died under them.
[[noreturn]] void query_across_a_lost_server(const std::string& xvfb) {
    const pid_t server = test_support::start_own_server(xvfb);
    if (server < 0) std::exit(2);
    Window w = 0;
    {
        TestDisplay x;
        if (!x.get()) std::exit(5);
        w = x.make_window();
        x.set_text(w, "WM_NAME", "STRING", "before");
        x.sync();
        if (platform::window_title(w) != "before") std::exit(6);
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
        bool ok = platform::foreground_window() == 0;
        ok &= platform::window_title(w) == "";
        ok &= platform::window_process_id(w) == 0;
        // Our connection is gone now; nothing may be left that brings the process down.
        ok &= platform::foreground_window() == 0;
        std::_Exit(ok ? 0 : 1);  // the test's own connection would die on its way out
    }
}

}  // namespace

// The X server going away mid-run must not end the process either: Xlib's default
// reaction to a lost connection (and GTK's) is exit(). A server of the test's own is
// started and killed, in a fresh process so no earlier connection is in the way.
TEST(WindowErrors, LostServerGivesEmptyResultsAndTheProcessLivesOn) {
    const std::string xvfb = test_support::find_on_path("Xvfb");
    ASSERT_FALSE(xvfb.empty()) << "Xvfb is not installed (scripts/setup)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(query_across_a_lost_server(xvfb), ::testing::ExitedWithCode(0), "");
}

struct XtermCase {
    std::string title;
    const char* wm_name_type;  // what xterm puts in WM_NAME for such a title
};

// The sampler's real path: a real client, activated by a real window manager.
TEST(Sampler, ForegroundXtermGivesItsTitleAndProgram) {
    SKIP_WITHOUT_DISPLAY();
    const std::string xterm = test_support::find_on_path("xterm");
    const std::string xdotool = test_support::find_on_path("xdotool");
    ASSERT_FALSE(xterm.empty()) << "xterm is not installed (scripts/setup)";
    ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (scripts/setup)";
    const std::string xterm_binary = fs::canonical(xterm).string();
    TestDisplay x;
    ASSERT_NE(x.get(), nullptr);

    // Nothing mapped yet (or whatever an earlier test left has gone): no foreground.
    ASSERT_TRUE(eventually([] { return platform::foreground_window() == 0; }))
        << "some window is still active on " << std::getenv("DISPLAY");
    const platform::WindowHandle none = platform::foreground_window();
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(platform::window_title(none), "");
    EXPECT_EQ(platform::window_process_id(none), 0u);
    EXPECT_EQ(platform::process_executable_path(platform::window_process_id(none)), "");

    const XtermCase cases[] = {
        {"Vexmora テスト, title", "COMPOUND_TEXT"},
        {"Vexmora caf\u00e9 na\u00efve", "STRING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // xterm reads -T in its locale's encoding; UTF-8 is what our titles are.
        test_support::ChildProcess client({xterm, "-T", c.title, "-e", "sleep", "120"},
                                          {"LC_ALL=C.UTF-8"});
        ASSERT_GT(client.pid(), 0);
        const std::string pid_text = std::to_string(client.pid());

        std::string window_id;
        ASSERT_TRUE(eventually([&] {
            window_id = trimmed(test_support::run_capture({xdotool, "search", "--pid", pid_text}, 30s));
            return !window_id.empty();
        })) << "xterm's window never appeared";
        window_id = window_id.substr(0, window_id.find('\n'));
        test_support::run_capture({xdotool, "windowactivate", "--sync", window_id}, 30s);
        ASSERT_TRUE(eventually([&] {
            return trimmed(test_support::run_capture({xdotool, "getactivewindow"}, 30s)) == window_id;
        })) << "xterm never became the active window";
        const Window expected_window = std::stoul(window_id);
        ASSERT_EQ(x.property_type(expected_window, "WM_NAME"), c.wm_name_type)
            << "xterm no longer sets the title this case is about";

        const platform::WindowHandle w = platform::foreground_window();
        EXPECT_EQ(w, expected_window);
        EXPECT_EQ(platform::window_title(w), c.title);
        const std::uint32_t pid = platform::window_process_id(w);
        EXPECT_EQ(pid, static_cast<std::uint32_t>(client.pid()));
        const std::string path = platform::process_executable_path(pid);
        EXPECT_EQ(path, xterm_binary);
        EXPECT_EQ(fs::path(path).filename(), "xterm");
        const auto names = platform::running_process_names();
        EXPECT_NE(std::find(names.begin(), names.end(), "xterm"), names.end());

        client.stop();
        ASSERT_TRUE(eventually([&] { return platform::foreground_window() != w; }))
            << "the closed xterm stayed the active window";
        // Its window id now names nothing.
        EXPECT_EQ(platform::window_title(w), "");
        EXPECT_EQ(platform::window_process_id(w), 0u);
    }

    ASSERT_TRUE(eventually([] { return platform::foreground_window() == 0; }))
        << "a window stayed active after the last xterm closed";
    EXPECT_EQ(platform::window_title(platform::foreground_window()), "");
}
