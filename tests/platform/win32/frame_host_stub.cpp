// Stands in for Windows' ApplicationFrameHost.exe in tests (built under that name): a
// top-level frame window, as Store apps get one.
//
//   ApplicationFrameHost.exe TITLE app APP.exe   the frame, with APP.exe's window inside it
//   ApplicationFrameHost.exe TITLE own           the frame, with a child window of its own
//   ApplicationFrameHost.exe TITLE none          the frame alone
//
// It runs until its frame is closed or it is ended.
#include "stub_window.hpp"

#include <shellapi.h>

#include <cstdint>
#include <string>

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 3) return 2;
    const std::wstring title = args[1], mode = args[2];
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!stub_window::register_class(L"ApplicationFrameWindow")) return 3;
    const HWND frame = CreateWindowExW(0, L"ApplicationFrameWindow", title.c_str(),
                                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 220, 400, 300,
                                       nullptr, nullptr, instance, nullptr);
    if (!frame) return 4;
    if (mode == L"own") {
        if (!CreateWindowExW(0, L"STATIC", L"frame content", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                             frame, nullptr, instance, nullptr)) {
            return 5;
        }
    } else if (mode == L"app" && count >= 4) {
        // The app's process gets the frame's handle and puts its window inside.
        std::wstring command = L"\"" + std::wstring(args[3]) + L"\" " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(frame));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(args[3], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            return 6;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else if (mode != L"none") {
        return 2;
    }
    LocalFree(args);
    stub_window::run_messages();
    return 0;
}
