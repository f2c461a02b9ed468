#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/game_harness.h"

namespace fs = std::filesystem;

namespace {

TEST(Executable, RunsHeadlessAndShutsDownCleanlyOnSigterm) {
    char pattern[] = "/tmp/moorfen-exe-XXXXXX";
    std::string root = mkdtemp(pattern);
    fs::create_directories(root + "/game/data");
    std::string exe = testing_support::BinaryDir() + "/moorfen";
    ASSERT_TRUE(fs::exists(exe)) << exe;

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir((root + "/game").c_str()) != 0) _exit(90);
        setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("MOORFEN_HEADLESS", "1", 1);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }

    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended by itself";
    ASSERT_EQ(kill(pid, SIGTERM), 0);

    pid_t done = 0;
    for (int i = 0; i < 100 && done == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        done = waitpid(pid, &status, WNOHANG);
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "no shutdown within 10 seconds of SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Without options the game made its save folder (the title is empty without content).
    EXPECT_TRUE(fs::is_directory(root + "/share/Brindlow Entertainment"));
    fs::remove_all(root);
}

}  // namespace
