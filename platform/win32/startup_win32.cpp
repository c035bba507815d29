// The start-up entry on Windows: a shell link (.lnk) in the user's Startup folder.
#include "platform/platform.hpp"
#include "platform/win32/shortcut.hpp"
#include "platform/win32/wide.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <utility>

namespace platform {

using win32::max_path_chars;
using win32::utf8_to_wide;
using win32::wide_to_utf8;

namespace {


// Paths given with '/' are stored with '\' so that the shell link holds the usual form.
std::wstring windows_separators(std::wstring path) {
    for (auto& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T** put() { return &p_; }
    void** put_void() { return reinterpret_cast<void**>(&p_); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// COM on the calling thread for the length of one shell-link operation. S_OK and S_FALSE
// both count and are balanced; RPC_E_CHANGED_MODE means the thread already runs COM in
// another model, which serves the shell link just as well and is not ours to undo.
class ComScope {
public:
    ComScope() {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        initialised_ = SUCCEEDED(hr);
        usable_ = initialised_ || hr == RPC_E_CHANGED_MODE;
    }
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool usable() const { return usable_; }

private:
    bool initialised_ = false;
    bool usable_ = false;
};

bool path_exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring startup_entry_path(const std::string& entry_name) {
    const std::string folder = startup_folder();
    std::wstring wfolder, wname;
    if (folder.empty() || entry_name.empty() || !utf8_to_wide(folder, wfolder) ||
        !utf8_to_wide(entry_name, wname))
        return {};
    return wfolder + L'\\' + wname;
}

}  // namespace

std::string startup_folder() {
    try {
        PWSTR folder = nullptr;
        // KF_FLAG_CREATE: a fresh profile may not have the folder yet, and the entry is
        // made in it right after.
        const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Startup, KF_FLAG_CREATE, nullptr, &folder);
        std::wstring path;
        if (SUCCEEDED(hr) && folder) path = folder;
        CoTaskMemFree(folder);
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        return wide_to_utf8(path);
    } catch (...) {
        return {};
    }
}

bool win32_create_shortcut(const std::string& target, const std::string& working_directory,
                           const std::string& shortcut_path) {
    try {
        std::wstring wtarget, wworkdir, wlink;
        if (target.empty() || shortcut_path.empty() || !utf8_to_wide(target, wtarget) ||
            !utf8_to_wide(working_directory, wworkdir) || !utf8_to_wide(shortcut_path, wlink))
            return false;
        wtarget = windows_separators(std::move(wtarget));
        wworkdir = windows_separators(std::move(wworkdir));
        wlink = windows_separators(std::move(wlink));

        ComScope com;
        if (!com.usable()) return false;
        ComPtr<IShellLinkW> link;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    link.put_void())))
            return false;
        if (FAILED(link->SetPath(wtarget.c_str())) ||
            FAILED(link->SetWorkingDirectory(wworkdir.c_str())) ||
            FAILED(link->SetShowCmd(SW_SHOWNORMAL)))
            return false;
        ComPtr<IPersistFile> file;
        if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void()))) return false;
        return SUCCEEDED(file->Save(wlink.c_str(), TRUE));
    } catch (...) {
        return false;
    }
}

bool create_startup_entry(const std::string& entry_name, const std::string& target,
                          const std::string& working_directory) {
    try {
        const std::wstring path = startup_entry_path(entry_name);
        return !path.empty() && win32_create_shortcut(target, working_directory, wide_to_utf8(path));
    } catch (...) {
        return false;
    }
}

bool remove_startup_entry(const std::string& entry_name) {
    try {
        const std::wstring path = startup_entry_path(entry_name);
        if (path.empty()) return false;
        if (path_exists(path)) DeleteFileW(path.c_str());
        return !path_exists(path);
    } catch (...) {
        return false;
    }
}

bool read_startup_entry(const std::string& path, StartupEntry& entry) {
    try {
        std::wstring wpath;
        if (path.empty() || !utf8_to_wide(path, wpath)) return false;
        ComScope com;
        if (!com.usable()) return false;
        ComPtr<IShellLinkW> link;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    link.put_void())))
            return false;
        ComPtr<IPersistFile> file;
        if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void())) ||
            FAILED(file->Load(wpath.c_str(), STGM_READ)))
            return false;
        std::wstring target(max_path_chars, L'\0');
        std::wstring workdir(max_path_chars, L'\0');
        // The raw path: exactly what was stored, without resolving the target again.
        if (link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH) != S_OK ||
            FAILED(link->GetWorkingDirectory(workdir.data(), static_cast<int>(workdir.size()))))
            return false;
        target.resize(target.find(L'\0'));
        workdir.resize(workdir.find(L'\0'));
        if (target.empty()) return false;
        entry.target = wide_to_utf8(target);
        entry.working_directory = wide_to_utf8(workdir);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
