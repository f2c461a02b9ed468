// The real executable on the demo in an X server of its own, with no window manager, on desktops
// larger than the picture, in a window and full screen: the window appears, the picture fills
// the window's real size (scaled, centred, with black bars), the drawn cursor sits under the
// pointer, a click lands on the hot spot it is over, and the game ends cleanly on SIGTERM. One
// server claims to have a window manager that then never answers the full-screen request.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Last: Xlib's macros must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace demo_test {
namespace {

constexpr uint8_t kFullScreenOptions[16] = {0, 7, 7, 1, 5, 1};
constexpr Rgb kBlack{0, 0, 0};
// The edge of the main menu's "New game" button: a colour no logo has.
constexpr Rgb kMenuButtonEdge{0xa0, 0x80, 0x50};
constexpr Rgb kDoor{0x4a, 0x30, 0x20};
constexpr Rgb kGateClosed{0x30, 0x38, 0x38};
constexpr Rgb kForwardCursor{0x80, 0xf0, 0x80};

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

// An Xvfb of the given size on the first free display, which it names itself.
class XServer {
public:
    bool Start(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            close(fds[0]);
            freopen("/dev/null", "w", stderr);
            std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        pid_ = pid;
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        name_ = ":" + number;
        return true;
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

// Names a window manager on the root window as the desktop conventions have it, though none
// runs: requests to such a manager go unanswered. The connection stays open, since the server
// forgets the root's properties when its last client leaves.
class SilentWindowManager {
public:
    bool Claim(const std::string& name) {
        display_ = XOpenDisplay(name.c_str());
        if (!display_) return false;
        ::Window root = DefaultRootWindow(display_);
        Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        XChangeProperty(display_, root, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&root), 1);
        XSync(display_, False);
        return true;
    }
    ~SilentWindowManager() {
        if (display_) XCloseDisplay(display_);
    }

private:
    Display* display_ = nullptr;
};

struct Desktop {
    int width, height;
    bool fullScreen;
    bool silentManager = false;
};

std::string DesktopName(const testing::TestParamInfo<Desktop>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.fullScreen ? "FullScreen" : "Window") +
           (info.param.silentManager ? "UnansweredRequest" : "");
}

class DemoUnderX : public testing::TestWithParam<Desktop> {};

TEST_P(DemoUnderX, ThePictureAndTheClicksFollowTheRealWindow) {
    const Desktop desktop = GetParam();
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (Capture(std::string("command -v ") + tool).empty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    XServer x;
    if (!x.Start(desktop.width, desktop.height)) GTEST_SKIP() << "Xvfb could not start";
    SilentWindowManager manager;
    if (desktop.silentManager) {
        ASSERT_TRUE(manager.Claim(x.Name()));
    }
    const std::string env = "DISPLAY=" + x.Name() + " ";

    char pattern[] = "/tmp/moorfen-xvfb-XXXXXX";
    std::string root = mkdtemp(pattern);
    fs::copy(DemoFolder(), root + "/game", fs::copy_options::recursive);
    std::string saves = root + "/share/Brindlow Entertainment/" + kTitle;
    fs::create_directories(saves);
    std::ofstream(saves + "/options.mor", std::ios::binary)
        .write(reinterpret_cast<const char*>(desktop.fullScreen ? kFullScreenOptions
                                                                : kWindowOptions),
               16);
    // A saved player, so the menu asks for no name.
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
    int left = -1, top = -1, width = 0, height = 0;
    auto measure = [&] {
        std::istringstream geometry(Capture(env + "xdotool getwindowgeometry --shell " + window));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) left = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0) top = std::atoi(line.c_str() + 2);
            if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
        }
    };
    WaitFor([&] {
        window = Capture(env + "xdotool search --onlyvisible --name '^" + kTitle + "$' 2>/dev/null");
        window = window.substr(0, window.find('\n'));
        return !window.empty();
    }, 45000);  // a start under a sanitizer on a loaded machine is slow
    // A manager would give the new window the focus; without one SDL takes it itself.
    if (desktop.silentManager && !window.empty())
        Capture(env + "xdotool windowfocus " + window);
    const int expectedWidth = desktop.fullScreen ? desktop.width : 1024;
    const int expectedHeight = desktop.fullScreen ? desktop.height : 768;
    if (!window.empty()) {
        // The system may take a moment to carry a mode out.
        WaitFor([&] {
            measure();
            return width == expectedWidth && height == expectedHeight;
        }, 5000);
    }
    EXPECT_FALSE(window.empty()) << "no window titled " << kTitle << "; the server's windows:\n"
                                 << Capture(env + "xwininfo -root -tree 2>&1");
    EXPECT_EQ(width, expectedWidth);
    EXPECT_EQ(height, expectedHeight);
    if (desktop.fullScreen) {
        EXPECT_EQ(left, 0);
        EXPECT_EQ(top, 0);
    } else {
        EXPECT_EQ(left, (desktop.width - 1024) / 2) << "centred";
        EXPECT_EQ(top, (desktop.height - 768) / 2) << "centred";
    }

    // The 1024x768 picture scaled to the window's real size, centred: picture pixels to screen.
    const double scale = std::min(width / 1024.0, height / 768.0);
    const double originX = left + (width - 1024 * scale) / 2;
    const double originY = top + (height - 768 * scale) / 2;
    auto screenX = [&](double px) { return int(originX + px * scale); };
    auto screenY = [&](double py) { return int(originY + py * scale); };
    Screen screen;
    auto grab = [&] {
        return ParsePpm(Capture(env + "import -window root -depth 8 ppm:- 2>/dev/null"), &screen);
    };
    auto shows = [&](double px, double py, Rgb colour, int tolerance) {
        return grab() && Distance(screen.At(screenX(px), screenY(py)), colour) < tolerance;
    };
    auto pointAt = [&](double px, double py) {
        Capture(env + "xdotool mousemove " + std::to_string(screenX(px)) + " " +
                std::to_string(screenY(py)));
    };

    if (!window.empty()) {
        // The logos last five seconds each; a click moves on to the menu.
        EXPECT_TRUE(WaitFor([&] {
            if (shows(393, 254, kMenuButtonEdge, 40)) return true;
            pointAt(512, 700);
            Capture(env + "xdotool click 1");
            return false;
        }, 30000)) << "the main menu";
        // Faded in, "New game" starts the chapter in the hall.
        bool started = false;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            pointAt(512, 254);
            Capture(env + "xdotool click 1");
            started = WaitFor([&] { return shows(500, 200, kDoor, 60); }, 15000);
        }
        EXPECT_TRUE(started) << "the hall's door";
        // Black bars where the window is wider or taller than the scaled picture.
        if (originY - top >= 4) {
            EXPECT_LT(Distance(screen.At(left + width / 2, top + 1), kBlack), 10) << "top bar";
        }
        if (originX - left >= 4) {
            EXPECT_LT(Distance(screen.At(left + 1, top + height / 2), kBlack), 10) << "left bar";
        }
        // Faded in, the door shows its own colour; clicks during a fade go nowhere.
        EXPECT_TRUE(WaitFor([&] { return shows(500, 200, kDoor, 12); }, 10000))
            << "the hall faded in";

        // The drawn cursor's tip is where the pointer is: over the door it is the forward arrow.
        pointAt(500, 300);
        EXPECT_TRUE(WaitFor([&] { return shows(500 + 4, 300 + 14, kForwardCursor, 60); }, 5000))
            << "the game's cursor is drawn under the pointer";
        // A loaded machine may still be finishing the fade: the click is given a few tries.
        bool through = false;
        for (int attempt = 0; attempt < 3 && !through; ++attempt) {
            pointAt(500, 300);
            Capture(env + "xdotool click 1");
            pointAt(1000, 20);
            through = WaitFor([&] { return shows(512, 330, kGateClosed, 40); }, 5000);
        }
        EXPECT_TRUE(through) << "the click on the door leads to the garden gate";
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

INSTANTIATE_TEST_SUITE_P(NoWindowManager, DemoUnderX,
                         testing::Values(Desktop{1280, 1024, false}, Desktop{1280, 1024, true},
                                         Desktop{1600, 1200, false}, Desktop{1600, 1200, true},
                                         Desktop{1280, 1024, true, true}),
                         DesktopName);

}  // namespace
}  // namespace demo_test
