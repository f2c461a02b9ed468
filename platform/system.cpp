#include "platform/system.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

uint32_t Clamp32(uint64_t v) {
    return static_cast<uint32_t>(std::clamp<uint64_t>(v, 1, 0xFFFFFFFFull));
}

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

}  // namespace

bool InitSystem() {
    if (g_sdlReady) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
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

bool IsHeadless() {
    if (const char* h = std::getenv("MOORFEN_HEADLESS"); h && *h && std::strcmp(h, "0") != 0)
        return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return true;
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

uint32_t TimeGetTime() {
    if (g_testClock) return g_testClock();
    return static_cast<uint32_t>(SDL_GetTicks64() - g_startTicks);
}

uint32_t GetTickCount() { return TimeGetTime(); }

void SetClockForTests(std::function<uint32_t()> clock) { g_testClock = std::move(clock); }

void SleepMs(uint32_t ms) {
    if (!g_testClock && ms > 0) SDL_Delay(ms);
}

int GetSystemMetrics(int index) {
    if (g_desktopWidth > 0) return index == SM_CXSCREEN ? g_desktopWidth : g_desktopHeight;
    SDL_DisplayMode mode{};
    if (!InitSystem() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

void SetDesktopSizeForTests(int width, int height) {
    g_desktopWidth = width;
    g_desktopHeight = height;
}

MemoryStatus GlobalMemoryStatus() {
    if (g_testMemory) return *g_testMemory;
    MemoryStatus status;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return status;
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

InstanceGuard* CreateInstanceGuard(const char* title, bool* alreadyExists) {
    *alreadyExists = false;
    std::string name = SafeFileName(title ? title : "");
    if (name.empty()) name = "moorfen";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? runtime : "/tmp";
    std::string path = folder + "/" + name + "-" + std::to_string(getuid()) + ".lock";
    int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) *alreadyExists = true;
        ::close(fd);
        return nullptr;
    }
    return new InstanceGuard{fd};
}

void CloseInstanceGuard(InstanceGuard* guard) {
    if (!guard) return;
    ::close(guard->fd);
    delete guard;
}

int MessageBox(const char* text, const char* caption) {
    std::string t = text ? text : "";
    std::string c = caption ? caption : "";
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

std::string AppDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        std::string s = xdg;
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    }
    const char* home = std::getenv("HOME");
    std::string base = home && *home ? home : "/tmp";
    return base + "/.local/share";
}

bool CreateDirectory(const std::string& path) {
    if (path.empty()) return false;
    // Missing parents are made too: ~/.local/share may not exist on a fresh account.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    if (out.size() > 100) out.resize(100);
    return out;
}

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
            matching = false;
            found = parts[i];
        }
        resolved += "/" + found;
    }
    return resolved.substr(2);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
std::optional<size_t> g_writeLimit;
}

void FailFileWritesAfterForTests(std::optional<size_t> bytes) { g_writeLimit = bytes; }

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t length = std::min(size, g_writeLimit.value_or(SIZE_MAX));
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == size && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself durable; a failure here does not undo it.
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    int dir = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    *out = buf.str();
    return true;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        uint32_t cp = u;
        if (u >= 0x80 && u < 0xA0) cp = kCp1252High[u - 0x80] ? kCp1252High[u - 0x80] : '?';
        AppendUtf8(out, cp);
    }
    return out;
}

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
        if (i + len > text.size()) break;
        bool valid = true;
        for (int k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) { valid = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        i += valid ? len : 1;
        if (!valid) continue;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kCp1252High[k] == cp) { out += static_cast<char>(0x80 + k); break; }
            // Characters the code page cannot hold are dropped.
        }
    }
    return out;
}

}  // namespace platform
