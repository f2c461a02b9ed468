// The demo's study, played as a player does: the tutorial prompt of the first visit, the
// warden's voiced dialog, the window's caption and the shelves' pool of lines.

#include <string>
#include <vector>

#include "engine/game/tutorial.h"
#include "engine/scene/dialogue.h"
#include "shell/sound.h"
#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

constexpr int kRate = 48000;

class DemoStudy : public DemoGame {
protected:
    // The sound mixes into a loopback device, advanced with each frame, so voices take their
    // time on the game's clock.
    void UseLoopbackSound() {
        delete g_pSoundManager;
        new CSoundManager();
        ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate));
    }
    void Frame() {
        std::vector<float> samples(2 * kRate * 16 / 1000);
        g_pSoundManager->RenderLoopback(samples.data(), int(samples.size() / 2));
        game.Frame(16);
    }
    // Frames until the condition holds; false after the limit.
    template <class Condition>
    bool FramesUntil(Condition condition, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    void Press(int x, int y) {
        game.MoveMouse(float(x), float(y));
        game.Send(platform::WM_LBUTTONDOWN);
        game.Send(platform::WM_LBUTTONUP);
    }
    Rgb PixelNow(int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
        return pixels.empty() ? Rgb{-1, -1, -1} : ToRgb(pixels[0]);
    }
    static bool Voice(const char* name) {
        for (int i = 0; i < g_pSoundManager->GetSoundCount(); ++i)
            if (std::string(g_pSoundManager->GetSound(i)->GetName()) == name) return true;
        return false;
    }
    static std::string Line() {
        return g_pDialogue && g_pDialogue->ShowsLine() ? g_pDialogue->CurrentLine()->text : "";
    }
};

TEST_F(DemoStudy, ThePromptTheDialogTheCaptionAndThePoolPlayInTheStudy) {
    ASSERT_TRUE(EnterChapter());
    UseLoopbackSound();
    game.MoveMouse(200, 100);

    // The first visit shows the prompt, its arrow pointing right at the warden.
    Press(95, 340);
    ASSERT_TRUE(FramesUntil([] { return g_pTutorial->IsShown() && g_pTutorial->Opacity() >= 255; }));
    EXPECT_TRUE(StrStrNoCase(SceneName().c_str(), "node1_warden")) << SceneName();
    EXPECT_EQ(g_pTutorial->Page()->text, "The warden keeps the keys of Moorfen. Click him to talk.");
    EXPECT_LT(Distance(PixelNow(720, 378), Rgb{0xf0, 0xc0, 0x60}), 30) << "the arrow";
    Press(500, 360);  // inside the box: the next page
    Frame();
    EXPECT_EQ(g_pTutorial->PageIndex(), 1);
    Press(650, 100);  // outside the box on the last page: it fades out
    ASSERT_TRUE(SettleIn("node1_warden"));
    EXPECT_FALSE(g_pTutorial->IsShown());
    EXPECT_EQ(GetNodeTag("study_seen"), 1);

    // The warden's dialog: claire on the left, the warden on the right, each line voiced and
    // moving on when its voice ends.
    const Rgb before = PixelNow(890, 471);
    Press(860, 400);
    std::vector<std::string> lines;
    bool claireLeft = false, wardenRight = false;
    ASSERT_TRUE(FramesUntil([&] {
        const std::string line = Line();
        if (!line.empty() && (lines.empty() || lines.back() != line)) lines.push_back(line);
        if (g_pDialogue->CurrentFade() == DIALOGUE_SHOWN) {
            if (line.rfind("Good evening", 0) == 0 && Voice("sounds\\VO\\study_talk_01.ogg"))
                claireLeft = Distance(PixelNow(58, 471), Rgb{0xe0, 0xb8, 0x98}) < 40;
            if (line.rfind("Few climb", 0) == 0 && Voice("sounds\\VO\\study_talk_02.ogg"))
                wardenRight = Distance(PixelNow(890, 471), Rgb{0xc8, 0xa0, 0x80}) < 40 &&
                              Distance(PixelNow(890, 471), before) > 40;
        }
        return Settled();
    }));
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_TRUE(claireLeft) << "claire's portrait on the left";
    EXPECT_TRUE(wardenRight) << "the warden's portrait on the right";

    // The window's one line is a caption at the top, with the caption sound and its voice.
    Press(220, 240);
    ASSERT_TRUE(FramesUntil([] { return Line() == "Fog lies thick over the marsh tonight."; }));
    EXPECT_FALSE(g_pDialogue->ShowsDialog());
    EXPECT_TRUE(Voice("sounds\\text.ogg"));
    EXPECT_TRUE(Voice("sounds\\VO\\study_window_01.ogg"));
    ASSERT_TRUE(FramesUntil([this] { return Settled(); }));

    // The shelves answer with one line of the "gen_nothing" pool.
    Press(510, 350);
    ASSERT_TRUE(FramesUntil([] { return !Line().empty(); }));
    const std::string pick = Line();
    EXPECT_TRUE(pick == "Nothing stands out here." || pick == "Just dust and shadows." ||
                pick == "Nothing worth taking.")
        << pick;
    ASSERT_TRUE(FramesUntil([this] { return Settled(); }));

    // The way back; a second visit shows no prompt.
    Press(512, 600);
    ASSERT_TRUE(SettleIn("node1_hall"));
    Press(95, 340);
    ASSERT_TRUE(SettleIn("node1_warden"));
    EXPECT_FALSE(g_pTutorial->IsShown());
}

}  // namespace
}  // namespace demo_test
