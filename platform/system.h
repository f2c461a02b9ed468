#pragma once
// System services in place of the Win32 ones the shell calls: clock, desktop, memory, the
// single-instance guard, message boxes, folders and the resolver for loose content files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Brings up SDL's video and events (once). Safe to call repeatedly.
bool InitSystem();
void ShutdownSystem();
// True when running without a display (SDL offscreen or dummy driver, or MOORFEN_HEADLESS set).
bool IsHeadless();

// Milliseconds since program start (wraps like the 32-bit system clock).
uint32_t TimeGetTime();
uint32_t GetTickCount();
// Tests replace the clock; an empty function restores the real one.
void SetClockForTests(std::function<uint32_t()> clock);
// Waits the given milliseconds of the clock above. A test's clock moves only when the test moves
// it, so with one nothing waits.
void SleepMs(uint32_t ms);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);
// Tests (and headless runs) set the desktop size; width 0 restores the real measurement.
void SetDesktopSizeForTests(int width, int height);

struct MemoryStatus {
    uint32_t totalPageFile = 0;
    uint32_t availPageFile = 0;
    uint32_t totalVirtual = 0;
    uint32_t availVirtual = 0;
};
MemoryStatus GlobalMemoryStatus();
void SetMemoryStatusForTests(std::optional<MemoryStatus> status);

// The single-instance guard: a lock file named after the (sanitised) title in the runtime
// folder. alreadyExists is set when another holder has it; the returned handle is then null.
struct InstanceGuard;
InstanceGuard* CreateInstanceGuard(const char* title, bool* alreadyExists);
void CloseInstanceGuard(InstanceGuard* guard);

// A message box with one OK button; returns IDOK. Headless runs never block: the box is
// recorded by the sink (or printed to stderr) instead.
int MessageBox(const char* text, const char* caption);
using MessageBoxSink = std::function<int(const std::string& caption, const std::string& text)>;
void SetMessageBoxSink(MessageBoxSink sink);

// One line on standard error for something the game could not open or save: what it was
// doing, the path and why ("moorfen: cannot open sound "sounds\x.ogg": not a regular file").
// Control characters in the texts are escaped. The sink, when set, receives the line instead.
void ReportFailure(std::string_view action, std::string_view path, std::string_view reason);
using FailureReportSink = std::function<void(const std::string& line)>;
void SetFailureReportSink(FailureReportSink sink);

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share, else the home folder of the
// password database (when it is not writable by everyone) + /.local/share; no trailing slash.
// Empty when there is no such folder: nothing is then saved.
std::string AppDataFolder();
// Makes the folder and its missing parents; *why tells what failed.
bool CreateDirectory(const std::string& path, std::string* why = nullptr);

// A text made safe as one file-name component: no separators, no leading dot, no control
// characters, limited length (never cut inside a UTF-8 character). Empty input gives an empty
// result.
std::string SafeFileName(std::string_view name);

// Resolves a content path relative to the working folder ("movies\Intro.ogg"): backslashes
// become slashes and each component is matched case-insensitively. Absolute paths, drive
// prefixes and ".." are refused. The result names an existing entry unless mustExist is false,
// in which case unmatched trailing components are kept as written.
std::optional<std::string> ResolvePath(std::string_view contentPath, bool mustExist = true);
// True for a regular file at a resolved content path.
bool IsRegularFile(const std::string& path);

// Every loose file is opened through these: only a regular file opens. A FIFO, a device or a
// folder is refused at once, without waiting for a writer. On failure *why says why.
// A descriptor for reading, or -1.
int OpenRegularFile(const std::string& path, std::string* why = nullptr);
// The same as a C stream ("rb"), or null.
FILE* OpenRegularFileStream(const std::string& path, std::string* why = nullptr);
// A content path resolved (see ResolvePath) and opened as above.
FILE* OpenContentFile(std::string_view contentPath, std::string* why = nullptr);
// Whole file from disk; false when it is not a regular file or cannot be read.
bool ReadWholeFile(const std::string& path, std::string* out, std::string* why = nullptr);

// Writes a whole file through a fresh temporary file of its own in the same folder (created
// exclusively, so nothing planted there is followed or reused), synced and renamed into place,
// so a crash or a full disk at any byte leaves the previous file whole. Temporaries an earlier
// run left for this file are removed first. A target that exists and is not a regular file (a
// folder, a link, a FIFO) is refused. On failure *why says why.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* why = nullptr);
// Tests simulate a full disk or a crash: every write stops after this many bytes and fails;
// empty restores normal writes.
void FailFileWritesAfterForTests(std::optional<size_t> bytes);

// Content text is Windows-1252; the platform edge speaks UTF-8.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);

}  // namespace platform
