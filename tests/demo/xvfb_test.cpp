// The real executable on the demo in an X server of its own: its window appears, shows the
// logos and the menu, starts the chapter in the hall, answers a click, and ends cleanly on
// SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/demo/demo_fixture.h"

namespace fs = std::filesystem;

namespace demo_test {
namespace {

std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 100) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

// A binary PPM ("P6") of the whole screen.
struct Screen {
    int width = 0, height = 0;
    std::string rgb;
    Rgb At(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        if (x < 0 || y < 0 || x >= width || y >= height || i + 2 >= rgb.size()) return {-1, -1, -1};
        return {uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2])};
    }
};

bool ParsePpm(const std::string& bytes, Screen* screen) {
    std::istringstream in(bytes);
    std::string magic;
    int max = 0;
    if (!(in >> magic >> screen->width >> screen->height >> max) || magic != "P6" || max != 255)
        return false;
    in.get();
    screen->rgb = bytes.substr(size_t(in.tellg()));
    return screen->rgb.size() >= size_t(screen->width) * size_t(screen->height) * 3;
}

class XServer {
public:
    bool Start() {
        for (int display = 77; display < 97 && pid_ <= 0; ++display) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(display) + "-lock"))
                continue;
            pid_t pid = fork();
            if (pid < 0) return false;
            if (pid == 0) {
                std::string name = ":" + std::to_string(display);
                freopen("/dev/null", "w", stderr);
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (WaitFor([&] { return fs::exists(socket) || waitpid(pid, nullptr, WNOHANG) != 0; },
                        5000) &&
                fs::exists(socket)) {
                pid_ = pid;
                name_ = ":" + std::to_string(display);
            } else {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
        return pid_ > 0;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST(DemoUnderX, TheWindowShowsTheLogosTheMenuAndTheHallAndEndsCleanlyOnSigterm) {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (Capture(std::string("command -v ") + tool).empty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    XServer x;
    if (!x.Start()) GTEST_SKIP() << "Xvfb could not start an X server";
    const std::string env = "DISPLAY=" + x.Name() + " ";

    char pattern[] = "/tmp/moorfen-xvfb-XXXXXX";
    std::string root = mkdtemp(pattern);
    fs::copy(DemoFolder(), root + "/game", fs::copy_options::recursive);
    std::string saves = root + "/share/Brindlow Entertainment/" + kTitle;
    fs::create_directories(saves);
    std::ofstream(saves + "/options.mor", std::ios::binary)
        .write(reinterpret_cast<const char*>(kWindowOptions), 16);
    PlayerProfile tester;
    tester.name = "Tester";
    uint8_t slot[kProfileFileSize];
    EncodeProfile(tester, slot);
    std::ofstream(saves + "/slot0.mor", std::ios::binary)
        .write(reinterpret_cast<const char*>(slot), sizeof slot);
    std::string exe = testing_support::BinaryDir() + "/moorfen";

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir((root + "/game").c_str()) != 0) _exit(90);
        setenv("DISPLAY", x.Name().c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);  // no sound card is needed
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("MOORFEN_HEADLESS");
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }

    std::string window;
    WaitFor([&] {
        window = Capture(env + "xdotool search --onlyvisible --name '^" + kTitle + "$' 2>/dev/null");
        window = window.substr(0, window.find('\n'));
        return !window.empty();
    }, 20000);
    int left = -1, top = -1, width = 0, height = 0;
    if (!window.empty()) {
        std::istringstream geometry(Capture(env + "xdotool getwindowgeometry --shell " + window));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) left = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0) top = std::atoi(line.c_str() + 2);
            if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
        }
    }
    auto shows = [&](int px, int py, Rgb colour, int tolerance) {
        Screen screen;
        if (!ParsePpm(Capture(env + "import -window root -depth 8 ppm:- 2>/dev/null"), &screen))
            return false;
        return Distance(screen.At(left + px, top + py), colour) < tolerance;
    };

    EXPECT_FALSE(window.empty()) << "no window titled " << kTitle;
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    if (!window.empty()) {
        auto click = [&](int px, int py) {
            Capture(env + "xdotool mousemove --window " + window + " " + std::to_string(px) + " " +
                    std::to_string(py) + " click 1");
        };
        // The logos last five seconds each; a click moves on. The edge of the menu's "New game"
        // button is a colour no logo has.
        const Rgb edge{0xa0, 0x80, 0x50};
        EXPECT_TRUE(WaitFor([&] {
            if (shows(393, 254, edge, 40)) return true;
            click(512, 700);
            return false;
        }, 20000)) << "the menu";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the menu's fade-in
        click(512, 254);
        EXPECT_TRUE(WaitFor([&] { return shows(500, 200, {0x4a, 0x30, 0x20}, 60); }, 15000))
            << "the hall's door";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the hall's fade-in
        Capture(env + "xdotool mousemove --window " + window + " 500 300 click 1");
        Capture(env + "xdotool mousemove --window " + window + " 1000 20");
        EXPECT_TRUE(WaitFor([&] { return shows(512, 330, {0x30, 0x38, 0x38}, 40); }, 10000))
            << "the click on the door leads to the garden gate";
    }

    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended by itself";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    fs::remove_all(root);
    ASSERT_TRUE(ended) << "no shutdown within 10 seconds of SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace demo_test
