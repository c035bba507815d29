// A folder that never answers, as an offline network share does: a file system mounted on
// it whose server never replies, so every look inside it hangs until the mount goes. Made
// with the kernel's FUSE device and no FUSE library. Linux only, and only where this
// process may mount; `ready()` says whether it was made.
#pragma once

#if defined(__linux__)

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

class StalledFolder {
public:
    explicit StalledFolder(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return;
        const std::string options =
            "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=" + std::to_string(::getuid()) +
            ",group_id=" + std::to_string(::getgid());
        mounted_ = ::mount("stalled", folder_.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    StalledFolder(const StalledFolder&) = delete;
    StalledFolder& operator=(const StalledFolder&) = delete;
    // The mount goes; a look still hanging in it ends with an error.
    ~StalledFolder() { release(); }

    bool ready() const { return mounted_; }

    void release() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        mounted_ = false;
        if (fd_ >= 0) ::close(fd_);  // aborts the connection: every waiting request fails
        fd_ = -1;
    }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
    bool mounted_ = false;
};

}  // namespace test_support

#endif
