// Saves facing what others may have left in the save folder, and saves that fail: nothing is
// written through a planted name, nothing is lost, and every failure is said.

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "engine/game/game_state.h"
#include "shell/file_cache.h"
#include "tests/reliability/reliability_fixture.h"
#include "tools/content/archive_builder.h"

namespace reliability_test {
namespace {

constexpr const char* kPrecious = "a file of the player's that no save may touch";

class SaveFilesTest : public ReliabilityTest {
protected:
    void SetUp() override {
        ReliabilityTest::SetUp();
        state_ = std::make_unique<CGameState>();
        state_->ReadOptions();
        state_->profiles[0].name = "Ann";
        victim_ = root_ + "/victim";
        Write(victim_, kPrecious);
    }

    void TearDown() override {
        state_.reset();
        ReliabilityTest::TearDown();
    }

    static bool IsPlainFile(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(SaveFolder()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string SlotBytes() const {
        uint8_t bytes[kProfileFileSize];
        EncodeProfile(state_->profiles[0], bytes);
        return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
    }

    std::unique_ptr<CGameState> state_;
    std::string victim_;
};

// Whatever waits under a temporary name, the save makes its own file, and what was planted
// goes (a folder is merely left alone).
TEST_F(SaveFilesTest, PlantedTemporariesAreNeitherFollowedNorReused) {
    struct Plant {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Plant> plants = {
        {"a link to the player's file",
         [&](const std::string& p) { fs::create_symlink(victim_, p); }},
        {"a link to a file that does not exist yet",
         [&](const std::string& p) { fs::create_symlink(root_ + "/created", p); }},
        {"a FIFO", [](const std::string& p) { MakeFifo(p); }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"a stale temporary", [](const std::string& p) { Write(p, "half a save"); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        fs::remove_all(SaveFolder());
        fs::create_directories(SaveFolder());
        // The fixed name an earlier version used, and one of ours left by a crash.
        for (const char* file : {"options.mor", "slot0.mor"})
            for (const char* suffix : {".tmp", ".tmp-AbC123"})
                plant.make(SaveFolder() + "/" + file + suffix);

        FinishesPromptly(SaveFolder() + "/slot0.mor.tmp", [&] {
            EXPECT_TRUE(state_->WriteOptions());
            EXPECT_TRUE(state_->WriteSlot());
        });
        EXPECT_EQ(Read(victim_), kPrecious);
        EXPECT_FALSE(fs::exists(root_ + "/created"));
        EXPECT_TRUE(IsPlainFile(SaveFolder() + "/options.mor"));
        ASSERT_TRUE(IsPlainFile(SaveFolder() + "/slot0.mor"));
        EXPECT_EQ(Read(SaveFolder() + "/slot0.mor"), SlotBytes());
        std::vector<std::string> expected = {"options.mor", "slot0.mor"};
        if (std::string(plant.what) == "a folder")
            expected = {"options.mor",     "options.mor.tmp", "options.mor.tmp-AbC123",
                        "slot0.mor",       "slot0.mor.tmp",   "slot0.mor.tmp-AbC123"};
        EXPECT_EQ(FolderEntries(), expected);
        EXPECT_TRUE(failures_->lines.empty()) << AllLines();
    }
}

// A target that is no regular file refuses the save: the player is told once per run, and
// standard error hears of every failed save, with the path and the reason.
TEST_F(SaveFilesTest, TargetsThatAreNotRegularFilesRefuseTheSaveAndSaySo) {
    struct Target {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const std::vector<Target> targets = {
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
         "a folder is in the way"},
        {"a link", [&](const std::string& p) { fs::create_symlink(victim_, p); },
         "not a regular file"},
        {"a FIFO", [](const std::string& p) { MakeFifo(p); }, "not a regular file"},
    };
    const std::string slot = SaveFolder() + "/slot0.mor";
    for (const Target& target : targets) {
        SCOPED_TRACE(target.what);
        fs::remove_all(SaveFolder());
        fs::create_directories(SaveFolder());
        target.make(slot);
        failures_->lines.clear();
        FinishesPromptly(slot, [&] {
            EXPECT_FALSE(state_->WriteSlot());
            EXPECT_FALSE(state_->WriteSlot());
        });
        EXPECT_EQ(failures_->lines.size(), 2u) << AllLines();
        EXPECT_TRUE(Reported("cannot save \"" + slot + "\"", target.reason)) << AllLines();
        EXPECT_EQ(Read(victim_), kPrecious);
        EXPECT_FALSE(IsPlainFile(slot));
        // Nothing was left behind beside it.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"slot0.mor"});
    }
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_NE(boxes_[0].text.find("progress cannot be saved"), std::string::npos);

    // Once the way is clear the save goes through.
    fs::remove_all(slot);
    EXPECT_TRUE(state_->WriteSlot());
    EXPECT_EQ(Read(slot), SlotBytes());
}

TEST_F(SaveFilesTest, TheBoxSaysWhatTheInterfaceTextsSay) {
    content::ArchiveBuilder text;
    text.Add("text\\interface.txt",
             "key\ttext\r\nerror1\tMoorfen Error\r\nnosave\tThe marsh cannot keep your "
             "progress.\r\n");
    ASSERT_TRUE(text.WriteTo((folder_->Path() / "data" / "text.dat").string()));
    CFileCache cache;
    fs::create_directories(SaveFolder() + "/slot0.mor");
    EXPECT_FALSE(state_->WriteSlot());
    EXPECT_FALSE(state_->WriteSlot());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Moorfen Error");
    EXPECT_EQ(boxes_[0].text, "The marsh cannot keep your progress.");
}

// A disk that fills up mid-write (a file size limit stands in for it): the save fails, the
// previous save stays whole, no temporary is left, and the reason is given.
TEST_F(SaveFilesTest, AFullDiskKeepsThePreviousSave) {
    const std::string slot = SaveFolder() + "/slot0.mor";
    state_->SetNode(2);
    ASSERT_TRUE(state_->WriteSlot());
    const std::string before = Read(slot);
    state_->SetNode(7);

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved244 = state_->WriteSlot();
    const bool saved16 = state_->WriteOptions();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved244);
    EXPECT_TRUE(saved16) << "a record below the limit still saves";
    EXPECT_EQ(Read(slot), before);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"options.mor", "slot0.mor"}));
    EXPECT_TRUE(Reported(slot, std::strerror(EFBIG))) << AllLines();
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(SaveFilesTest, AReadOnlyFolderIsReported) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    fs::create_directories(SaveFolder());
    fs::permissions(SaveFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(state_->WriteSlot());
    fs::permissions(SaveFolder(), fs::perms::owner_all);
    EXPECT_TRUE(Reported(SaveFolder() + "/slot0.mor", std::strerror(EACCES))) << AllLines();
    EXPECT_EQ(boxes_.size(), 1u);
}

// Without HOME and XDG_DATA_HOME the saves go to the account's own home folder, never to a
// folder everyone may write to.
TEST_F(SaveFilesTest, WithoutHomeTheAccountsHomeFolderIsUsed) {
    struct passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // An account whose home is missing (or open to all) saves nothing at all.
    struct stat home {};
    const bool usable = ::stat(account->pw_dir, &home) == 0 && S_ISDIR(home.st_mode) &&
                        !(home.st_mode & S_IWOTH);
    const std::string expected = usable ? std::string(account->pw_dir) + "/.local/share" : "";
    const std::vector<std::pair<const char*, const char*>> environments = {
        {nullptr, nullptr}, {"", ""}, {"relative/home", "relative/data"}};
    for (auto [home, data] : environments) {
        SCOPED_TRACE(home ? home : "(unset)");
        if (home) setenv("HOME", home, 1);
        else unsetenv("HOME");
        if (data) setenv("XDG_DATA_HOME", data, 1);
        else unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(platform::AppDataFolder(), expected);
        if (usable) {
            EXPECT_EQ(state_->SaveFolder(), expected + "/Brindlow Entertainment/Moorfen Test");
        } else {
            EXPECT_EQ(state_->SaveFolder(), "");
            EXPECT_EQ(state_->SlotPath(0), "");
            EXPECT_FALSE(state_->WriteSlot());
            EXPECT_TRUE(Reported("cannot save", "no home folder")) << AllLines();
        }
    }
}

TEST_F(SaveFilesTest, AWindows1252TitleGivesAUtf8FolderName) {
    CopyText(g_windowTitle, sizeof g_windowTitle, "Caf\xE9 \x80 Marsh");
    const std::string folder = root_ + "/xdg/Brindlow Entertainment/Caf\xC3\xA9 \xE2\x82\xAC Marsh";
    EXPECT_EQ(state_->SaveFolder(), folder);
    ASSERT_TRUE(state_->WriteSlot());
    EXPECT_TRUE(IsPlainFile(folder + "/slot0.mor"));

    // A long title is cut between characters, never inside one.
    std::string longTitle(150, '\xE9');
    CopyText(g_windowTitle, sizeof g_windowTitle, longTitle.c_str());
    const std::string name = fs::path(state_->SaveFolder()).filename().string();
    EXPECT_EQ(name.size(), 100u);
    for (size_t i = 0; i + 1 < name.size(); i += 2) {
        EXPECT_EQ(name.substr(i, 2), "\xC3\xA9") << i;
    }
}

}  // namespace
}  // namespace reliability_test
