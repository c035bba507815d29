// The operating-system facilities that Vexmora needs, behind one small interface.
// One implementation per system is chosen by the build: platform/x11 on Linux,
// platform/win32 on Windows. Texts are UTF-8 everywhere in this interface.
//
// Every query may fail; a failure yields the empty result documented on it and never
// throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Replaces the whole content of the file at `target` (whose folder must exist) by writing
// a temporary file beside it and renaming it over the target, so a reader sees either the
// old content or the new, never a part. The new bytes are on the disk before the rename, and
// the rename is on the disk when the call returns, so a power cut leaves the old content
// or the new one too. An existing target that is not a regular file, or
// has no write permission bit (even for an administrator, who could rename over it), is
// left unchanged and the write fails. A flush of the folder that fails after the rename
// does not fail the write (the new content is in place); `folder_flushed`, when given,
// tells whether it failed (Windows flushes the rename with it: always true).
bool replace_file(const std::filesystem::path& target, std::string_view bytes, bool* folder_flushed = nullptr);

// What tells one state of a file from another without reading it: its size, the time of
// its last change and which file it is (device and inode; on Windows volume and file
// index), so a file replaced by another of the same size and time still differs.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (links followed); nothing when there is none or it
// cannot be looked at.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// An opaque handle of a top-level window; 0 stands for "no window".
using WindowHandle = std::uintptr_t;

// The window that currently has the user's focus, or 0 when there is none or the
// window system cannot be reached.
WindowHandle foreground_window();

// The title of a window (UTF-8); empty when it has none or on any failure.
std::string window_title(WindowHandle window);

// The id of the process the user is in when this window is in front; 0 when unknown.
// Windows: for a frame of ApplicationFrameHost.exe, the Store app whose window is inside
// it (the frame host when there is none). X11: the client the server knows holds the
// window's connection, a process of this machine whatever WM_CLIENT_MACHINE says; only
// where the server cannot say, _NET_WM_PID, and 0 for a window whose WM_CLIENT_MACHINE
// names another machine, whose process ids name nothing here.
std::uint32_t window_process_id(WindowHandle window);

// The full path of the main executable of a process; empty on any failure. On Linux a
// program whose file was replaced while it runs keeps the path it was started from.
std::string process_executable_path(std::uint32_t pid);

// The executable file names of the running processes ("Vexmora_Logging.exe" on
// Windows, "Vexmora_Logging" on Linux). On Windows only the processes of our own log-on
// session count: with fast user switching another user's programs are in the list too,
// and they are not ours to find. If the walk fails part-way, the names found so far are
// returned.
std::vector<std::string> running_process_names();

// A process of the list with the session it runs in, when the system told it.
struct SessionProcess {
    std::string name;
    std::optional<std::uint32_t> session;
};

// The names of the processes that run in `own_session`. A process whose session is
// unknown is left out (our own processes can always be asked); when our own session is
// unknown, every name counts, as before sessions were asked at all.
std::vector<std::string> names_in_session(const std::vector<SessionProcess>& processes,
                                          std::optional<std::uint32_t> own_session);

// How many running processes have exactly each of `names` (case-sensitive), in the order
// of `names`, from one walk of the process list. If the walk fails part-way, the counts
// reached so far stand.
std::vector<int> running_processcheck(const std::vector<std::string>& names);

// The single-instance test of both programs, given how many processes carry the program's
// own executable name: the process asking is one of them, so another copy runs when there
// are more.
constexpr bool another_instance_running(int own_name_count) { return own_name_count > 1; }

// The one place of a program in the user's session (Windows: the log-on session, through
// a mutex in its Local\ namespace; Linux: the user and X display, through a lock on a file
// in the user's runtime folder). One process at a time holds it; it is let go when the
// holder destroys this object or ends in any way, a crash included.
class SessionLock {
public:
    enum class State {
        held,            // ours now
        held_elsewhere,  // another process of the session holds it
        unavailable,     // the system would not tell (no folder for the lock file, …)
    };

    // Tries once, without waiting. `name` is a plain file name ("Vexmora_Logging.exe").
    explicit SessionLock(const std::string& name);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    State state() const { return state_; }

private:
    State state_ = State::unavailable;
    std::uintptr_t handle_ = 0;  // the lock file's descriptor + 1, or the mutex's handle
};

// The one writer of a log folder on this machine, across sessions and users: a user's
// second desktop, local or remote, pointed at the same folder must not write it too.
// Keyed on the folder's normalised absolute path (folder_lock_key). Windows: a mutex in
// the Global\ namespace. Linux: an flock on a file named for the key in /tmp, which is
// root's and sticky, so no other user can remove or replace the file another has locked.
// Let go when the holder destroys this object or ends in any way.
class FolderLock {
public:
    using State = SessionLock::State;

    // Tries once, without waiting. `folder` is the log folder (UTF-8, relative to the
    // working directory or absolute; empty for the working directory).
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

private:
    State state_ = State::unavailable;
    std::uintptr_t handle_ = 0;
};

// Sixteen hex digits for the folder's absolute path with links resolved as far as it
// exists (and on Windows without regard to case): the same for every path to the folder.
std::string folder_lock_key(const std::string& folder);

// The single-instance test of the logger: the lock decides, so of two copies started at
// the same instant exactly one runs. The holder never looks at the process count, which
// still shows the copy that lost and has its box open. Only when the lock cannot be had
// at all does the count of processes with our own name decide, as it did before.
constexpr bool another_instance_running(SessionLock::State lock, int own_name_count) {
    switch (lock) {
        case SessionLock::State::held: return false;
        case SessionLock::State::held_elsewhere: return true;
        case SessionLock::State::unavailable: break;
    }
    return another_instance_running(own_name_count);
}

// The absolute path of the running program file.
std::string executable_path();

// True when code page 932 (Windows-31J) can represent the code point exactly, without
// a best-fit substitute. Surrogate code points are never representable.
bool cp932_representable(char32_t code_point);

// Appends `line` (UTF-8, without line end) followed by CR LF to the file at `path` in the
// system's code page, creating the file if needed. A line that cannot be represented
// whole in that code page is left out entirely. Returns false when nothing was written.
bool append_line_system_codepage(const std::string& path, const std::string& line);

// `bytes` read as text in the system's ANSI code page (as Notepad saves a file on an older
// Windows), given as UTF-8; nothing when they are not text of that code page. Linux
// answers nothing: its system code page is UTF-8, which needs no conversion.
std::optional<std::string> system_codepage_to_utf8(std::string_view bytes);

// Declares the process aware of the screen's DPI (system awareness), so window
// coordinates are physical pixels. Failures are ignored; nothing to do where the window
// system has no such notion.
void declare_dpi_aware();

// Makes this process's heap fit for building reports. A year's report allocates tens of
// megabytes at once, and on Linux each new 4 KB page costs a fault of its own (several
// microseconds on a virtual machine: as long, for a year, as reading the files). So the
// heap grows in large steps that the system may back with 2 MB pages, every thread
// allocates from it, and memory a build frees stays there for the next build. Call it early,
// before the program starts threads of its own. False when nothing was changed: another
// allocator (a sanitizer's), or Windows, whose heap commits memory in steps of its own.
bool prepare_heap_for_reports();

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
// starts xdg-open.
bool open_folder(const std::string& folder);

// Opens `url` (UTF-8) in the user's default web browser and returns without waiting for
// it. The address is the program's one argument, handed over without a command
// interpreter. Only an address that begins with a scheme of two characters or more and
// a colon ("https:", "file:") is taken, and none with a NUL byte: so neither a program
// path nor a drive letter ("C:\\…") is ever run, and nothing reads as an option. False
// when the address is refused or the browser could not be started. Windows asks the shell
// to open the address (ShellExecuteW, "open"); Linux starts xdg-open.
bool open_url(const std::string& url);

// The test open_url applies: a scheme of two characters or more (a letter, then letters,
// digits, '+', '-' or '.'), then ':'; no NUL byte anywhere.
constexpr bool url_has_scheme(std::string_view url) {
    if (url.find('\0') != std::string_view::npos) return false;
    const auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    for (; i < url.size() && url[i] != ':'; ++i) {
        const char c = url[i];
        if (!(is_alpha(c) || (i > 0 && (is_digit(c) || c == '+' || c == '-' || c == '.')))) return false;
    }
    return i >= 2 && i < url.size();
}

// Starts the program file `program` (UTF-8, a full path; never looked up in a search
// path) with no arguments, with `working_directory` as its working folder, and returns
// without waiting for it. No command interpreter takes part. The program runs on its own:
// it outlives the caller. False when it could not be started (no such file, not a
// program, no such folder). Windows: CreateProcessW; Linux: posix_spawn.
bool start_program(const std::string& program, const std::string& working_directory);

// What the primary screen shows in the rectangle at (x, y) of width × height pixels:
// `rgb` receives the rows top first, each pixel red, green, blue. Parts of the rectangle
// outside the screen come out black. False (and `rgb` empty) when the screen cannot be
// read. Read straight from the window system each time, never from a cached copy.
bool capture_screen(int x, int y, int width, int height, std::vector<std::uint8_t>& rgb);

// Replaces the clipboard's content with a packed device-independent bitmap (header and
// pixel rows, no file header) in the standard format CF_DIB. The clipboard is opened
// without an owner window and closed again in every case. False when the clipboard cannot
// be opened or take the data; Linux has no CF_DIB and always answers false (the viewer
// hands its image to the toolkit's clipboard there).
bool set_clipboard_dib(const std::vector<std::uint8_t>& dib);

// How long the user has left the computer alone: the time since the last input
// (keyboard, mouse, touch), and whether the session is out of the user's hands (locked,
// or the screen saver running).
struct InputIdle {
    std::uint64_t idle_ms = 0;
    bool locked = false;
};

// The state now; nothing when the system cannot tell (Linux: no X display, or a server
// without the MIT-SCREEN-SAVER extension; any error).
std::optional<InputIdle> input_idle();

// Whether a program now asks the system to keep the display on (a player, a browser
// playing a video, a call). Windows: the display-required flag of the system's execution
// state. Linux: a screen saver that was due and did not start because a client suspended
// it, or an idle inhibition held on the session bus (the GNOME session manager, the
// freedesktop power management); false when one of them answered and none said so.
// Nothing when the system cannot tell.
std::optional<bool> display_kept();

}  // namespace platform
