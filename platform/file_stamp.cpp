// What tells one state of a file from another without reading it. A stat is all a tick
// costs when nothing changed.
#include "platform/platform.hpp"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace platform {

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    try {
#ifdef _WIN32
        // Attributes only: a file another program holds without sharing still answers.
        HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return std::nullopt;
        BY_HANDLE_FILE_INFORMATION info{};
        const BOOL got = ::GetFileInformationByHandle(file, &info);
        ::CloseHandle(file);
        if (!got) return std::nullopt;
        FileStamp stamp;
        stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        stamp.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                                   info.ftLastWriteTime.dwLowDateTime);
        stamp.volume = info.dwVolumeSerialNumber;
        stamp.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        return stamp;
#else
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        FileStamp stamp;
        stamp.size = static_cast<std::uint64_t>(st.st_size);
        stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        stamp.volume = static_cast<std::uint64_t>(st.st_dev);
        stamp.file = static_cast<std::uint64_t>(st.st_ino);
        return stamp;
#endif
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
