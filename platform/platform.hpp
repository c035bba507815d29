// The operating-system facilities that Vexmora needs, behind one small interface.
// One implementation per system is chosen by the build: platform/x11 on Linux,
// platform/win32 on Windows. Texts are UTF-8 everywhere in this interface.
//
// Every query may fail; a failure yields the empty result documented on it and never
// throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// An opaque handle of a top-level window; 0 stands for "no window".
using WindowHandle = std::uintptr_t;

// The window that currently has the user's focus, or 0 when there is none or the
// window system cannot be reached.
WindowHandle foreground_window();

// The title of a window (UTF-8); empty when it has none or on any failure.
std::string window_title(WindowHandle window);

// The id of the process that owns a window; 0 when unknown.
std::uint32_t window_process_id(WindowHandle window);

// The full path of the main executable of a process; empty on any failure
// (typically: the process belongs to a user with more rights than ours).
std::string process_executable_path(std::uint32_t pid);

// The executable file names of the running processes ("Vexmora_Logging.exe" on
// Windows, "Vexmora_Logging" on Linux). If the walk fails part-way, the names found
// so far are returned.
std::vector<std::string> running_process_names();

// The current user's login name; empty when unknown.
std::string login_name();

// The absolute path of the running program file.
std::string executable_path();

// True when code page 932 (Windows-31J) can represent the code point exactly, without
// a best-fit substitute. Surrogate code points are never representable.
bool cp932_representable(char32_t code_point);

// Appends `line` (UTF-8, without line end) followed by CR LF to the file at `path` in the
// system's code page, creating the file if needed. A line that cannot be represented
// whole in that code page is left out entirely. Returns false when nothing was written.
bool append_line_system_codepage(const std::string& path, const std::string& line);

// Declares the process aware of the screen's DPI (system awareness), so window
// coordinates are physical pixels. Failures are ignored; nothing to do where the window
// system has no such notion.
void declare_dpi_aware();

// The folder that holds the entries the desktop starts at log-on, without a trailing
// separator; empty when it cannot be determined.
std::string startup_folder();

// Creates or replaces the start-up entry `entry_name` in startup_folder(), which starts
// `target` with `working_directory` as its working directory. False on any failure.
bool create_startup_entry(const std::string& entry_name, const std::string& target,
                          const std::string& working_directory);

// Deletes the start-up entry if something exists at its path. True when nothing is left
// there afterwards, false on any failure.
bool remove_startup_entry(const std::string& entry_name);

// What a start-up entry says, read back from its file; used to check the entries made.
struct StartupEntry {
    std::string target;
    std::string working_directory;
};
bool read_startup_entry(const std::string& path, StartupEntry& entry);

// Opens `folder` (UTF-8) in the desktop's file manager and returns without waiting for
// it. The folder is the program's one argument, handed over without a command
// interpreter; a relative folder is made absolute first, so it can never read as an
// option. False when the file manager could not be started (whether it then finds the
// folder is its own business). Windows starts explorer.exe from the Windows folder; Linux
// starts xdg-open, or the program named by the environment variable
// VEXMORA_FILE_MANAGER when that is set (tests put a stand-in there).
bool open_folder(const std::string& folder);

}  // namespace platform
