#pragma once
// Hostile files for the reliability tests: a private temporary folder that is also the working
// folder and the save folder's root, the failure lines and message boxes the game produced, and
// FIFOs whose opening would block forever if anything waited for a writer.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "shell/text_util.h"
#include "shell/win_main.h"
#include "tests/support/temp_work_folder.h"

namespace reliability_test {

namespace fs = std::filesystem;

struct Box {
    std::string caption;
    std::string text;
};

// The failure lines the game writes, recorded while this lives instead of going to stderr.
class RecordedFailures {
public:
    RecordedFailures() {
        platform::SetFailureReportSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~RecordedFailures() { platform::SetFailureReportSink(nullptr); }
    RecordedFailures(const RecordedFailures&) = delete;
    RecordedFailures& operator=(const RecordedFailures&) = delete;

    // Lines that hold both texts (the path, or the start of the line, and the reason).
    int Count(const std::string& what, const std::string& reason) const {
        int count = 0;
        for (const std::string& line : lines)
            if (line.find(what) != std::string::npos && line.find(reason) != std::string::npos)
                ++count;
        return count;
    }
    bool Has(const std::string& what, const std::string& reason) const {
        return Count(what, reason) > 0;
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;
};

class ReliabilityTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TempWorkFolder>();
        root_ = folder_->Path().string();
        SaveEnvironment("HOME");
        SaveEnvironment("XDG_DATA_HOME");
        setenv("XDG_DATA_HOME", (root_ + "/xdg").c_str(), 1);
        setenv("HOME", (root_ + "/home").c_str(), 1);
        CopyText(g_windowTitle, sizeof g_windowTitle, "Moorfen Test");
        failures_ = std::make_unique<RecordedFailures>();
        platform::SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            boxes_.push_back({caption, text});
            return 1;
        });
    }

    void TearDown() override {
        failures_.reset();
        platform::SetMessageBoxSink(nullptr);
        g_windowTitle[0] = '\0';
        for (const auto& [name, value] : environment_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        folder_.reset();
    }

    // The save folder of the title "Moorfen Test" under this test's XDG_DATA_HOME.
    std::string SaveFolder() const { return root_ + "/xdg/Brindlow Entertainment/Moorfen Test"; }

    static std::string Read(const std::string& path) {
        std::string bytes;
        platform::ReadWholeFile(path, &bytes);
        return bytes;
    }

    static void Write(const std::string& path, const std::string& bytes) {
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(content::WriteBinaryFile(path, bytes));
    }

    static void MakeFifo(const std::string& path) {
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    }

    // Runs the step on a thread of its own. A step still waiting after a few seconds is stuck
    // in the FIFO: a writer is opened so that it comes back, and the test fails.
    static void FinishesPromptly(const std::string& fifo, const std::function<void()>& step) {
        auto done = std::async(std::launch::async, step);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
        ADD_FAILURE() << "blocked on the FIFO " << fifo;
        int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        done.wait();
    }

    bool Reported(const std::string& what, const std::string& reason) const {
        return failures_->Has(what, reason);
    }
    std::string AllLines() const { return failures_->All(); }

    std::unique_ptr<TempWorkFolder> folder_;
    std::string root_;
    std::unique_ptr<RecordedFailures> failures_;
    std::vector<Box> boxes_;

private:
    void SaveEnvironment(const char* name) {
        const char* value = std::getenv(name);
        environment_.push_back(
            {name, value ? std::optional<std::string>(value) : std::optional<std::string>()});
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> environment_;
};

}  // namespace reliability_test
