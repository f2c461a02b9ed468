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
#include <iterator>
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

// In a forked child: runs the game from its folder on the display as a player starts it,
// though the tests run on a CI machine, with its saves under root and no sound card needed.
[[noreturn]] void ExecGameAsAPlayer(const std::string& folder, const std::string& display,
                                    const std::string& root) {
    if (chdir(folder.c_str()) != 0) _exit(90);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("MOORFEN_HEADLESS");
    unsetenv("CI");
    const std::string exe = testing_support::BinaryDir() + "/moorfen";
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(91);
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
            // Without -noreset the server starts afresh whenever its last client leaves, and
            // refuses whoever connects meanwhile: the game would find no display.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0",
                   screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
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
// runs: requests to such a manager go unanswered. The connection stays open, since a server
// that resets forgets the root's properties when its last client leaves.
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

// The real executable started in its own X server on a copy of the demo, with the helpers a
// test needs to see the screen and to point, click and type as a player does.
class DemoUnderX : public testing::TestWithParam<Desktop> {
protected:
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (!root_.empty()) fs::remove_all(root_);
    }

    // False with the test skipped when the tools or the server are missing.
    bool Launch(bool withPlayer) {
        desktop_ = GetParam();
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (Capture(std::string("command -v ") + tool).empty()) {
                skipped_ = std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
                return false;
            }
        if (!x_.Start(desktop_.width, desktop_.height)) {
            skipped_ = "Xvfb could not start";
            return false;
        }
        if (desktop_.silentManager) {
            EXPECT_TRUE(manager_.Claim(x_.Name()));
        }
        env_ = "DISPLAY=" + x_.Name() + " ";

        char pattern[] = "/tmp/moorfen-xvfb-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::copy(DemoFolder(), root_ + "/game", fs::copy_options::recursive);
        saves_ = root_ + "/share/Brindlow Entertainment/" + kTitle;
        fs::create_directories(saves_);
        std::ofstream(saves_ + "/options.mor", std::ios::binary)
            .write(reinterpret_cast<const char*>(desktop_.fullScreen ? kFullScreenOptions
                                                                     : kWindowOptions),
                   16);
        if (withPlayer) {
            // A saved player, so the menu asks for no name.
            PlayerProfile tester;
            tester.name = "Tester";
            uint8_t slot[kProfileFileSize];
            EncodeProfile(tester, slot);
            std::ofstream(saves_ + "/slot0.mor", std::ios::binary)
                .write(reinterpret_cast<const char*>(slot), sizeof slot);
        }
        pid_ = fork();
        EXPECT_GE(pid_, 0);
        if (pid_ == 0) ExecGameAsAPlayer(root_ + "/game", x_.Name(), root_);

        WaitFor([&] {
            window_ = Capture(env_ + "xdotool search --onlyvisible --name '^" + kTitle +
                              "$' 2>/dev/null");
            window_ = window_.substr(0, window_.find('\n'));
            return !window_.empty();
        }, 45000);  // a start under a sanitizer on a loaded machine is slow
        // A manager would give the new window the focus; without one SDL takes it itself.
        if (desktop_.silentManager && !window_.empty())
            Capture(env_ + "xdotool windowfocus " + window_);
        expectedWidth_ = desktop_.fullScreen ? desktop_.width : 1024;
        expectedHeight_ = desktop_.fullScreen ? desktop_.height : 768;
        if (!window_.empty()) {
            // The system may take a moment to carry a mode out.
            WaitFor([&] {
                Measure();
                return width_ == expectedWidth_ && height_ == expectedHeight_;
            }, 5000);
        }
        EXPECT_FALSE(window_.empty()) << "no window titled " << kTitle << "; the server's windows:\n"
                                      << Capture(env_ + "xwininfo -root -tree 2>&1");
        // The 1024x768 picture scaled to the window's real size, centred.
        scale_ = std::min(width_ / 1024.0, height_ / 768.0);
        originX_ = left_ + (width_ - 1024 * scale_) / 2;
        originY_ = top_ + (height_ - 768 * scale_) / 2;
        return !window_.empty();
    }

    void Measure() {
        std::istringstream geometry(Capture(env_ + "xdotool getwindowgeometry --shell " + window_));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0) left_ = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0) top_ = std::atoi(line.c_str() + 2);
            if (line.rfind("WIDTH=", 0) == 0) width_ = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) height_ = std::atoi(line.c_str() + 7);
        }
    }
    // Picture pixels to screen pixels.
    int ScreenX(double px) const { return int(originX_ + px * scale_); }
    int ScreenY(double py) const { return int(originY_ + py * scale_); }
    bool Grab() {
        return ParsePpm(Capture(env_ + "import -window root -depth 8 ppm:- 2>/dev/null"), &screen_);
    }
    Rgb Seen(double px, double py) const { return screen_.At(ScreenX(px), ScreenY(py)); }
    bool Shows(double px, double py, Rgb colour, int tolerance) {
        return Grab() && Distance(Seen(px, py), colour) < tolerance;
    }
    // The colour is gone from a screen really seen: a grab that fails on a loaded machine
    // proves nothing.
    bool Lacks(double px, double py, Rgb colour, int tolerance) {
        return Grab() && Distance(Seen(px, py), colour) >= tolerance;
    }
    void PointAt(double px, double py) {
        Capture(env_ + "xdotool mousemove " + std::to_string(ScreenX(px)) + " " +
                std::to_string(ScreenY(py)));
    }
    void ClickAt(double px, double py) {
        PointAt(px, py);
        Capture(env_ + "xdotool click 1");
    }
    // Clicks until the screen shows the colour at a place: a loaded machine may still be
    // fading when the first click arrives, and clicks during a fade go nowhere.
    bool ClickUntil(double px, double py, double seenX, double seenY, Rgb colour, int tolerance,
                    int milliseconds = 30000) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            ClickAt(px, py);
            PointAt(1000, 20);
            if (WaitFor([&] { return Shows(seenX, seenY, colour, tolerance); }, milliseconds / 4))
                return true;
        }
        return false;
    }
    void Type(const std::string& text) {
        Capture(env_ + "xdotool type --delay 60 '" + text + "'");
    }

    // For a failure's message: whether the game still runs, or how it ended.
    std::string GameState() {
        int status = 0;
        if (pid_ <= 0) return "the game has ended";
        if (waitpid(pid_, &status, WNOHANG) != pid_) return "the game runs";
        pid_ = -1;
        return WIFEXITED(status) ? "the game ended with status " + std::to_string(WEXITSTATUS(status))
                                 : "the game was killed by signal " + std::to_string(WTERMSIG(status));
    }
    bool StillRunning() { return GameState() == "the game runs"; }
    // Waits for the game to end by itself; its exit status, or -1.
    int ExitStatus(int milliseconds) {
        int status = 0;
        if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, milliseconds))
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int Terminate() {
        EXPECT_EQ(kill(pid_, SIGTERM), 0);
        return ExitStatus(10000);
    }

    std::string skipped_;
    Desktop desktop_{};
    XServer x_;
    SilentWindowManager manager_;
    std::string env_, root_, saves_, window_;
    pid_t pid_ = -1;
    int left_ = -1, top_ = -1, width_ = 0, height_ = 0;
    int expectedWidth_ = 0, expectedHeight_ = 0;
    double scale_ = 1, originX_ = 0, originY_ = 0;
    Screen screen_;
};

TEST_P(DemoUnderX, ThePictureAndTheClicksFollowTheRealWindow) {
    if (!Launch(true)) {
        if (!skipped_.empty()) GTEST_SKIP() << skipped_;
        FAIL() << "no window";
    }
    EXPECT_EQ(width_, expectedWidth_);
    EXPECT_EQ(height_, expectedHeight_);
    if (desktop_.fullScreen) {
        EXPECT_EQ(left_, 0);
        EXPECT_EQ(top_, 0);
    } else {
        EXPECT_EQ(left_, (desktop_.width - 1024) / 2) << "centred";
        EXPECT_EQ(top_, (desktop_.height - 768) / 2) << "centred";
    }

    // The logos last five seconds each; a click moves on to the menu.
    EXPECT_TRUE(WaitFor([&] {
        if (Shows(393, 254, kMenuButtonEdge, 40)) return true;
        ClickAt(512, 700);
        return false;
    }, 30000)) << "the main menu";
    // Faded in, "New game" starts the chapter in the hall.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ClickAt(512, 254);
        started = WaitFor([&] { return Shows(500, 200, kDoor, 60); }, 15000);
    }
    EXPECT_TRUE(started) << "the hall's door";
    // Black bars where the window is wider or taller than the scaled picture.
    if (originY_ - top_ >= 4) {
        EXPECT_LT(Distance(screen_.At(left_ + width_ / 2, top_ + 1), kBlack), 10) << "top bar";
    }
    if (originX_ - left_ >= 4) {
        EXPECT_LT(Distance(screen_.At(left_ + 1, top_ + height_ / 2), kBlack), 10) << "left bar";
    }
    // Faded in, the door shows its own colour; clicks during a fade go nowhere.
    EXPECT_TRUE(WaitFor([&] { return Shows(500, 200, kDoor, 12); }, 10000)) << "the hall faded in";

    // The drawn cursor's tip is where the pointer is: over the door it is the forward arrow.
    PointAt(500, 300);
    EXPECT_TRUE(WaitFor([&] { return Shows(500 + 4, 300 + 14, kForwardCursor, 60); }, 5000))
        << "the game's cursor is drawn under the pointer";
    EXPECT_TRUE(ClickUntil(500, 300, 512, 330, kGateClosed, 40, 20000))
        << "the click on the door leads to the garden gate";

    ASSERT_TRUE(StillRunning()) << "the game ended by itself";
    const int status = Terminate();
    ASSERT_NE(status, -1) << "no shutdown within 10 seconds of SIGTERM";
    EXPECT_EQ(status, 0);
}

constexpr Rgb kNameField{0x14, 0x16, 0x1e};
constexpr Rgb kSkipButton{0x4a, 0x3a, 0x2a};
constexpr Rgb kStudyLamp{0xff, 0xf0, 0xa0};
constexpr Rgb kStudyCrests{0x7a, 0x30, 0x30};
constexpr Rgb kGold{0xe0, 0xc0, 0x40};

// A new player's first minutes in the real window: the logos, the menu asking for a name that
// is typed on the keyboard, the opening movie skipped by its button, the hall, the study's gate
// dials turned until the gate's lamp lights, then the way out through the bar's menu, the main
// menu's Quit and the question it asks; the game ends by itself with status 0.
using NewPlayerUnderX = DemoUnderX;

TEST_P(NewPlayerUnderX, PlaysAPuzzleAndQuitsThroughTheQuestion) {
    if (!Launch(false)) {
        if (!skipped_.empty()) GTEST_SKIP() << skipped_;
        FAIL() << "no window";
    }
    // Through the logos to the name dialog over the menu.
    ASSERT_TRUE(WaitFor([&] {
        if (Shows(680, 385, kNameField, 12)) return true;
        ClickAt(512, 700);
        return false;
    }, 60000)) << "the name dialog";
    // Keys typed before the window has the focus go nowhere, and an empty name is not
    // taken: the name is typed again until the player is saved, which the game does the
    // moment it takes the name. The screen is no witness: on a loaded machine a grab can
    // miss the dialog that is still open.
    bool named = false;
    for (int attempt = 0; attempt < 4 && !named; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Type("Ann");
        ClickAt(432, 456);
        PointAt(1000, 20);
        named = WaitFor([&] { return fs::exists(saves_ + "/slot0.mor"); }, 8000);
    }
    ASSERT_TRUE(named) << "the typed name is taken and the new player saved; " << GameState();
    EXPECT_TRUE(WaitFor([&] { return Lacks(680, 385, kNameField, 12); }, 15000))
        << "the name dialog closes";

    // "New game": the opening movie, skipped by its button, then the hall.
    ASSERT_TRUE(ClickUntil(512, 254, 964, 42, kSkipButton, 60))
        << "the movie's skip button; " << GameState();
    ASSERT_TRUE(ClickUntil(964, 42, 500, 200, kDoor, 12, 20000)) << "the hall after the movie";

    // The study, and its gate dials: the first turned three quarters, the second two.
    ASSERT_TRUE(ClickUntil(925, 330, 794, 350, kStudyCrests, 40, 20000)) << "the study";
    ASSERT_TRUE(ClickUntil(230, 350, 272, 300, kGold, 60)) << "the gate dials";
    // A click during a turn goes nowhere, and four turns come round again: each dial is
    // clicked until it shows its pointer at its mark.
    bool left = false;
    for (int i = 0; i < 16 && !left; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        left = Shows(308, 300, kGold, 60);
        if (!left) ClickAt(380, 300);
    }
    EXPECT_TRUE(left) << "the first pointer at its mark";
    bool solved = false;
    for (int i = 0; i < 16 && !solved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        solved = Shows(644, 368, kGold, 60) || Shows(230, 190, kStudyLamp, 40);
        if (!solved) ClickAt(644, 300);
    }
    EXPECT_TRUE(solved || WaitFor([&] { return Shows(230, 190, kStudyLamp, 40); }, 20000))
        << "back in the study, the gate's lamp is lit";

    // The bar's menu, the main menu, Quit and Yes.
    ASSERT_TRUE(ClickUntil(40, 700, 393, 426, kMenuButtonEdge, 40)) << "the in-game menu";
    ASSERT_TRUE(ClickUntil(512, 426, 393, 254, kMenuButtonEdge, 40)) << "the main menu";
    ASSERT_TRUE(ClickUntil(512, 638, 373, 456, kMenuButtonEdge, 40)) << "the question";
    ClickAt(432, 456);
    const int status = ExitStatus(15000);
    ASSERT_NE(status, -1) << "the game did not end after Yes";
    EXPECT_EQ(status, 0);
}

// Started for a display that cannot be reached, the game says so and ends with a failure
// instead of playing on where no one can see it.
TEST(NoDisplay, TheGameSaysItCannotOpenOneAndFails) {
    char pattern[] = "/tmp/moorfen-nodisplay-XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string log = root + "/stderr";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(log.c_str(), "w", stderr)) _exit(92);
        ExecGameAsAPlayer(DemoFolder(), ":65000", root);  // no server listens there
    }
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30000);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(root);
    ASSERT_TRUE(ended) << "the game played on without a display";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(said.find("no display could be opened"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(NoWindowManager, DemoUnderX,
                         testing::Values(Desktop{1280, 1024, false}, Desktop{1280, 1024, true},
                                         Desktop{1600, 1200, false}, Desktop{1600, 1200, true},
                                         Desktop{1280, 1024, true, true}),
                         DesktopName);
INSTANTIATE_TEST_SUITE_P(NoWindowManager, NewPlayerUnderX,
                         testing::Values(Desktop{1280, 1024, false}, Desktop{1600, 1200, true}),
                         DesktopName);

}  // namespace
}  // namespace demo_test
