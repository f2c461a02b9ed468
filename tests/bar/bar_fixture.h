/*
 * Builds a small game for tests of the in-game bar and leaves each test standing in hall_main with
 * a default profile. Archives and options are written before the game starts; the start-up script
 * runs out, then profile slot 0 is filled and chapter 1 loaded. Tests drive the game with scripts,
 * mouse messages and frames, and read results from the bar, the engine's globals or the saved
 * file.
 */
#pragma once
// The real game started headless with a chapter of fourteen items and a book, a bar picture 160
// rows high (so the bar's top is row 608), and a hall whose door takes the key. Frames are a
// quarter second each.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "tests/support/game_harness.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace bar_test {

// A quarter is exact in binary, so seconds summed over frames carry no rounding: 180 frames give
// 45.0 sharp, and meter tests can compare with equality.
inline constexpr uint32_t kFrameMs = 250;
inline constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};
inline constexpr const char* kTitle = "Moorfen Bar";
inline constexpr int kTop = 608;

// The two answers are plain fields, so a test can change them while the scene owns the puzzle.
class StubController : public CPuzzle {
public:
    bool IsCapturingInput() override { return capturing; }
    bool IsSkipBlocked() override { return skipBlocked; }
    bool capturing = false;
    bool skipBlocked = false;
};

class BarTest : public testing::Test {
protected:
    void SetUp() override {
        WriteContent();
        game_.WriteOptions(kTitle, kWindowOptions);
        ASSERT_TRUE(game_.Start());
        for (int i = 0; i < 100 && g_pEventLoop->IsBusy(); ++i) ASSERT_TRUE(Frame());
        // A bar is made here when the start left none. Its constructor has to set g_pInGameBar, as
        // bar_ is read from there either way.
        if (!g_pInGameBar) ownBar_ = std::make_unique<CInGameBar>();
        bar_ = g_pInGameBar;
        ASSERT_NE(bar_, nullptr);
        g_pGameState->options.profile = 0;
        PlayerProfile& profile = g_pGameState->profiles[0];
        profile = PlayerProfile{};
        profile.name = "Ann";
        profile.node = 1;
        LoadNode(1);
        // Frames already run may have charged the meters; tests count from zero.
        bar_->m_hintMeter = bar_->m_skipMeter = 0.0f;
        bar_->ShowTab(BAR_TAB_ITEMS);
        EnterScene("hall_main");
    }

    // The queue is emptied while the bar still exists. The reset does nothing when the game
    // supplied its own bar.
    void TearDown() override {
        g_pEventLoop->Clear();
        ownBar_.reset();
    }

    bool Frame(uint32_t ms = kFrameMs) { return game_.Frame(ms); }

    // ChangeScene needs frames to finish, so this waits up to 20 (5 seconds) for a single scene
    // that has faded in. What the scene queued on entry is then dropped, and one more frame lets
    // the bar meet it. Call SetKind again afterwards, as the new scene has its own controller.
    void EnterScene(const char* name) {
        ASSERT_TRUE(g_pSceneManager->ChangeScene(name, ""));
        for (int i = 0; i < 20 && (g_pSceneManager->GetSceneCount() != 1 || !g_pCurrentScene ||
                                   g_pCurrentScene->m_fadingIn);
             ++i)
            Frame();
        ASSERT_NE(g_pCurrentScene, nullptr);
        g_pEventLoop->Clear();
        g_pEventLoop->SetThisObject(nullptr);
        g_pInterface->StartFade(SCREEN_FADE_IDLE, nullptr, 1000.0f);
        Frame();
    }

    StubController* SetKind(int16_t kind) {
        auto controller = std::make_unique<StubController>();
        controller->m_kind = kind;
        // Taken before the move empties the unique_ptr; it stays good until the scene or its
        // controller is replaced.
        StubController* raw = controller.get();
        g_pCurrentScene->m_controller = std::move(controller);
        return raw;
    }

    // Gives the frames the script needed, or a negative number when the engine was not idle within
    // the limit.
    int Run(const char* script, int limit = 40) {
        g_pEventLoop->RunScript(script, nullptr);
        return FramesUntilIdle(limit);
    }
    int FramesUntilIdle(int limit = 40) { return game_.FramesUntilIdle(limit, kFrameMs); }

    void Click(float x, float y) {
        game_.MoveMouse(x, y);
        game_.Send(platform::WM_LBUTTONDOWN);
    }
    // The centre of slot k of the page.
    void ClickSlot(int k) { Click(float(168 + 69 * k + 32), float(kTop + 61 + 32)); }

    InventoryItem* Item(const char* name) { return FindInventoryItem(name); }
    // Sets the record alone: no animation, no tab switch, and the profile's itemStates stay as
    // they were.
    void Carry(const char* name) { Item(name)->state = ITEM_CARRIED; }

    // Reads slot 0 back from disk, which proves a save and not just a change in memory. A missing
    // file or one of the wrong size gives a default profile.
    PlayerProfile SavedProfile() {
        PlayerProfile saved;
        std::string bytes;
        if (platform::ReadWholeFile(g_pGameState->SlotPath(0), &bytes) &&
            bytes.size() == kProfileFileSize)
            DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &saved);
        return saved;
    }

    testing_support::GameHarness game_;
    std::unique_ptr<CInGameBar> ownBar_;
    CInGameBar* bar_ = nullptr;

private:
    void WriteContent() {
        using content::ChapterTableWriter;
        ChapterTableWriter node;
        node.Section("tags").Tag("s").Tag("tut_hint").Tag("tut_skip").Section("inventory");
        // Rows count up in the order written: key is 0, map 1, and extra0 to extra11 are 2 to 13.
        node.Item("key", "Rusty key").Item("map", "Old map");
        for (int i = 0; i < 12; ++i) node.Item("extra" + std::to_string(i), "Extra");
        std::string books =
            ChapterTableWriter().Section("inventory").Item("book_diary", "Diary").Text();
        std::string interfaceTexts = "key\ttext\tcorrection\r\ntitle\t" + std::string(kTitle) +
                                     "\r\npause1\tPaused\r\npause2\tClick to continue\r\n";
        content::ArchiveBuilder text;
        text.Add("text\\interface.txt", interfaceTexts);
        text.Add(content::NodeTablePath(1), node.Text());
        text.Add(content::BOOKS_TABLE_PATH, books);
        game_.WriteArchive("text", text);

        content::ArchiveBuilder interface;
        interface.Add(kBarPicture,
                      content::EncodePng(content::SolidPicture(1024, 160, 0xFF202020), true));
        game_.WriteArchive("interface", interface);

        using content::ObjectRecord;
        auto sprite = [](const char* picture, float x, float y, float z) {
            ObjectRecord record;
            record.name = std::string("scenes\\hall\\") + picture;
            record.x = x;
            record.y = y;
            record.z = z;
            // The hit rectangle is 100 by 100 even for the large background, so (900, 100) lies on
            // no object, while (150, 250) is the middle of the door.
            record.left = int32_t(x);
            record.top = int32_t(y);
            record.right = int32_t(x) + 100;
            record.bottom = int32_t(y) + 100;
            return record;
        };
        ObjectRecord door = sprite("door.png", 100, 200, 0);
        door.events = {{"using key", "use key, tag s 1"}};
        content::SceneWriter hall;
        // The empty condition lets the skip apply at any time in the hall; the close-up has no
        // skip entry, so the skip meter rests there.
        hall.SceneName("scenes\\hall\\hall_main.mor")
            .Skips({{"", "tag s 9"}})
            .Sprite(sprite("hall_back.png", 0, 0, -5000))
            .Sprite(door)
            .Sprite(sprite("lamp.png", 300, 200, 0))
            .Done();
        content::SceneWriter closeup;
        closeup.SceneName("scenes\\hall\\hall_closeup.mor")
            .Sprite(sprite("closeup_back.png", 0, 0, -5000))
            .Done();
        content::ArchiveBuilder scenes;
        scenes.Add(content::ScenePath("hall_main"), hall.Bytes());
        scenes.Add(content::ScenePath("hall_closeup"), closeup.Bytes());
        const content::Picture solid = content::SolidPicture(100, 100, 0xFF808080);
        scenes.Add("scenes\\hall\\door.png", content::EncodePng(solid, true));
        scenes.Add("scenes\\hall\\lamp.png", content::EncodePng(solid, true));
        const content::Picture back = content::SolidPicture(1024, 768, 0xFF000000);
        scenes.Add("scenes\\hall\\hall_back.png", content::EncodePng(back, false));
        scenes.Add("scenes\\hall\\closeup_back.png", content::EncodePng(back, false));
        game_.WriteArchive("scenes", scenes);
    }
};

}  // namespace bar_test
