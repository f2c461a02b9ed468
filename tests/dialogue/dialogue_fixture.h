#pragma once
// The real game started headless on a chapter of our own with conversations, a pool, tutorial
// pages and subtitle tables; portraits, the dialog bar and the tutorial pictures in colours of
// their own, so a pixel names what was drawn there; voice-over tones of known lengths. The
// sound service mixes into a loopback device that each frame advances by the frame's time, so
// voices end as they would on a sound card. Frames are an eighth of a second.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/game/tutorial.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "shell/d3d.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "tests/support/game_harness.h"

namespace dialogue_test {

using Lines = std::vector<std::string>;

inline constexpr int kRate = 48000;
inline constexpr uint32_t kFrameMs = 125;
inline constexpr float kFrameSeconds = 0.125f;
inline constexpr const char* kTitle = "Moorfen Dialogue";

// Colours of the pictures; the room behind everything is grey.
inline constexpr uint32_t kRoom = 0xFF808080;
inline constexpr uint32_t kClaire = 0xFFC02020;
inline constexpr uint32_t kWarden = 0xFF2040C0;
inline constexpr uint32_t kBar = 0xFF306030;
inline constexpr uint32_t kSkipGlow = 0xFFF0F000;
inline constexpr uint32_t kBox = 0xFF603090;
inline constexpr uint32_t kArrow = 0xFFF08000;

// Picture sizes: the dialog bar lies at (112, 474)-(912, 634), the default tutorial box at
// (312, 434)-(712, 594).
inline constexpr int kBarWidth = 800, kBarHeight = 160;
inline constexpr int kBoxWidth = 400, kBoxHeight = 160;
inline constexpr int kArrowWidth = 40, kArrowHeight = 30;
inline constexpr int kPortraitWidth = 120, kPortraitHeight = 150;
// Where a pixel shows the left and the right portrait, above the dialog bar.
inline constexpr int kLeftProbeX = 40, kRightProbeX = 860, kPortraitProbeY = 440;

// The room's hot spot, whose script tags "spot_hit".
inline constexpr platform::RECT kSpot{600, 100, 700, 200};

// "left,top-right,bottom".
inline std::string RectText(const platform::RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

class DialogueTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: the sound advances by the frame's time, then the game runs the frame.
    bool Frame();
    void Frames(int count);
    // Frames until the script engine is idle: their count, or -1 while still busy at the limit.
    int FramesUntilIdle(int limit = 200);
    void Run(const char* script) { g_pEventLoop->RunScript(script, nullptr); }
    // A player's click: the mouse moves there, the button goes down and up.
    void Click(int x, int y);
    void MoveMouse(int x, int y);

    // The pixel of the last frame drawn.
    uint32_t Pixel(int x, int y) const;
    // What a pixel shows: "claire", "warden", "bar", "skip glow", "box", "arrow", "room" or
    // "mixed".
    std::string PixelName(int x, int y) const;
    // The names of the sounds of channel 0 now live.
    Lines VoiceSounds() const;
    // The conversation player's texts drawn in the last frame, as "text @alpha".
    Lines DialogueTexts() const;
    // The tutorial's texts drawn in the last frame, likewise.
    Lines TutorialTexts() const;
    // The chapter's rows again, as a chapter load leaves them.
    void ReloadChapter();
    // Channel-0 volume: the options' sound value.
    void SetSoundOption(uint8_t value) { g_pGameState->options.sound = value; }
    // The probe controller's presses since the test began, as "x,y".
    Lines ScenePresses() const;

    testing_support::GameHarness game_;

private:
    void WriteContent();
};

}  // namespace dialogue_test
