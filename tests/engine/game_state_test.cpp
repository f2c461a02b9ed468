/*
 * Tests how CGameState keeps the options and five player profiles in memory and in files. The
 * fixture points the save folder into a temporary directory, and the tests write raw bytes there,
 * read them through ReadOptions or ReadSlot, and compare what the write calls leave on disk.
 * options.profile picks the record and the slot file that most calls work on, so tests set it
 * first. The hint and skip meters live in CInGameBar: reading a slot sets them and writing a slot
 * takes them from there.
 */
#include "engine/game/game_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/game/in_game_bar.h"
#include "platform/system.h"
#include "shell/win_main.h"
#include "tools/content/archive_builder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A save folder of the test's own, under a temporary XDG_DATA_HOME, and a bar whose meters the
// test can see.
class GameStateTest : public ::testing::Test {
protected:
    // Both environment variables are set before any save call, so the tests stay out of the user's
    // real save folder. mkdtemp replaces the X characters in place, which is why the pattern is a
    // writable array.
    void SetUp() override {
        char pattern[] = "/tmp/moorfen-gamestate-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        setenv("HOME", (root_ + "/home").c_str(), 1);
        CopyText(g_windowTitle, sizeof g_windowTitle, "Moorfen Test");
        // Without a device or archives the bar has no pictures, but it keeps the meters.
        bar_ = std::make_unique<CInGameBar>();
        state_ = std::make_unique<CGameState>();
    }

    // The write limit and the window title are global to the process. They are reset here, not in
    // the tests, because a failed ASSERT leaves a test early and would otherwise pass them on to
    // the next one.
    void TearDown() override {
        state_.reset();
        bar_.reset();
        platform::FailFileWritesAfterForTests(std::nullopt);
        g_windowTitle[0] = '\0';
        fs::remove_all(root_);
    }

    // Spelled out by hand so that the path does not depend on SaveFolder, the code under test. It
    // holds only while the title is the one from SetUp.
    std::string Folder() const { return root_ + "/data/Brindlow Entertainment/Moorfen Test"; }

    // Creates the parent folders itself, so a test can place a file before any CGameState call has
    // made the save folder.
    void WriteFile(const std::string& path, const Bytes& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(content::WriteBinaryFile(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    }

    // A missing file and an empty one both give an empty result; tests that must tell them apart
    // also ask fs::exists.
    static Bytes ReadFile(const std::string& path) {
        std::string s;
        if (!platform::ReadWholeFile(path, &s)) return {};
        return Bytes(s.begin(), s.end());
    }

    // Comparing records in their saved form covers every stored field at once, including the zero
    // padding after short texts.
    static Bytes Encoded(const PlayerProfile& p) {
        Bytes out(kProfileFileSize);
        EncodeProfile(p, out.data());
        return out;
    }

    static Bytes OptionsBytes(const GameOptions& o) {
        Bytes out(kOptionsFileSize);
        EncodeOptions(o, out.data());
        return out;
    }

    // A valid slot file with a distinct value in every field, built from the documented offsets.
    static Bytes SampleSlotFile() {
        // The 244 bytes hold the name at 0, last scene at 16, 32 tags at 32, 36 items at 64, 12
        // books at 100, node at 112, tutorial flag at 113, the two meters at 114 and 115, then
        // four 16-byte hog lists at 116 and four found lists at 180.
        Bytes b(kProfileFileSize, 0);
        // Only the letters are copied; the zero fill supplies the terminator and padding.
        std::memcpy(&b[0], "Alice", 5);
        std::memcpy(&b[16], "marsh_gate", 10);
        for (int i = 0; i < 32; ++i) b[32 + i] = static_cast<uint8_t>(200 + i % 50);
        // Items run through 0 to 2 and books through 0 to 5, all within the highest accepted value
        // of 5.
        for (int i = 0; i < 36; ++i) b[64 + i] = static_cast<uint8_t>(i % 3);
        for (int i = 0; i < 12; ++i) b[100 + i] = static_cast<uint8_t>(i % 6);
        b[112] = 7;
        b[113] = 1;
        // Both meters lie below their limits of 45 and 120, so a round trip does not clamp them.
        b[114] = 33;
        b[115] = 101;
        for (int i = 0; i < 64; ++i) b[116 + i] = static_cast<uint8_t>(i + 1);
        for (int i = 0; i < 64; ++i) b[180 + i] = static_cast<uint8_t>(255 - i);
        return b;
    }

    std::string root_;
    std::unique_ptr<CGameState> state_;
    std::unique_ptr<CInGameBar> bar_;
};

TEST_F(GameStateTest, ConstructionGivesDefaultsAndRegistersItself) {
    EXPECT_EQ(g_pGameState, state_.get());
    // In byte order: profile 0, music 7, sound 7, full screen 1, gamma 5, game cursor 1, then ten
    // reserved zeros.
    EXPECT_EQ(OptionsBytes(state_->options), (Bytes{0, 7, 7, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (const PlayerProfile& p : state_->profiles) EXPECT_EQ(Encoded(p), Bytes(kProfileFileSize, 0));
    // The destructor must clear the global pointer, or later users would follow it to a dead
    // object.
    state_.reset();
    EXPECT_EQ(g_pGameState, nullptr);
}

TEST_F(GameStateTest, OptionsRoundTripAsSixteenRawBytes) {
    state_->ReadOptions();
    // Mixes the lowest and highest accepted values, so a swapped or dropped byte shows up in the
    // file.
    state_->options = {3, 0, 11, 0, 11, 0, {}};
    ASSERT_TRUE(state_->WriteOptions());
    EXPECT_EQ(ReadFile(Folder() + "/options.mor"), (Bytes{3, 0, 11, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    CGameState again;
    again.ReadOptions();
    EXPECT_EQ(OptionsBytes(again.options), OptionsBytes(state_->options));
}

// ReadOptions creates the save folder even when there is nothing to read, but writes no options
// file.
TEST_F(GameStateTest, MissingOptionsFileKeepsDefaultsAndCreatesTheFolder) {
    state_->ReadOptions();
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_FALSE(fs::exists(Folder() + "/options.mor"));
    EXPECT_EQ(OptionsBytes(state_->options), (Bytes{0, 7, 7, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// One bad byte rejects the whole file: no valid neighbour is kept. The reserved bytes must be zero
// too. A file shorter than 16 bytes is damaged, while extra bytes after the first 16 are ignored.
TEST_F(GameStateTest, DamagedOptionsGiveAllDefaultsAndStayOnDisk) {
    const Bytes valid = {4, 11, 11, 1, 11, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Changes one byte in a copy of the valid file, so each case has a single reason to be
    // rejected.
    auto with = [&](size_t at, uint8_t v) { Bytes b = valid; b[at] = v; return b; };
    struct Case {
        const char* what;
        Bytes file;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"highest valid values", valid, true},
        {"longer file, valid head", [&] { Bytes b = valid; b.push_back(9); return b; }(), true},
        {"profile 5", with(0, 5), false},
        {"music 12", with(1, 12), false},
        {"sound 12", with(2, 12), false},
        {"full screen 2", with(3, 2), false},
        {"gamma 12", with(4, 12), false},
        {"game cursor 2", with(5, 2), false},
        {"first reserved byte", with(6, 1), false},
        {"last reserved byte", with(15, 0x80), false},
        {"10-byte file", Bytes(valid.begin(), valid.begin() + 10), false},
        {"empty file", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Folder() + "/options.mor", c.file);
        CGameState state;
        // Starts from values that are neither the defaults nor the file's, so the result shows
        // that a damaged file resets the options instead of leaving them alone.
        state.options = {2, 3, 3, 0, 2, 0, {}};
        state.ReadOptions();
        Bytes expected = c.kept ? valid : Bytes{0, 7, 7, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(OptionsBytes(state.options), expected);
        // Reading never repairs or rewrites the file, whether it was accepted or not.
        EXPECT_EQ(ReadFile(Folder() + "/options.mor"), c.file);
    }
}

// A title must not lead out of the publisher folder or add levels below it. Slashes and
// backslashes become underscores and leading dots are dropped: "../../escape" turns into
// ".._.._escape" and then "_.._escape".
TEST_F(GameStateTest, SaveFolderFollowsTheTitleAsOneSafeComponent) {
    struct Case {
        const char* title;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"", "/data/Brindlow Entertainment"},
        {"Moorfen Test", "/data/Brindlow Entertainment/Moorfen Test"},
        {"../../escape", "/data/Brindlow Entertainment/_.._escape"},
        {"a/b\\c", "/data/Brindlow Entertainment/a_b_c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CopyText(g_windowTitle, sizeof g_windowTitle, c.title);
        EXPECT_EQ(state_->SaveFolder(), root_ + c.folder);
    }

    // With an empty title the files lie in the publisher folder itself.
    g_windowTitle[0] = '\0';
    state_->ReadOptions();
    // The slot needs a name, because WriteSlot skips a profile without one.
    state_->profiles[0].name = "Ann";
    ASSERT_TRUE(state_->WriteOptions());
    ASSERT_TRUE(state_->WriteSlot());
    EXPECT_TRUE(fs::is_regular_file(root_ + "/data/Brindlow Entertainment/options.mor"));
    EXPECT_TRUE(fs::is_regular_file(root_ + "/data/Brindlow Entertainment/slot0.mor"));
}

// Reads hand-made bytes through the getters, then writes them back, so an offset that is wrong in
// both directions is still caught.
TEST_F(GameStateTest, ProfileRoundTripKeepsEveryFieldAtItsOffset) {
    const Bytes sample = SampleSlotFile();
    state_->options.profile = 2;
    WriteFile(Folder() + "/slot2.mor", sample);
    ASSERT_EQ(state_->ReadSlot(), CGameState::SLOT_LOADED);

    PlayerProfile& p = state_->profiles[2];
    EXPECT_STREQ(p.name.c_str(), "Alice");
    EXPECT_STREQ(p.lastScene.c_str(), "marsh_gate");
    // Checks the last element of each array, where a wrong length or offset would show: tag 31 is
    // 231, item 35 is 2 and book 11 is 5.
    EXPECT_EQ(state_->GetTagValue(31), 200 + 31 % 50);
    EXPECT_EQ(state_->GetItemState(35), 35 % 3);
    EXPECT_EQ(state_->GetBookState(11), 11 % 6);
    EXPECT_EQ(state_->GetNode(), 7);
    EXPECT_EQ(state_->GetTutorialOff(), 1);
    uint8_t list[16], found[16];
    state_->GetHogList(3, list);
    state_->GetHogFound(0, found);
    // List 3 ends at byte 116 + 63 = 179, which holds 64; found list 0 begins at byte 180 with
    // 255.
    EXPECT_EQ(list[15], 64);
    EXPECT_EQ(found[0], 255);
    // ReadSlot has copied the two meter bytes to the bar as seconds.
    EXPECT_FLOAT_EQ(bar_->m_hintMeter, 33.0f);
    EXPECT_FLOAT_EQ(bar_->m_skipMeter, 101.0f);

    // Written back with the bar's meters truncated to whole seconds: the same bytes otherwise.
    bar_->m_hintMeter = 12.99f;
    bar_->m_skipMeter = 119.5f;
    ASSERT_TRUE(state_->WriteSlot());
    Bytes expected = sample;
    expected[114] = 12;
    expected[115] = 119;
    EXPECT_EQ(ReadFile(Folder() + "/slot2.mor"), expected);

    CGameState again;
    again.options.profile = 2;
    ASSERT_EQ(again.ReadSlot(), CGameState::SLOT_LOADED);
    EXPECT_EQ(Encoded(again.profiles[2]), expected);
}

// The file is allowed to hold any meter byte, so limits are applied on reading: 200 becomes 45 and
// 250 becomes 120. On writing, -3 becomes 0 and 1e9 becomes 120; the clamp has to come before the
// value is narrowed to a byte.
TEST_F(GameStateTest, MetersOutsideTheirRangeAreClampedBothWays) {
    Bytes file = SampleSlotFile();
    file[114] = 200;
    file[115] = 250;
    WriteFile(Folder() + "/slot0.mor", file);
    ASSERT_EQ(state_->ReadSlot(), CGameState::SLOT_LOADED);
    EXPECT_FLOAT_EQ(bar_->m_hintMeter, 45.0f);
    EXPECT_FLOAT_EQ(bar_->m_skipMeter, 120.0f);

    bar_->m_hintMeter = -3.0f;
    bar_->m_skipMeter = 1e9f;
    ASSERT_TRUE(state_->WriteSlot());
    Bytes saved = ReadFile(Folder() + "/slot0.mor");
    ASSERT_EQ(saved.size(), kProfileFileSize);
    EXPECT_EQ(saved[114], 0);
    EXPECT_EQ(saved[115], 120);
}

// A damaged file clears the current record but leaves the neighbouring record and the bar's meters
// alone. Node may be at most 20, tutorial 1, items and books 5; tags, meters and found lists are
// not checked.
TEST_F(GameStateTest, DamagedSlotsReportStatusTwoAndClearTheRecord) {
    const Bytes valid = SampleSlotFile();
    auto with = [&](std::function<void(Bytes&)> change) { Bytes b = valid; change(b); return b; };
    // Fills all 16 name bytes and leaves no terminator. With a zero byte after it the name is
    // accepted and cut to 15 characters; running on into "marsh_gate" it makes the file damaged.
    // An unterminated last scene is merely cut.
    auto name16 = [](Bytes& b) { std::memcpy(&b[0], "ABCDEFGHIJKLMNOP", 16); };
    struct Case {
        const char* what;
        Bytes file;
        int status;
        const char* name;       // after a good read
        const char* lastScene;
    };
    const std::vector<Case> cases = {
        {"valid", valid, 0, "Alice", "marsh_gate"},
        {"highest valid node, item and book", with([](Bytes& b) { b[112] = 20; b[99] = 5; b[111] = 5; }), 0,
         "Alice", "marsh_gate"},
        {"node 21", with([](Bytes& b) { b[112] = 21; }), 2, "", ""},
        {"tutorial 2", with([](Bytes& b) { b[113] = 2; }), 2, "", ""},
        {"first item 6", with([](Bytes& b) { b[64] = 6; }), 2, "", ""},
        {"last item 6", with([](Bytes& b) { b[99] = 6; }), 2, "", ""},
        {"last book 6", with([](Bytes& b) { b[111] = 6; }), 2, "", ""},
        {"16-character name, next field empty",
         with([&](Bytes& b) { name16(b); std::memset(&b[16], 0, 16); }), 0, "ABCDEFGHIJKLMNO", ""},
        {"16-character name running into the last scene", with(name16), 2, "", ""},
        {"unterminated last scene", with([](Bytes& b) { std::memset(&b[16], 'z', 16); }), 0, "Alice",
         "zzzzzzzzzzzzzzz"},
        {"unchecked bytes at their limits", with([](Bytes& b) { b[32] = 255; b[114] = 255; b[243] = 255; }),
         0, "Alice", "marsh_gate"},
        {"243-byte file", Bytes(valid.begin(), valid.end() - 1), 2, "", ""},
        {"empty file", {}, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Folder() + "/slot1.mor", c.file);
        state_->options.profile = 1;
        // The old name must disappear in every case, which tells a damaged slot from a missing
        // one, where the record is kept.
        state_->profiles[1].name = "Previous";
        state_->profiles[0].name = "Neighbour";
        bar_->m_hintMeter = bar_->m_skipMeter = 30.0f;
        EXPECT_EQ(state_->ReadSlot(), c.status);
        EXPECT_STREQ(state_->profiles[1].name.c_str(), c.name);
        EXPECT_STREQ(state_->profiles[1].lastScene.c_str(), c.lastScene);
        EXPECT_STREQ(state_->profiles[0].name.c_str(), "Neighbour");
        if (c.status == CGameState::SLOT_DAMAGED) {
            EXPECT_EQ(Encoded(state_->profiles[1]), Bytes(kProfileFileSize, 0));
            EXPECT_FLOAT_EQ(bar_->m_hintMeter, 30.0f);  // a damaged slot leaves the meters
            EXPECT_FLOAT_EQ(bar_->m_skipMeter, 30.0f);
        }
    }
}

// A missing file is not damage: nothing is cleared. The record's 9 hint seconds do not reach the
// bar either, which stays at 40.
TEST_F(GameStateTest, MissingSlotLeavesTheRecordAndTheMeters) {
    state_->options.profile = 4;
    state_->profiles[4].name = "Kept";
    state_->profiles[4].hintSeconds = 9;
    bar_->m_hintMeter = 40.0f;
    EXPECT_EQ(state_->ReadSlot(), CGameState::SLOT_NO_FILE);
    EXPECT_STREQ(state_->profiles[4].name.c_str(), "Kept");
    EXPECT_FLOAT_EQ(bar_->m_hintMeter, 40.0f);
}

// An empty name marks an unused slot. WriteSlot reports success for it, so true does not prove
// that a file exists.
TEST_F(GameStateTest, ProfileWithoutNameIsNeverWritten) {
    state_->ReadOptions();
    state_->profiles[0].node = 3;
    EXPECT_TRUE(state_->WriteSlot());
    EXPECT_FALSE(fs::exists(Folder() + "/slot0.mor"));
}

// Saves go to a ".tmp" file first and replace the real one only when complete. Each failed write
// must therefore leave the old bytes in place and no temporary file behind.
TEST_F(GameStateTest, InterruptedWritesLeaveThePreviousFilesWhole) {
    state_->ReadOptions();
    state_->profiles[0].name = "Old";
    state_->SetNode(2);
    state_->options.gamma = 9;
    ASSERT_TRUE(state_->WriteSlot());
    ASSERT_TRUE(state_->WriteOptions());
    const Bytes oldSlot = ReadFile(Folder() + "/slot0.mor");
    const Bytes oldOptions = ReadFile(Folder() + "/options.mor");

    state_->profiles[0].name = "New";
    state_->SetNode(5);
    state_->options.gamma = 1;
    // The limits run from no byte at all up to 243, one short of a whole 244-byte slot file, so
    // each slot write fails.
    for (size_t limit : {0, 1, 15, 100, 243}) {
        SCOPED_TRACE(limit);
        platform::FailFileWritesAfterForTests(limit);
        EXPECT_FALSE(state_->WriteSlot());
        EXPECT_EQ(ReadFile(Folder() + "/slot0.mor"), oldSlot);
        EXPECT_FALSE(fs::exists(Folder() + "/slot0.mor.tmp"));
        // The options take only 16 bytes, so they fit within the limits 100 and 243, and their
        // write is tested for failure only below 16.
        if (limit < kOptionsFileSize) {
            EXPECT_FALSE(state_->WriteOptions());
            EXPECT_EQ(ReadFile(Folder() + "/options.mor"), oldOptions);
            EXPECT_FALSE(fs::exists(Folder() + "/options.mor.tmp"));
        }
    }

    // A fresh object has to read the old values from disk, since state_ already holds the new ones
    // in memory.
    CGameState reader;
    reader.ReadOptions();
    EXPECT_EQ(reader.options.gamma, 9);
    ASSERT_EQ(reader.ReadSlot(), CGameState::SLOT_LOADED);
    EXPECT_STREQ(reader.profiles[0].name.c_str(), "Old");
    EXPECT_EQ(reader.GetNode(), 2);

    // A temporary file left by a crash does not stand in the way of the next save.
    WriteFile(Folder() + "/slot0.mor.tmp", {1, 2, 3});
    // The limit stays in force until it is lifted, and the save below has to succeed.
    platform::FailFileWritesAfterForTests(std::nullopt);
    ASSERT_TRUE(state_->WriteSlot());
    CGameState after;
    ASSERT_EQ(after.ReadSlot(), CGameState::SLOT_LOADED);
    EXPECT_STREQ(after.profiles[0].name.c_str(), "New");
    EXPECT_FALSE(fs::exists(Folder() + "/slot0.mor.tmp"));
}

TEST_F(GameStateTest, WriteFailuresAreReported) {
    // A file where the save folder should be: nothing can be written below it.
    fs::create_directories(root_ + "/data/Brindlow Entertainment");
    // Puts a regular file at the folder's own path, so creating the folder there fails.
    WriteFile(Folder(), {0});
    // Without a name WriteSlot would return true before trying to write anything.
    state_->profiles[0].name = "Ann";
    EXPECT_FALSE(state_->WriteOptions());
    EXPECT_FALSE(state_->WriteSlot());
}

TEST_F(GameStateTest, SavesRecreateAFolderRemovedWhileRunning) {
    state_->ReadOptions();
    // Removes the folder that ReadOptions made; WriteSlot must create it again and not rely on
    // that earlier call.
    fs::remove_all(root_ + "/data");
    state_->profiles[0].name = "Ann";
    EXPECT_TRUE(state_->WriteSlot());
    EXPECT_TRUE(fs::is_regular_file(Folder() + "/slot0.mor"));
}

// MoveSlot moves the record in memory, clears the source and renames the slot file if there is
// one. A target file is never overwritten.
TEST_F(GameStateTest, MoveSlotMovesRecordAndFileWithoutReplacing) {
    state_->ReadOptions();
    // Makes the slot current, because SetNode writes to the current profile, and leaves it current
    // for the WriteSlot calls that follow. The node is slot + 1, so records differ in more than
    // their name.
    auto named = [&](int slot, const char* name) {
        state_->options.profile = static_cast<uint8_t>(slot);
        state_->profiles[slot] = PlayerProfile{};
        state_->profiles[slot].name = name;
        state_->SetNode(static_cast<uint8_t>(slot + 1));
    };

    // No file for slot 3: only the records move.
    named(3, "Carol");
    const Bytes carol = Encoded(state_->profiles[3]);
    EXPECT_TRUE(state_->MoveSlot(3, 1));
    EXPECT_EQ(Encoded(state_->profiles[1]), carol);
    EXPECT_EQ(Encoded(state_->profiles[3]), Bytes(kProfileFileSize, 0));
    EXPECT_FALSE(fs::exists(Folder() + "/slot1.mor"));

    // The file follows the record.
    named(3, "Dave");
    ASSERT_TRUE(state_->WriteSlot());
    EXPECT_TRUE(state_->MoveSlot(3, 2));
    EXPECT_FALSE(fs::exists(Folder() + "/slot3.mor"));
    // MoveSlot is given its slots directly, so the profile number has to be changed by hand before
    // ReadSlot can check the moved file.
    state_->options.profile = 2;
    ASSERT_EQ(state_->ReadSlot(), CGameState::SLOT_LOADED);
    EXPECT_STREQ(state_->profiles[2].name.c_str(), "Dave");

    // An existing target file is another save: it is not replaced and the failure is reported.
    named(4, "Eve");
    ASSERT_TRUE(state_->WriteSlot());
    const Bytes eveFile = ReadFile(Folder() + "/slot4.mor");
    const Bytes daveFile = ReadFile(Folder() + "/slot2.mor");
    // False reports only that the file stayed put. The records have moved by then: slot 2 is Eve
    // in memory while its file still holds Dave.
    EXPECT_FALSE(state_->MoveSlot(4, 2));
    EXPECT_EQ(ReadFile(Folder() + "/slot4.mor"), eveFile);
    EXPECT_EQ(ReadFile(Folder() + "/slot2.mor"), daveFile);
    EXPECT_STREQ(state_->profiles[2].name.c_str(), "Eve");

    // Slots outside 0..4 change nothing; a move onto itself keeps the record.
    const Bytes before = Encoded(state_->profiles[2]);
    // Each pair has one slot outside 0 to 4, as source or as target, on either side of the range.
    const std::pair<int, int> invalid[] = {{-1, 2}, {2, 5}, {5, 0}, {2, -1}};
    for (auto [from, to] : invalid) EXPECT_FALSE(state_->MoveSlot(from, to));
    EXPECT_TRUE(state_->MoveSlot(2, 2));
    EXPECT_EQ(Encoded(state_->profiles[2]), before);
}

// DeleteSlot works on the current profile. Calling it again without a file still succeeds, because
// the wanted result is already there.
TEST_F(GameStateTest, DeleteSlotClearsRecordAndFile) {
    state_->ReadOptions();
    state_->options.profile = 1;
    state_->profiles[1].name = "Bob";
    ASSERT_TRUE(state_->WriteSlot());
    EXPECT_TRUE(state_->DeleteSlot());
    EXPECT_EQ(Encoded(state_->profiles[1]), Bytes(kProfileFileSize, 0));
    EXPECT_FALSE(fs::exists(Folder() + "/slot1.mor"));
    EXPECT_EQ(state_->ReadSlot(), CGameState::SLOT_NO_FILE);
    EXPECT_TRUE(state_->DeleteSlot());  // nothing left to delete
}

// ResetNodeProgress keeps the name, books, node and tutorial flag and clears the rest, last scene
// included. ResetProfile keeps the name alone. Both set the bar's meters to 0; otherwise the next
// save would bring the old values back.
TEST_F(GameStateTest, ResetsKeepWhatTheyPromise) {
    const Bytes sample = SampleSlotFile();
    WriteFile(Folder() + "/slot0.mor", sample);

    ASSERT_EQ(state_->ReadSlot(), CGameState::SLOT_LOADED);
    bar_->m_hintMeter = bar_->m_skipMeter = 30.0f;
    state_->ResetNodeProgress();
    Bytes expected(kProfileFileSize, 0);
    std::copy(sample.begin(), sample.begin() + 16, expected.begin());          // name
    // Copies bytes 100 to 113; the end is exclusive, so the meters at 114 and 115 stay zero.
    std::copy(sample.begin() + 100, sample.begin() + 114, expected.begin() + 100);  // books, node, tutorial
    EXPECT_EQ(Encoded(state_->profiles[0]), expected);
    EXPECT_FLOAT_EQ(bar_->m_hintMeter, 0.0f);
    EXPECT_FLOAT_EQ(bar_->m_skipMeter, 0.0f);

    // The first reset changed only memory, so reading the file again restores the full sample for
    // the second one.
    ASSERT_EQ(state_->ReadSlot(), CGameState::SLOT_LOADED);
    bar_->m_hintMeter = bar_->m_skipMeter = 30.0f;
    state_->ResetProfile();
    expected.assign(kProfileFileSize, 0);
    std::copy(sample.begin(), sample.begin() + 16, expected.begin());
    EXPECT_EQ(Encoded(state_->profiles[0]), expected);
    EXPECT_FLOAT_EQ(bar_->m_skipMeter, 0.0f);
}

// Tags are set as 16-bit numbers but stored in one byte: 300 - 256 = 44, -1 gives 255 and 256
// gives 0.
TEST_F(GameStateTest, TagsKeepTheirLowByte) {
    const std::pair<int16_t, int> cases[] = {{300, 44}, {-1, 255}, {255, 255}, {256, 0}};
    for (auto [value, stored] : cases) {
        state_->SetTagValue(5, value);
        EXPECT_EQ(state_->GetTagValue(5), stored) << value;
    }
}

TEST_F(GameStateTest, OutOfRangeIndicesTouchNothing) {
    uint8_t marker[16];
    std::memset(marker, 0xAB, sizeof marker);
    state_->options.profile = 1;
    // Encodes the options and the five profiles into one block, so a stray write into a
    // neighbouring field or record is noticed as well.
    auto snapshot = [&] {
        Bytes all = OptionsBytes(state_->options);
        for (const PlayerProfile& p : state_->profiles) {
            Bytes b = Encoded(p);
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    };
    const Bytes before = snapshot();
    for (int16_t i : {int16_t(-1), int16_t(-32768), int16_t(32), int16_t(36), int16_t(32767)}) {
        // Index 32 is too high for a tag but valid for an item, so each setter is called only with
        // indices outside its own range.
        if (i < 0 || i >= kTagCount) state_->SetTagValue(i, 9);
        if (i < 0 || i >= kItemCount) state_->SetItemState(i, 2);
    }
    for (int16_t i : {int16_t(-1), int16_t(12), int16_t(112)}) state_->SetBookState(i, 2);
    for (int16_t s : {int16_t(-1), int16_t(4), int16_t(100)}) {
        state_->SetHogList(s, marker);
        state_->SetHogFound(s, marker);
        uint8_t out[16];
        // The filler shows that GetHogList writes sixteen zeros for a bad index; leaving the
        // buffer untouched would fail.
        std::memset(out, 0x55, sizeof out);
        state_->GetHogList(s, out);
        EXPECT_EQ(Bytes(out, out + 16), Bytes(16, 0));
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(state_->GetTagValue(32), 0);
    EXPECT_EQ(state_->GetItemState(-1), 0);
    EXPECT_EQ(state_->GetBookState(12), 0);

    // The last scene stays within its field, and the caller's buffer size is respected.
    state_->SetLastScene("a_scene_name_far_too_long");
    EXPECT_STREQ(state_->profiles[1].lastScene.c_str(), "a_scene_name_fa");
    // Tags follow the last scene in the saved layout; the first one must still be 0 after the long
    // name.
    EXPECT_EQ(state_->profiles[1].tagValues[0], 0);
    // Six bytes hold five characters and the terminator, giving "a_sce".
    char small[6];
    state_->GetLastScene(small);
    EXPECT_STREQ(small, "a_sce");

    // A shorter name leaves none of the longer one behind in the saved field.
    state_->SetLastScene("hall");
    Bytes saved = Encoded(state_->profiles[1]);
    EXPECT_EQ(Bytes(saved.begin() + 16, saved.begin() + 32),
              (Bytes{'h', 'a', 'l', 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// With a profile number above 4, CurrentProfile still returns a record that can be written to, but
// it is none of the five. What is stored through it is not kept: GetNode gives 0 after SetNode(4).
TEST_F(GameStateTest, ProfileNumberOutsideTheSlotsReachesNoRecordOrFile) {
    state_->ReadOptions();
    for (PlayerProfile& p : state_->profiles) p.name = "Someone";
    const Bytes before = Encoded(state_->profiles[0]);
    state_->options.profile = 9;
    state_->SetNode(4);
    state_->CurrentProfile().name = "Ghost";
    EXPECT_EQ(state_->GetNode(), 0);
    // Writing reports failure here, whereas reading answers as for a missing file and deleting
    // succeeds with nothing to do.
    EXPECT_FALSE(state_->WriteSlot());
    EXPECT_EQ(state_->ReadSlot(), CGameState::SLOT_NO_FILE);
    EXPECT_TRUE(state_->DeleteSlot());
    for (const PlayerProfile& p : state_->profiles) EXPECT_EQ(Encoded(p), before);
    // ReadOptions made the folder, so finding it empty proves that no file was created for profile
    // 9.
    EXPECT_TRUE(fs::is_empty(Folder()));
}

}  // namespace
