// The options dialog: volumes dragged to exact positions and passed to the sound service, the
// mouse held while dragging, the full-screen and game-cursor boxes, and the options file.

#include "controllers/menus/ui_options.h"
#include "platform/device_testing.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "shell/win_main.h"
#include "tests/menus/menu_fixture.h"

namespace menus_test {
namespace {

// The boxes and tracks once the pop-up is centred.
constexpr int kLeft = kPopupLeft, kTop = kTallPopupTop;
constexpr int kSoundLeft = kLeft + kSoundTrack.left;
constexpr int kSoundY = kTop + kSoundTrack.top + 10;
// The music track lies 80 pixels below the sound track and starts at the same x, so the tests use
// kSoundLeft for both knobs.
constexpr int kMusicY = kSoundY + 80;
// A point 10 pixels into the box each way. The cursor box is clicked with the same kBoxY, which
// holds as long as both boxes have the same top.
constexpr int kFullScreenX = kLeft + kFullScreenBox.left + 10, kBoxY = kTop + kFullScreenBox.top + 10;
constexpr int kCursorX = kLeft + kCursorBox.left + 10;

class OptionsTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        // With a player in slot 0 the menu opens no dialog of its own, so the options button can
        // be reached.
        PutSlot(0, SlotBytes("Ann"));
    }
    // FailResetsForTests sets state in the platform layer, outside the fixture, so it is cleared
    // here or it could reach into the next test.
    void TearDown() override { platform::ResetDeviceTestHooks(); }
    // Returns void because ASSERT_TRUE leaves the function on failure. Slots, options bytes,
    // scenes and desktop size have to be set up before this call, which starts the game.
    void Open() {
        ASSERT_TRUE(StartInMenu());
        Click(50, 210);  // the menu's options button
        ASSERT_TRUE(SettleIn("ui_options"));
    }
    // Looked up afresh at each use, since the dialog goes when its scene closes; null when another
    // scene is on top.
    static CUiOptions* Dialog() {
        return g_pCurrentScene ? dynamic_cast<CUiOptions*>(g_pCurrentScene->m_controller.get()) : nullptr;
    }
    // Leaves the button down, so a drag goes on until Release or until the dialog closes.
    void Press(int x, int y) {
        game.MoveMouse(float(x), float(y));
        game.Send(platform::WM_LBUTTONDOWN);
    }
    void Release() { game.Send(platform::WM_LBUTTONUP); }
    // Encodes the live options in the file's 16-byte form, so memory and disk can be compared byte
    // for byte. Byte 2 is the sound position and byte 3 the full-screen flag.
    static std::vector<uint8_t> OptionsNow() {
        uint8_t bytes[16];
        EncodeOptions(g_pGameState->options, bytes);
        return {bytes, bytes + 16};
    }
    // Empty when there is no readable file, so check that before indexing.
    std::vector<uint8_t> OptionsOnDisk() {
        uint8_t bytes[16];
        if (!game.ReadOptions(kTitle, bytes)) return {};
        return {bytes, bytes + 16};
    }
};

struct Snap {
    int offset;  // from the track's left
    int position;
};
// Steps of 30: each position holds from 15 pixels before it to 15 after.
constexpr Snap kSnaps[] = {{-10, 0}, {15, 0}, {16, 1}, {44, 1}, {45, 1}, {46, 2}, {150, 5},
                           {284, 9}, {285, 9}, {286, 10}, {299, 10}, {400, 10}, {0, 0}};

TEST_F(OptionsTest, DraggingTheSoundKnobSnapsAndSetsTheSoundChannels) {
    Open();
    Press(kSoundLeft + 100, kSoundY);
    EXPECT_TRUE(platform::IsMouseCaptured());
    EXPECT_EQ(Dialog()->m_drag, DRAG_SOUND);
    // Position 3 sits at 90 and holds from 76 to 105, so a press at 100 lands on it without any
    // mouse movement.
    EXPECT_EQ(g_pGameState->options.sound, 3) << "the knob goes where the press is";
    // Offsets beyond either end clamp to 0 and 10, and the closing {0, 0} brings the knob back
    // down from the far end.
    for (const Snap& snap : kSnaps) {
        // The pointer is 30 pixels lower than at the press: once a drag has begun, only x counts.
        game.MoveMouse(float(kSoundLeft + snap.offset), float(kSoundY + 30));
        game.Frame(20);
        EXPECT_EQ(g_pGameState->options.sound, snap.position) << snap.offset;
        // One option drives two channels, effects and movies, at a tenth of full volume per
        // position.
        EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_EFFECTS), snap.position / 10.0f);
        EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_MOVIE), snap.position / 10.0f);
    }
    EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_MUSIC), 0.7f) << "music is its own";
    game.MoveMouse(float(kSoundLeft + 150), float(kSoundY));
    game.Frame(20);
    // No sample while the button is held, even after a frame at the new position; the release
    // starts it.
    EXPECT_EQ(g_pSoundManager->FindSound("sounds\\tutorial.ogg"), nullptr);
    Release();
    EXPECT_FALSE(platform::IsMouseCaptured());
    EXPECT_EQ(Dialog()->m_drag, DRAG_NONE);
    EXPECT_EQ(g_pGameState->options.sound, 5);
    const CSound* sample = g_pSoundManager->FindSound("sounds\\tutorial.ogg");
    ASSERT_NE(sample, nullptr) << "the sample plays at the new volume";
    EXPECT_EQ(sample->GetChannel(), SOUND_EFFECTS);
    // The knob stays at position 5: its 10-pixel picture centred on 150.
    game.Frame(20);
    // A 10-pixel knob centred on 150 covers columns 145 to 154, so 155 is the first one outside
    // it.
    EXPECT_EQ(PixelAt(kSoundLeft + 145, kSoundY), kKnobColour);
    EXPECT_EQ(PixelAt(kSoundLeft + 154, kSoundY), kKnobColour);
    EXPECT_NE(PixelAt(kSoundLeft + 155, kSoundY), kKnobColour);
    EXPECT_EQ(PixelAt(kSoundLeft + 30 * 7, kMusicY), kKnobColour) << "music at 7";
    // The release changes memory only. The file is either absent or still holds the old 7, because
    // saving waits until the dialog closes.
    EXPECT_TRUE(OptionsOnDisk().empty() || OptionsOnDisk()[2] == 7) << "not saved yet";
}

TEST_F(OptionsTest, DraggingTheMusicKnobSetsOnlyTheMusicChannel) {
    Open();
    Press(kSoundLeft + 10, kMusicY);
    EXPECT_EQ(Dialog()->m_drag, DRAG_MUSIC);
    for (const Snap& snap : kSnaps) {
        game.MoveMouse(float(kSoundLeft + snap.offset), float(kMusicY));
        game.Frame(20);
        EXPECT_EQ(g_pGameState->options.music, snap.position) << snap.offset;
        EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_MUSIC), snap.position / 10.0f);
    }
    EXPECT_EQ(g_pGameState->options.sound, 7);
    EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_EFFECTS), 0.7f);
    // 250 is nearest to 240, the place of position 8, which holds from 226 to 255.
    game.MoveMouse(float(kSoundLeft + 250), float(kMusicY));
    game.Frame(20);
    // Released outside the window: the capture still brings the release.
    game.MoveMouse(-40.0f, float(kMusicY));
    Release();
    // No frame runs between the move to -40 and the release, so the position set by the last frame
    // stands instead of dropping to 0.
    EXPECT_EQ(g_pGameState->options.music, 8);
    EXPECT_EQ(g_pSoundManager->FindSound("sounds\\tutorial.ogg"), nullptr) << "no sample for music";
    EXPECT_FALSE(platform::IsMouseCaptured());
}

TEST_F(OptionsTest, LeavingWithDoneEscapeOrEnterSavesTheOptions) {
    for (const char* way : {"done", "escape", "enter"}) {
        SCOPED_TRACE(way);
        // Open starts the game anew each round, so the one left by the round before has to be
        // stopped first.
        game.Stop();
        Open();
        Press(kSoundLeft + 60, kSoundY);
        Release();
        ASSERT_EQ(g_pGameState->options.sound, 2);
        if (way[0] == 'd') Click(kLeft + 200, kTop + 280);
        else Key(way[0] == 'e' && way[1] == 's' ? 27 : 13);
        ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
        EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
        EXPECT_EQ(OptionsOnDisk(), OptionsNow());
        EXPECT_EQ(OptionsOnDisk()[2], 2);
        // Puts 7 back on disk, so the next round finds a 2 there only if its own way of closing
        // saved it.
        g_pGameState->options.sound = 7;
        g_pGameState->WriteOptions();
    }
}

TEST_F(OptionsTest, ClosingDuringADragLetsTheMouseGo) {
    Open();
    Press(kSoundLeft + 10, kSoundY);
    ASSERT_TRUE(platform::IsMouseCaptured());
    // Both keys arrive before a frame runs, while the close is still queued. The second must not
    // queue another close, which would act on the menu underneath.
    Key(27);
    Key(13);
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    game.Frame(50);
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
    EXPECT_FALSE(platform::IsMouseCaptured());
    Release();  // reaches the menu, which has no drag
    game.Frame(50);
}

TEST_F(OptionsTest, TheCursorBoxSwitchesTheGamesCursor) {
    Open();
    game.Frame(20);
    // Taking off the 10 gives the box's corner; the sample point is then 8 pixels right of it and
    // 2 below, inside the tick.
    EXPECT_EQ(PixelAt(kCursorX - 10 + 3 + 5, kBoxY - 10 - 3 + 5), kTickColour) << "game cursor on";
    EXPECT_NE(PixelAt(kFullScreenX - 10 + 3 + 5, kBoxY - 10 - 3 + 5), kTickColour) << "windowed";
    Click(kCursorX, kBoxY);
    EXPECT_EQ(g_pGameState->options.gameCursor, 0);
    EXPECT_EQ(Dialog()->m_drag, DRAG_NONE);
    game.Frame(20);
    // The system cursor and the game's own are exclusive: switching one off brings the other back.
    EXPECT_TRUE(platform::IsSystemCursorShown());
    EXPECT_NE(PixelAt(kCursorX - 10 + 3 + 5, kBoxY - 10 - 3 + 5), kTickColour);
    Click(kCursorX, kBoxY);
    game.Frame(20);
    EXPECT_EQ(g_pGameState->options.gameCursor, 1);
    EXPECT_FALSE(platform::IsSystemCursorShown());
}

TEST_F(OptionsTest, TheFullScreenBoxSwitchesTheDisplayBothWays) {
    Open();
    Click(kFullScreenX, kBoxY);
    EXPECT_EQ(g_pGameState->options.fullScreen, 1);
    EXPECT_TRUE(platform::IsFullScreenWindow(g_hWnd));
    EXPECT_FALSE(g_d3dpp.Windowed);
    game.Frame(20);
    EXPECT_EQ(PixelAt(kFullScreenX - 10 + 3 + 5, kBoxY - 10 - 3 + 5), kTickColour);
    // The dialog outlives the device reset that the switch needs, and stays the current scene.
    EXPECT_EQ(SceneName(), "ui_options");
    Click(kFullScreenX, kBoxY);
    EXPECT_EQ(g_pGameState->options.fullScreen, 0);
    EXPECT_FALSE(platform::IsFullScreenWindow(g_hWnd));
    EXPECT_TRUE(g_d3dpp.Windowed);
    // A switch that works queues nothing, unlike a refused one, which opens a notice.
    EXPECT_TRUE(game.QueuedCommands().empty());
}

TEST_F(OptionsTest, FullScreenStaysOnADesktopTooSmallForAWindow) {
    (*options)[3] = 1;
    // The game's picture is itself 1024 by 768, so a window with a frame around it cannot fit on
    // this desktop.
    game.SetDesktop(1024, 768);
    Open();
    Click(kFullScreenX, kBoxY);
    EXPECT_EQ(g_pGameState->options.fullScreen, 1);
    EXPECT_TRUE(platform::IsFullScreenWindow(g_hWnd));
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menu_main", "ui_options", "ui_ok resolution1"}));
}

TEST_F(OptionsTest, AFailedSwitchKeepsTheWindowAndSaysSo) {
    Open();
    // One reset fails, which is the one that would enter full screen.
    platform::FailResetsForTests(1);
    Click(kFullScreenX, kBoxY);
    EXPECT_EQ(g_pGameState->options.fullScreen, 0);
    EXPECT_FALSE(platform::IsFullScreenWindow(g_hWnd));
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menu_main", "ui_options", "ui_ok resolution1"}));
    // The first Enter closes the notice, the second the options dialog, and that second close
    // writes the file.
    Key(13);
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    Key(13);
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    EXPECT_EQ(OptionsOnDisk()[3], 0) << "the mode that works is saved";
}

// When present is false the scene has no tracks at all, and the rectangle just says where to
// press.
struct TrackCase {
    const char* name;
    bool present;
    platform::RECT track;
};
// GoogleTest finds this by its name and prints the case's name in failures instead of raw bytes.
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class BadTrackTest : public OptionsTest, public testing::WithParamInterface<TrackCase> {};

TEST_P(BadTrackTest, NoDragStartsAndNothingDividesByZero) {
    const TrackCase& c = GetParam();
    content::SceneWriter scene = OptionsScene(c.track);
    if (!c.present) {
        scene = content::SceneWriter();
        scene.SceneName(content::ScenePath("ui_options")).Controller("ui_options").ShowInterface(0)
            .Sprite(SpriteAt("scenes\\ui\\art\\settings_back.png", 0, 0, -5000));
    }
    PutScene("ui_options", scene);
    Open();
    // The step is a tenth of the track's width in whole pixels: 300 gives 30, but the narrow
    // track's 9 gives 0. A step of 0 also stands for a missing track, and no drag may start with
    // it.
    EXPECT_EQ(Dialog()->m_step, 0);
    // Two pixels in is still inside the narrow track, so there the press does hit something and
    // must be refused for its step.
    Press(kLeft + c.track.left + 2, kTop + c.track.top + 5);
    game.Frame(20);
    Release();
    game.Frame(20);
    EXPECT_EQ(Dialog()->m_drag, DRAG_NONE);
    EXPECT_FALSE(platform::IsMouseCaptured());
    EXPECT_EQ(g_pGameState->options.sound, 7);
    EXPECT_EQ(g_pGameState->options.music, 7);
}

INSTANTIATE_TEST_SUITE_P(Tracks, BadTrackTest,
                         testing::Values(TrackCase{"Missing", false, {50, 100, 350, 120}},
                                         TrackCase{"Narrow", true, {50, 100, 59, 120}},
                                         TrackCase{"Empty", true, {50, 100, 50, 120}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menus_test
