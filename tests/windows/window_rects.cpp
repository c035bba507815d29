// Prints the visible top-level windows whose titles are given (UTF-8), one line each:
//   TITLE<TAB>left top right bottom<TAB>owner's title
// Exits 1 when one of them is not showing, so a script can wait for it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring title_of(HWND window) {
    wchar_t text[512] = {};
    if (window) GetWindowTextW(window, text, 512);
    return text;
}

struct Search {
    std::wstring title;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (IsWindowVisible(window) && title_of(window) == search->title) search->found.push_back(window);
    return TRUE;
}

}  // namespace

int main() {
    // The titles come from the wide command line: the narrow one is in the ANSI code page.
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int missing = 0;
    for (int i = 1; i < argc; ++i) {
        Search search{argv[i], {}};
        EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
        if (search.found.empty()) ++missing;
        for (HWND window : search.found) {
            RECT r{};
            GetWindowRect(window, &r);
            std::printf("%s\t%ld %ld %ld %ld\t%s\n", utf8(argv[i]).c_str(), r.left, r.top, r.right, r.bottom,
                        utf8(title_of(GetWindow(window, GW_OWNER))).c_str());
        }
    }
    return missing ? 1 : 0;
}
