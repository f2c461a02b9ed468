// The whole demo folder with one archive missing, cut short or overwritten with noise of the
// same size: the game starts and shows what it can (the menu, or the box that says the data was
// not found when the first scene's archive cannot be read), frames run, and the real executable
// on the same folder ends cleanly on SIGTERM.

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, Truncated, Noise };
// What the player may see: the main menu; the name dialog (without the interface texts the
// title is empty, so the saves are looked for in another folder, where no player is saved); the
// data-not-found box, with an exit status of 1. A cut may leave either of two, as it falls.
enum Shows : unsigned { kMenu = 1, kNameDialog = 2, kDataNotFound = 4 };

struct Case {
    const char* archive;
    Damage damage;
    unsigned shows;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    static const char* const kDamage[] = {"Missing", "Truncated", "Noise"};
    std::string name = info.param.archive;
    name[0] = char(name[0] - 'a' + 'A');
    return name + kDamage[int(info.param.damage)];
}

void Apply(const std::string& path, Damage damage) {
    const uintmax_t size = fs::file_size(path);
    switch (damage) {
        case Damage::Missing: fs::remove(path); break;
        case Damage::Truncated: fs::resize_file(path, size / 2); break;
        case Damage::Noise: {
            std::string bytes(size, '\0');
            uint32_t seed = uint32_t(size) | 1u;
            for (char& b : bytes) {
                seed = seed * 1103515245u + 12345u;
                b = char(seed >> 16);
            }
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), std::streamsize(size));
            break;
        }
    }
}

// The game executable in the harness's folder, headless, its standard error kept in a file and
// its single-instance lock in a folder of its own (the lock shows that start-up has begun).
pid_t StartExecutable(const testing_support::GameHarness& game, const std::string& errors,
                      const std::string& runtime) {
    const std::string exe = testing_support::BinaryDir() + "/moorfen";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(game.WorkDir().c_str()) != 0) _exit(90);
        if (!freopen(errors.c_str(), "w", stderr)) _exit(92);
        setenv("XDG_DATA_HOME", game.DataHome().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("MOORFEN_HEADLESS", "1", 1);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }
    return pid;
}

// Waits until the process ends (true) or the condition holds (false), within the time.
bool EndsWithin(pid_t pid, int* status, int milliseconds,
                const std::function<bool()>& until = [] { return false; }) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        if (until()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return waitpid(pid, status, WNOHANG) == pid;
}

class DamagedDemo : public DemoGame, public testing::WithParamInterface<Case> {};

TEST_P(DamagedDemo, StartsShowsWhatItCanAndEndsOnSigterm) {
    const Case c = GetParam();
    const std::string archive = game.WorkDir() + "/data/" + c.archive + ".dat";
    ASSERT_TRUE(fs::exists(archive));
    Apply(archive, c.damage);

    // In the harness: the menu through the logos (a click skips each), or the box.
    bool menu = false;
    const bool started = Start();
    if (started) {
        for (int i = 0; i < 200 && !menu; ++i) {
            if (Settled() && StrStrNoCase(SceneName().c_str(), "ui_name")) break;
            if (Settled()) Click(512, 700);
            ASSERT_TRUE(game.Frame(100)) << "frame " << i;
            menu = Settled() && StrStrNoCase(SceneName().c_str(), "menu_main");
        }
        if (menu) {
            Frames(10);
            EXPECT_LT(Distance(Pixel(400, 240), Rgb{0x3a, 0x2e, 0x22}), 60) << "the menu draws";
        }
    }
    bool box = false;
    for (const testing_support::RecordedBox& b : game.Boxes())
        box = box || b.text.find("game data was not found") != std::string::npos;
    EXPECT_EQ(box, !started) << "a start ends only with the box";
    const bool nameDialog = StrStrNoCase(SceneName().c_str(), "ui_name");
    const unsigned seen = (menu ? kMenu : 0u) | (nameDialog ? kNameDialog : 0u) |
                          (box ? kDataNotFound : 0u);
    EXPECT_TRUE(seen != 0 && (seen & ~c.shows) == 0)
        << "shown " << seen << ", expected one of " << c.shows << "; the scene is " << SceneName();
    game.Stop();

    // The real game on the same folder: it either says the data is missing and ends with an
    // error, or runs until SIGTERM ends it cleanly.
    ASSERT_TRUE(fs::exists(testing_support::BinaryDir() + "/moorfen"))
        << "the build makes the game";
    const std::string errors = game.WorkDir() + "/stderr.txt";
    const std::string runtime = game.WorkDir() + "/run";
    fs::create_directories(runtime);
    const pid_t pid = StartExecutable(game, errors, runtime);
    ASSERT_GT(pid, 0);
    int status = 0;
    // Once the lock exists the game handles signals; then it runs frames a moment (or ends).
    bool endedAlone = EndsWithin(pid, &status, 60000, [&] { return !fs::is_empty(runtime); });
    if (!endedAlone) endedAlone = EndsWithin(pid, &status, box ? 10000 : 1000);
    if (!endedAlone) {
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        if (!EndsWithin(pid, &status, 10000)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "no shutdown within 10 seconds of SIGTERM";
        }
    }
    std::ostringstream text;
    text << std::ifstream(errors).rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << text.str();
    EXPECT_EQ(endedAlone, box) << text.str();
    EXPECT_EQ(WEXITSTATUS(status), box ? 1 : 0) << text.str();
    if (box) {
        EXPECT_NE(text.str().find("game data was not found"), std::string::npos) << text.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryArchive, DamagedDemo,
    testing::Values(Case{"interface", Damage::Missing, kMenu},
                    Case{"interface", Damage::Truncated, kMenu},
                    Case{"interface", Damage::Noise, kMenu},
                    Case{"inventory", Damage::Missing, kMenu},
                    Case{"inventory", Damage::Truncated, kMenu},
                    Case{"inventory", Damage::Noise, kMenu},
                    Case{"scenes", Damage::Missing, kDataNotFound},
                    Case{"scenes", Damage::Truncated, kMenu | kDataNotFound},
                    Case{"scenes", Damage::Noise, kDataNotFound},
                    Case{"sounds", Damage::Missing, kMenu},
                    Case{"sounds", Damage::Truncated, kMenu},
                    Case{"sounds", Damage::Noise, kMenu},
                    Case{"text", Damage::Missing, kNameDialog},
                    Case{"text", Damage::Truncated, kMenu | kNameDialog},
                    Case{"text", Damage::Noise, kNameDialog}),
    CaseName);

}  // namespace
}  // namespace demo_test
