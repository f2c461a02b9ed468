#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/game_harness.h"
#include "tools/content/archive_builder.h"

namespace fs = std::filesystem;

namespace {

// Starts the game headless in root/game, its standard error going to root/stderr.txt.
pid_t StartGame(const std::string& root) {
    std::string exe = testing_support::BinaryDir() + "/moorfen";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir((root + "/game").c_str()) != 0) _exit(90);
        if (!freopen((root + "/stderr.txt").c_str(), "w", stderr)) _exit(92);
        setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("MOORFEN_HEADLESS", "1", 1);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }
    return pid;
}

// True when the game ended within the time; otherwise it is killed and false.
bool EndsWithin(pid_t pid, int* status, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid, status, WNOHANG) == pid) return true;
    }
    kill(pid, SIGKILL);
    waitpid(pid, status, 0);
    return false;
}

TEST(Executable, RunsHeadlessAndShutsDownCleanlyOnSigterm) {
    char pattern[] = "/tmp/moorfen-exe-XXXXXX";
    std::string root = mkdtemp(pattern);
    fs::create_directories(root + "/game/data");
    // The least a game folder holds: the archive of the scenes, here without a scene.
    ASSERT_TRUE(content::ArchiveBuilder{}.WriteTo(root + "/game/data/scenes.dat"));
    ASSERT_TRUE(fs::exists(testing_support::BinaryDir() + "/moorfen"));

    pid_t pid = StartGame(root);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended by itself";
    ASSERT_EQ(kill(pid, SIGTERM), 0);

    if (!EndsWithin(pid, &status, 10000)) FAIL() << "no shutdown within 10 seconds of SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Without options the game made its save folder (the title is empty without content).
    EXPECT_TRUE(fs::is_directory(root + "/share/Brindlow Entertainment"));
    fs::remove_all(root);
}

TEST(Executable, WithoutItsDataTheGameSaysSoAndEndsWithAnError) {
    char pattern[] = "/tmp/moorfen-exe-XXXXXX";
    std::string root = mkdtemp(pattern);
    fs::create_directories(root + "/game");

    pid_t pid = StartGame(root);
    ASSERT_GT(pid, 0);
    int status = 0;
    if (!EndsWithin(pid, &status, 10000)) FAIL() << "the game still runs without its data";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // A headless box is written to standard error.
    std::ostringstream errors;
    errors << std::ifstream(root + "/stderr.txt").rdbuf();
    EXPECT_NE(errors.str().find("[Error] The game data was not found."), std::string::npos)
        << errors.str();
    fs::remove_all(root);
}

}  // namespace
