/*
 * Gives the game its system services on top of SDL and POSIX: start-up, clock, screen size, memory
 * figures, the one-instance lock, messages, folders, files and text conversion. InitSystem brings
 * SDL up, and the clock counts from its first success. Paths from the game's content go through
 * ResolvePath before they are opened, while saves go through WriteFileAtomically, which replaces a
 * file in one step. File functions report failure by return value and put the reason in an
 * optional why string. The globals hold the SDL state and the replacements that tests install for
 * the clock, screen, memory, messages and disk space.
 */
#include "platform/system.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "platform/win_types.h"

namespace platform {

namespace {

bool g_sdlReady = false;
uint64_t g_startTicks = 0;
std::function<uint32_t()> g_testClock;
int g_desktopWidth = 0;
int g_desktopHeight = 0;
std::optional<MemoryStatus> g_testMemory;
MessageBoxSink g_messageBoxSink;
FailureReportSink g_failureReportSink;
std::optional<size_t> g_writeLimit;

// Squeezes a 64-bit byte count into the 32-bit fields: 16 GiB becomes 0xFFFFFFFF rather than
// wrapping to 0, and a true 0 becomes 1.
uint32_t Clamp32(uint64_t v) {
    return static_cast<uint32_t>(std::clamp<uint64_t>(v, 1, 0xFFFFFFFFull));
}

// Folds A to Z only. Bytes from 0x80 up must match exactly, so accented letters in file names are
// compared with their case.
char FoldAscii(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<char>(u + 32) : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// CP1252 code points 0x80..0x9F; 0 where the code page has no character.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Goes up to three bytes, enough for values below 0x10000. Its input is single bytes and the table
// above, whose characters all lie below that.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ErrorText(int error) { return std::strerror(error); }

void SetWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// Control characters would let a path forge log lines or drive the terminal.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable; a newline comes out as
        // the four characters \x0A.
        if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
}

// The folder part of a path ("." for a bare name) and the name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    // "/save" gives "/" and "save". "dir/" gives an empty name, which the caller has to refuse.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Closes the descriptor when the scope ends, whichever return is taken; -1 stands for none. A copy
// would close the same number twice, so it is built in place and not passed around.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Our temporaries are "<name>.tmp-XXXXXX", the name cut so that the whole fits a file name.
constexpr size_t kTempSuffixLength = 11;

std::string TempStem(const std::string& name) {
    // The suffix is ".tmp" and "-" with six letters, 4 + 7 = 11 bytes, so even a name of NAME_MAX
    // bytes gives a temporary that still fits.
    return name.substr(0, NAME_MAX - kTempSuffixLength) + ".tmp";
}

// Temporaries of this name: ours and the old fixed "<name>.tmp". Only the names go, never what
// a link points to; a folder of that name is left alone.
void RemoveStaleTemporaries(int folder, const std::string& name) {
    // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a
    // duplicate and the caller's stays open. The two share one read position, so the folder must
    // not have been listed through this handle before.
    int listing = ::dup(folder);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    const std::string legacy = name + ".tmp";
    const std::string ours = TempStem(name) + "-";
    // The names are gathered first and removed after the listing is closed, so the folder does not
    // change while it is being read.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        std::string_view entry = e->d_name;
        const bool mine = entry.size() == ours.size() + 6 && entry.substr(0, ours.size()) == ours;
        if (mine || entry == legacy) stale.emplace_back(entry);
    }
    ::closedir(dir);
    for (const std::string& entry : stale) ::unlinkat(folder, entry.c_str(), 0);
}

// A new file that did not exist before, made in the folder under a random name: O_EXCL makes
// the open fail on anything already there, a planted link included.
int CreateFreshFile(int folder, const std::string& name, std::string* tempName) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    // The array holds 62 letters and a closing zero, so sizeof is 63 and the last index that may
    // be picked is 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = TempStem(name) + "-";
        for (int i = 0; i < 6; ++i) candidate += kLetters[pick(random)];
        int fd = ::openat(folder, candidate.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            *tempName = candidate;
            return fd;
        }
        // Only a name already taken is worth another try. Any other error would meet the next name
        // as well, so it goes back to the caller in errno.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// One write may take only part of the data, so the rest is offered again until all of it is gone.
// On failure errno holds the reason, which the caller must read before its next system call.
bool WriteAll(int fd, const uint8_t* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write that takes nothing sets no error. Without this the loop could spin forever, and
        // the caller would report a stale errno.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A player's game needs a display it can be seen on. SDL, left to choose, falls back to its
// invisible drivers when the display cannot be reached, and the game would play on unseen; so
// unless the game runs headless or the driver is named, those are never chosen.
bool IsInvisibleDriver(const char* driver) {
    // "evdev" is the dummy display with the keyboard read from the devices.
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, invisible) == 0) return true;
    return false;
}

// A driver named in the environment is used as asked, even an invisible one, and a headless run
// leaves the choice to SDL. Otherwise the drivers are tried in SDL's own order, and the reason
// each one failed is kept for the final error text.
bool InitVideo() {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (IsHeadless() || (named && *named)) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || IsInvisibleDriver(driver)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        reasons += std::string(reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    SDL_SetError("no display could be opened (%s)", reasons.empty() ? "no driver" : reasons.c_str());
    return false;
}

}  // namespace

// May be called again at any time: once SDL is up it returns at once, and after a failure the next
// call starts afresh. GetSystemMetrics relies on this.
bool InitSystem() {
    if (g_sdlReady) return true;
    // SDL reads hints as it starts, so they come first. A full-screen window stays up when it
    // loses the focus, and SDL's handlers turn an interrupt signal into a quit event.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || !InitVideo()) {
        // The message is printed before SDL_Quit, while SDL still has it. SDL_Quit then also
        // undoes the events and timer part if only the display failed.
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    g_sdlReady = true;
    if (g_startTicks == 0) g_startTicks = SDL_GetTicks64();
    return true;
}

void ShutdownSystem() {
    if (!g_sdlReady) return;
    SDL_Quit();
    g_sdlReady = false;
}

// The game's own variable counts when it is set to anything but empty or "0". Failing that, an
// invisible SDL driver or a CI value of exactly "true" means headless.
bool IsHeadless() {
    if (const char* h = std::getenv("MOORFEN_HEADLESS"); h && *h && std::strcmp(h, "0") != 0)
        return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return true;
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// Milliseconds cut to 32 bits, so the count returns to 0 after about 49.7 days. Differences taken
// in unsigned 32-bit arithmetic stay right across that point.
uint32_t TimeGetTime() {
    if (g_testClock) return g_testClock();
    return static_cast<uint32_t>(SDL_GetTicks64() - g_startTicks);
}

uint32_t GetTickCount() { return TimeGetTime(); }

void SetClockForTests(std::function<uint32_t()> clock) { g_testClock = std::move(clock); }

// With a test clock installed this returns at once and does not move that clock; the test has to
// advance it.
void SleepMs(uint32_t ms) {
    if (!g_testClock && ms > 0) SDL_Delay(ms);
}

// Any index other than SM_CXSCREEN gives the height. The result is 0 when no display can be
// opened.
int GetSystemMetrics(int index) {
    if (g_desktopWidth > 0) return index == SM_CXSCREEN ? g_desktopWidth : g_desktopHeight;
    SDL_DisplayMode mode{};
    if (!InitSystem() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

// A width of 0 or less brings the real display's size back.
void SetDesktopSizeForTests(int width, int height) {
    g_desktopWidth = width;
    g_desktopHeight = height;
}

// If the system call fails, the status is returned with its default values.
MemoryStatus GlobalMemoryStatus() {
    if (g_testMemory) return *g_testMemory;
    MemoryStatus status;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return status;
    // The counts are in units of mem_unit bytes, and 0 is read as 1. They are widened to 64 bits
    // before the sum and the product, which could overflow a narrower type.
    uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    // The page file figures are the commit limit: memory and swap together.
    status.totalPageFile = Clamp32((uint64_t(info.totalram) + info.totalswap) * unit);
    status.availPageFile =
        Clamp32((uint64_t(info.freeram) + info.bufferram + info.freeswap) * unit);
    struct rlimit limit {};
    uint64_t virtualTotal = 0x7FFE0000ull;  // a 32-bit process's user address space
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        virtualTotal = std::min<uint64_t>(virtualTotal, limit.rlim_cur);
    status.totalVirtual = Clamp32(virtualTotal);
    status.availVirtual = Clamp32(virtualTotal);
    return status;
}

void SetMemoryStatusForTests(std::optional<MemoryStatus> status) { g_testMemory = status; }

struct InstanceGuard {
    int fd = -1;
};

// The lock on the file decides, not whether the file exists, so one left behind by an earlier run
// does no harm. Null with alreadyExists true means another instance holds the lock; null with it
// false means the lock could not be made at all.
InstanceGuard* CreateInstanceGuard(const char* title, bool* alreadyExists) {
    *alreadyExists = false;
    // The title is cleaned because it becomes part of a path; a title with nothing left of it gets
    // a fixed name. The user id keeps the users of a shared folder apart.
    std::string name = SafeFileName(Cp1252ToUtf8(title ? title : ""));
    if (name.empty()) name = "moorfen";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? runtime : "/tmp";
    std::string path = folder + "/" + name + "-" + std::to_string(getuid()) + ".lock";
    // The fallback folder is shared: a link planted under the lock's name is not followed.
    int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    // LOCK_NB makes a held lock fail at once instead of waiting for the other instance to end. The
    // lock lives as long as the descriptor, which is why the guard keeps it open.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) *alreadyExists = true;
        ::close(fd);
        return nullptr;
    }
    return new InstanceGuard{fd};
}

// Closing the descriptor releases the lock; the file itself stays in the folder. The system does
// the same when the process dies, so a crash does not shut the next start out.
void CloseInstanceGuard(InstanceGuard* guard) {
    if (!guard) return;
    ::close(guard->fd);
    delete guard;
}

int MessageBox(const char* text, const char* caption) {
    std::string t = text ? text : "";
    std::string c = caption ? caption : "";
    // A sink gets the caption first, then the text, both still in CP1252. The conversion below is
    // for SDL and the terminal, which take UTF-8.
    if (g_messageBoxSink) return g_messageBoxSink(c, t);
    const std::string caption8 = Cp1252ToUtf8(c), text8 = Cp1252ToUtf8(t);
    // Where no box can be shown (headless, or a display without the means for one) the words
    // still reach whoever started the game.
    if (IsHeadless() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption8.c_str(),
                                                 text8.c_str(), nullptr) != 0)
        std::fprintf(stderr, "[%s] %s\n", caption8.c_str(), text8.c_str());
    return IDOK;
}

void SetMessageBoxSink(MessageBoxSink sink) { g_messageBoxSink = std::move(sink); }

// Builds one line such as: moorfen: cannot save "a/b": reason. All three parts are escaped, so the
// report stays on a single line whatever a path contains. A sink replaces the print to stderr.
void ReportFailure(std::string_view action, std::string_view path, std::string_view reason) {
    std::string line = "moorfen: cannot ";
    AppendEscaped(line, action);
    line += " \"";
    AppendEscaped(line, path);
    line += "\": ";
    AppendEscaped(line, reason.empty() ? std::string_view("unknown reason") : reason);
    if (g_failureReportSink) {
        g_failureReportSink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SetFailureReportSink(FailureReportSink sink) { g_failureReportSink = std::move(sink); }

// Returns the base folder for saved data without creating it. Relative values of the two variables
// are passed over. An empty result means no suitable folder was found, which CreateDirectory
// reports in words.
std::string AppDataFolder() {
    auto folder = [](std::string s) {
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    };
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return folder(xdg);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return folder(home) + "/.local/share";
    // Neither is set (a service, a cron job): the account's own home folder, never a shared one.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // The strings of the account entry lie in this buffer, so it has to outlive every use of
    // found. 16384 serves when the system names no size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return "";
    struct stat st {};
    // The account's folder must exist, and one that everybody may write to is turned down.
    if (::stat(found->pw_dir, &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_IWOTH))
        return "";
    std::string home = folder(found->pw_dir);
    return (home == "/" ? "" : home) + "/.local/share";
}

bool CreateDirectory(const std::string& path, std::string* why) {
    if (path.empty()) {
        SetWhy(why, "no folder to save in (no home folder)");
        return false;
    }
    // Missing parents are made too: ~/.local/share may not exist on a fresh account.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            // Starting at 1 steps over a leading slash: "/a/b" makes "/a" and then "/a/b". A part
            // that already exists is no error here, even if it is a file.
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                SetWhy(why, part + ": " + ErrorText(errno));
                return false;
            }
        }
    }
    // Since the loop accepts anything that exists, this decides whether the end of the path really
    // is a folder. stat follows links, so a link to a folder will do.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        SetWhy(why, ErrorText(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetWhy(why, path + " is not a folder");
        return false;
    }
    return true;
}

// Makes a single path component out of free text. The result can be empty, as for ".." or a name
// of spaces, and the caller must handle that. Bytes from 0x80 up are kept, so UTF-8 comes through.
std::string SafeFileName(std::string_view name) {
    std::string out;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
            c == '"' || c == '<' || c == '>' || c == '|')
            out += '_';
        else
            out += c;
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
    if (out.size() > 100) {
        // Back to the start of the character the cut falls in.
        size_t cut = 100;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        // With a three-byte character at bytes 99 to 101, byte 100 is a continuation byte, so the
        // cut moves back to 99 and the whole character goes. Trailing dots and spaces are trimmed
        // afterwards because the cut can expose new ones.
        out.resize(cut);
    }
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    return out;
}

// Maps a path written for Windows to one under the current folder, with each part spelt as it is
// on disk. Absolute paths, drive letters and ".." are refused, so the text cannot climb out of
// that folder. With "Gfx" on disk, "gfx\a.png" becomes "Gfx/a.png" if the file is there.
std::optional<std::string> ResolvePath(std::string_view contentPath, bool mustExist) {
    std::string path(contentPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path[0] == '/') return std::nullopt;
    if (path.size() >= 2 && path[1] == ':') return std::nullopt;

    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '/');) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        parts.push_back(part);
    }
    if (parts.empty()) return std::nullopt;

    std::string resolved = ".";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string found;
        if (matching) {
            struct stat st {};
            std::string exact = resolved + "/" + parts[i];
            // The exact spelling is tried first; the folder is listed only if that fails, and then
            // the first entry that differs only in case is taken. lstat also finds a link whose
            // target is gone.
            if (::lstat(exact.c_str(), &st) == 0) {
                found = parts[i];
            } else if (DIR* dir = ::opendir(resolved.c_str())) {
                while (dirent* e = ::readdir(dir)) {
                    if (EqualNoCase(e->d_name, parts[i])) {
                        found = e->d_name;
                        break;
                    }
                }
                ::closedir(dir);
            }
        }
        if (found.empty()) {
            if (mustExist) return std::nullopt;
            // Below a part that does not exist there is nothing to match, so the remaining parts
            // are kept as written. This is how a path for a new file is formed.
            matching = false;
            found = parts[i];
        }
        resolved += "/" + found;
    }
    // Drops the "./" the search began with.
    return resolved.substr(2);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns a descriptor the caller must close, or -1. The type is checked on the open descriptor
// and not on the path, so what was checked is what will be read even if the name changes
// meanwhile.
int OpenRegularFile(const std::string& path, std::string* why) {
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetWhy(why, ErrorText(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetWhy(why, S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
        ::close(fd);
        return -1;
    }
    // O_NONBLOCK was needed only for the open; it is taken off so that later reads behave in the
    // ordinary way.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        SetWhy(why, ErrorText(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

FILE* OpenRegularFileStream(const std::string& path, std::string* why) {
    int fd = OpenRegularFile(path, why);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        // A stream takes the descriptor over and fclose closes it, but when none is made it is
        // still ours to close. The reason is saved first, since close may change errno.
        SetWhy(why, ErrorText(errno));
        ::close(fd);
    }
    return file;
}

FILE* OpenContentFile(std::string_view contentPath, std::string* why) {
    std::optional<std::string> resolved = ResolvePath(contentPath);
    if (!resolved) {
        SetWhy(why, "not found");
        return nullptr;
    }
    return OpenRegularFileStream(*resolved, why);
}

// Leaves *out untouched on failure. The size from fstat is only a hint for the reservation;
// reading goes on to the real end, so a file that grows or reports size 0 is still read whole.
bool ReadWholeFile(const std::string& path, std::string* out, std::string* why) {
    FdCloser file{OpenRegularFile(path, why)};
    if (file.fd < 0) return false;
    std::string bytes;
    struct stat st {};
    if (::fstat(file.fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetWhy(why, ErrorText(errno));
            return false;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    *out = std::move(bytes);
    return true;
}

// Makes later saves act as if the disk filled up after this many bytes; nullopt lifts the limit.
void FailFileWritesAfterForTests(std::optional<size_t> bytes) { g_writeLimit = bytes; }

// The data goes to a temporary file in the same folder, which then takes the name by a rename, so
// a reader finds the old file or the new one and not a half-written one. If a step up to the
// rename fails, the old file is left as it was and the temporary is removed.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* why) {
    auto fail = [why](std::string text) {
        SetWhy(why, std::move(text));
        return false;
    };
    const auto [folderPath, name] = SplitPath(path);
    if (name.empty() || name == "." || name == "..") return fail("not a file name");
    // The later steps work relative to this one handle, so they all act on the same folder even if
    // its path comes to mean another.
    FdCloser folder{::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) return fail(folderPath + ": " + ErrorText(errno));

    // The rename would replace a link or a FIFO, and fails on a folder only after the write;
    // either way the player is told rather than the save going astray.
    struct stat st {};
    if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) return fail("a folder is in the way");
        if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    } else if (errno != ENOENT) {
        return fail(ErrorText(errno));
    }

    RemoveStaleTemporaries(folder.fd, name);
    std::string temp;
    int fd = CreateFreshFile(folder.fd, name, &temp);
    if (fd < 0) return fail(ErrorText(errno));
    const size_t length = std::min(size, g_writeLimit.value_or(SIZE_MAX));
    // Holds the first failure as text, because the close and unlink that follow may change errno.
    // The data is synced before the rename; otherwise a power cut could leave the new name on a
    // file whose contents never reached the disk.
    std::string error;
    if (!WriteAll(fd, static_cast<const uint8_t*>(data), length)) error = ErrorText(errno);
    else if (length < size) error = ErrorText(ENOSPC);
    else if (::fsync(fd) != 0) error = ErrorText(errno);
    if (::close(fd) != 0 && error.empty()) error = ErrorText(errno);
    if (error.empty() && ::renameat(folder.fd, temp.c_str(), folder.fd, name.c_str()) != 0)
        error = ErrorText(errno);
    if (!error.empty()) {
        ::unlinkat(folder.fd, temp.c_str(), 0);
        return fail(error);
    }
    // Makes the rename itself durable; a failure here does not undo it.
    ::fsync(folder.fd);
    return true;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        uint32_t cp = u;
        // Only 0x80 to 0x9F differ from Unicode: 0x80 becomes U+20AC, written E2 82 AC. The
        // unassigned bytes become a question mark.
        if (u >= 0x80 && u < 0xA0) cp = kCp1252High[u - 0x80] ? kCp1252High[u - 0x80] : '?';
        AppendUtf8(out, cp);
    }
    return out;
}

// The way back from Cp1252ToUtf8, with losses: broken sequences and characters outside the code
// page vanish without an error.
std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char u = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        int len = 1;
        if (u < 0x80) cp = u;
        else if ((u & 0xE0) == 0xC0) { cp = u & 0x1F; len = 2; }
        else if ((u & 0xF0) == 0xE0) { cp = u & 0x0F; len = 3; }
        else if ((u & 0xF8) == 0xF0) { cp = u & 0x07; len = 4; }
        else { ++i; continue; }
        // A sequence cut off by the end of the text ends the conversion; what came before it is
        // kept.
        if (i + len > text.size()) break;
        bool valid = true;
        for (int k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) { valid = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        // After a bad sequence only its first byte is skipped, since the byte that broke it may
        // start a character: C3 41 still gives "A".
        i += valid ? len : 1;
        if (!valid) continue;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
        } else {
            // The position in the table gives the byte: U+20AC is entry 0 and becomes 0x80. The
            // zero entries cannot match, because a cp of 0 has already gone through the branch
            // above.
            for (int k = 0; k < 32; ++k)
                if (kCp1252High[k] == cp) { out += static_cast<char>(0x80 + k); break; }
            // Characters the code page cannot hold are dropped.
        }
    }
    return out;
}

}  // namespace platform
