// The session lock on Windows: a mutex in the Local\ namespace, which is the log-on
// session's own, so another user's logger behind fast user switching is not ours. The
// system hands a mutex whose owner ended without letting go to the next one that waits
// for it, so a crashed logger never keeps the next one out.
#include "platform/platform.hpp"
#include "platform/win32/wide.hpp"

#include <string>

namespace platform {

namespace {

// Takes `mutex` without waiting and keeps it in `handle`; one another process owns, or
// that cannot be waited for, is closed again. Ownership, not the mutex's existence,
// decides: a copy that lost and still holds a handle of it keeps it in being, but never
// owns it.
SessionLock::State own_or_close(HANDLE mutex, std::uintptr_t& handle) {
    switch (WaitForSingleObject(mutex, 0)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED:
            handle = reinterpret_cast<std::uintptr_t>(mutex);
            return SessionLock::State::held;
        case WAIT_TIMEOUT:
            CloseHandle(mutex);
            return SessionLock::State::held_elsewhere;
        default:
            CloseHandle(mutex);
            return SessionLock::State::unavailable;
    }
}

}  // namespace

SessionLock::SessionLock(const std::string& name) {
    try {
        std::wstring wide;
        if (name.empty() || name.find('\\') != std::string::npos || !win32::utf8_to_wide(name, wide)) return;
        const std::wstring full = L"Local\\" + wide;
        HANDLE mutex = CreateMutexW(nullptr, FALSE, full.c_str());
        if (!mutex) return;
        state_ = own_or_close(mutex, handle_);
    } catch (...) {
        state_ = State::unavailable;
    }
}

// The folder's mutex is in the Global\ namespace, which every session of the machine
// shares. One another user made refuses our handle: that user's logger writes the folder.
FolderLock::FolderLock(const std::string& folder) {
    try {
        const std::wstring full = L"Global\\Vexmora_Logging.logdir." + [&] {
            const std::string key = folder_lock_key(folder);
            return std::wstring(key.begin(), key.end());
        }();
        HANDLE mutex = CreateMutexW(nullptr, FALSE, full.c_str());
        if (!mutex) {
            if (GetLastError() == ERROR_ACCESS_DENIED) state_ = State::held_elsewhere;
            return;
        }
        state_ = own_or_close(mutex, handle_);
    } catch (...) {
        state_ = State::unavailable;
    }
}

FolderLock::~FolderLock() {
    if (handle_ == 0) return;
    HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

// A mutex belongs to the thread that took it; the programs take and drop it on their main
// thread.
SessionLock::~SessionLock() {
    if (handle_ == 0) return;
    HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

}  // namespace platform
