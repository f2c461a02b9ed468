/*
 * Runs scripts with the "tutorial" command through the game loop and checks the prompt that
 * follows: its page text, opacity and box, its arrow, its skip field, and what a click does to it.
 * A test queues a script with Run, advances it with Frame or Frames and clicks in between, so the
 * effect of a click is looked for in the frames after it. In these frames the opacity moves by a
 * little under 94 at a time, so four frames bring a new prompt to full opacity and three take it
 * away. The prompt, the event loop and the game state are globals, so what one script leaves there
 * is seen by the next script of the same test.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "platform/device_testing.h"
#include "platform/system.h"
#include "shell/app_loop.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

// Turns the prompt's state into short strings, so that a run of frames can be compared as one
// list.
class Tutorials : public DialogueTest {
protected:
    // What the prompt shows after a frame: its page's text and opacity and the box's place, or
    // "closed".
    std::string Shown() {
        // A closed prompt is answered first because the page pointer is dereferenced below.
        if (!g_pTutorial->IsShown()) return "closed";
        const TutorialEntry& page = *g_pTutorial->Page();
        // The cast drops the fraction, so equal steps can read unevenly: 93, then 187.
        return page.text + " @" + std::to_string(int(g_pTutorial->Opacity())) + " at " +
               std::to_string(page.boxX) + "," + std::to_string(page.boxY);
    }
    // Samples after each frame, so the first entry is the state one frame after the caller's last
    // action.
    Lines Steps(int frames) {
        Lines shown;
        for (int i = 0; i < frames; ++i) {
            Frame();
            shown.push_back(Shown());
        }
        return shown;
    }
    // A click on the room outside the box and outside the hot spot.
    void ClickRoom() { Click(900, 60); }
    // Reads the profile back from slot 0 on disk, not from the game state, so it shows that a save
    // took place. 0xFF stands for a file that is absent, of the wrong size or undecodable, and
    // cannot be mistaken for the 0 or 1 of the switch.
    static uint8_t SavedTutorialOff() {
        std::string bytes;
        PlayerProfile saved;
        // The order matters: DecodeProfile gets a pointer without a length, so the size has to be
        // checked before it is called.
        if (!platform::ReadWholeFile(g_pGameState->SlotPath(0), &bytes) ||
            bytes.size() != kProfileFileSize ||
            !DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &saved))
            return 0xFF;
        return saved.tutorialOff;
    }
};

TEST_F(Tutorials, PagesTurnOneClickEachAndTheLastFadesOutAndCompletes) {
    Run("tutorial inv");
    // The fade starts from 0 and the first frame already shows the page, with the sound starting
    // in the same frame.
    EXPECT_EQ(Steps(1), (Lines{"Click an item to pick it up. @0 at 312,434"}));
    EXPECT_EQ(VoiceSounds(), (Lines{"sounds\\tutorial.ogg"}));
    // The third step would pass 255 and is held there.
    EXPECT_EQ(Steps(3), (Lines{"Click an item to pick it up. @93 at 312,434",
                               "Click an item to pick it up. @187 at 312,434",
                               "Click an item to pick it up. @255 at 312,434"}));
    EXPECT_EQ(TutorialTexts(), (Lines{"Click an item to pick it up. @255"}));
    const TextEntry& text = *g_pTutorial->m_textList.Entries()[0];
    EXPECT_EQ(text.font, 3);
    EXPECT_EQ(text.format, 0u);
    EXPECT_EQ(text.colour, 0xCEFFFFFFu);
    // The text starts 40 to the right of and 30 below the box's corner at (312, 434) and is 320 by
    // 100. The same offsets give 140,230 for the second page, whose box is at (100, 200).
    EXPECT_EQ(RectText(text.rect), "352,464-672,564");
    // One pixel inside the box's left edge, then one pixel outside it.
    EXPECT_EQ(PixelName(313, 435), "box");
    EXPECT_EQ(PixelName(311, 435), "room");

    Frames(8);  // the tutorial sound ends; no page plays it again
    ClickRoom();
    // A page that is turned to appears at full opacity at once; only the first one fades in.
    EXPECT_EQ(Steps(1), (Lines{"Then click where to use it. @255 at 100,200"}));
    EXPECT_EQ(RectText(g_pTutorial->TextRect()), "140,230-460,330");
    EXPECT_EQ(RectText(g_pTutorial->SkipRect()), "337,305-419,325");
    ClickRoom();
    EXPECT_EQ(Steps(1), (Lines{"That is all. @255 at 312,434"}));
    ClickRoom();
    // The last click only starts the fade. The command stays current until the prompt is gone,
    // which holds back the rest of its script.
    EXPECT_TRUE(g_pEventLoop->IsCurrent("tutorial", nullptr));
    EXPECT_EQ(Steps(4), (Lines{"That is all. @161 at 312,434", "That is all. @67 at 312,434",
                               "closed", "closed"}));
    EXPECT_TRUE(VoiceSounds().empty());
    EXPECT_FALSE(g_pEventLoop->IsBusy()) << "\"tutorial\" completed the command";
    // Reading to the end leaves later tutorials on, unlike the skip field.
    EXPECT_EQ(g_pGameState->GetTutorialOff(), 0);
}

// Each place is the top left corner of the unscaled arrow. "Right." starts at the box's right
// edge, 200 + 400 = 600; "Left." ends at its left edge, 200 - 40 = 160; "Down." starts at its
// bottom edge, 300 + 160 = 460. "Up." is centred on the top edge, 300 - 15 = 285, and so overlaps
// the box by half its height.
TEST_F(Tutorials, TheArrowSitsOnItsSideOfTheBoxAndPulses) {
    // The box of 400 x 160 at (200, 300), the arrow pictures 40 x 30.
    const std::pair<const char*, const char*> places[] = {
        {"Up.", "380,285"},        {"Up and right.", "567,308"}, {"Right.", "600,363"},
        {"Down and right.", "567,416"}, {"Down.", "380,460"}, {"Down and left.", "193,416"},
        {"Left.", "160,363"},      {"Up and left.", "193,308"},
    };
    Run("tutorial arrows");
    Frames(4);
    // The rows follow the order of the pages, so one click and one frame lead from a row to the
    // next.
    for (const auto& [text, place] : places) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(g_pTutorial->IsShown());
        EXPECT_EQ(g_pTutorial->Page()->text, text);
        float x = 0, y = 0;
        ASSERT_TRUE(g_pTutorial->ArrowPlace(&x, &y));
        EXPECT_EQ(std::to_string(int(x)) + "," + std::to_string(int(y)), place);
        // Half of 40 x 30 further on is the arrow's centre.
        EXPECT_EQ(PixelName(int(x) + 20, int(y) + 15), "arrow");
        ClickRoom();
        Frame();
    }
    // The arrow grows with the cursor's pulse, about its centre (400, 300).
    Run("tutorial arrows");
    Frames(4);
    // With direction 0 the pulse keeps its value through the frame; the ASSERT below makes sure of
    // it, since the pixels depend on this exact scale.
    g_pInterface->m_cursorPulse = 1.25f;
    g_pInterface->m_pulseDirection = 0;
    Frame();
    ASSERT_EQ(g_pInterface->m_cursorPulse, 1.25f);
    // At 1.25 the width of 40 becomes 50, so the arrow spans 375 to 425: 377 and 422 lie inside,
    // 372 and 428 outside.
    EXPECT_EQ(PixelName(377, 290), "arrow") << "unscaled, it begins at 380";
    EXPECT_EQ(PixelName(422, 290), "arrow");
    EXPECT_EQ(PixelName(372, 290), "room");
    EXPECT_EQ(PixelName(428, 290), "room");
}

TEST_F(Tutorials, TheSkipFieldEndsThePromptAndSwitchesTutorialsOffInTheProfile) {
    Run("tutorial inv, tag after 1");
    Frames(4);
    ClickRoom();
    Frame();  // the second page, at (100, 200)
    MoveMouse(340, 310);
    Frame();
    // The skip field of this page runs from x = 337 to 419, so 340 is in it and 336 is just to its
    // left.
    EXPECT_EQ(PixelName(340, 310), "skip glow");
    EXPECT_EQ(PixelName(336, 310), "box");
    Click(340, 310);
    // The second of three pages fades out: skipping does not turn to the third.
    EXPECT_EQ(Steps(3), (Lines{"Then click where to use it. @161 at 100,200",
                               "Then click where to use it. @67 at 100,200", "closed"}));
    EXPECT_EQ(g_pGameState->GetTutorialOff(), 1);
    EXPECT_FALSE(g_pEventLoop->IsBusy()) << "the script went on in the same frame";
    EXPECT_EQ(GetNodeTag("after"), 1);
    EXPECT_EQ(SavedTutorialOff(), 1) << "written by the save after the script";
    // Later prompts finish at once.
    Run("tutorial inv");
    EXPECT_EQ(FramesUntilIdle(), 1);
    EXPECT_FALSE(g_pTutorial->IsShown());
}

TEST_F(Tutorials, OnlyTheLastPageLetsAClickOutsideItsBoxReachTheScene) {
    struct Row {
        const char* name;
        const char* script;
        int turns;  // clicks on the room before the one observed
        int x, y;
        Lines presses;  // what reached the scene's controller
        bool closing;
    } rows[] = {
        {"a single page, outside the box", "tutorial one", 0, 900, 60, {"900,60"}, true},
        {"a single page, inside the box", "tutorial one", 0, 400, 500, {}, true},
        {"a page before the last", "tutorial inv", 0, 900, 60, {}, false},
        {"the click that turns to the last page", "tutorial inv", 1, 900, 60, {}, false},
        {"the last page, outside the box", "tutorial inv", 2, 50, 300, {"50,300"}, true},
        {"the last page, inside the box", "tutorial inv", 2, 320, 440, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list of presses grows through the whole test, so the count taken here is used to cut
        // off those of earlier rows.
        const size_t before = ScenePresses().size();
        Run(row.script);
        Frames(4);
        for (int i = 0; i < row.turns; ++i) {
            // The place shifts with each turn, (900, 60) and then (890, 70), so two turning clicks
            // would be told apart if they reached the scene.
            Click(900 - 10 * i, 60 + 10 * i);
            Frame();
        }
        Click(row.x, row.y);
        Lines presses = ScenePresses();
        presses.erase(presses.begin(), presses.begin() + long(before));
        EXPECT_EQ(presses, row.presses);
        // The index becomes -1 with the closing click itself, while the prompt is still fading on
        // the screen.
        EXPECT_EQ(g_pTutorial->PageIndex() == -1, row.closing);
        // Reads through the remaining pages so that the next row starts without a prompt. The
        // limit of 5 keeps a prompt that does not close from hanging the test.
        for (int i = 0; i < 5 && g_pTutorial->IsShown(); ++i) {
            Frames(4);
            ClickRoom();
        }
        ASSERT_EQ(FramesUntilIdle(), 0);
    }
}

TEST_F(Tutorials, AClickThroughOnAHotSpotRunsItsScriptAndDropsTheWaitingScript) {
    // Kept as the game has it: the hot spot clears the queue, the tutorial's own script too.
    Run("tutorial one, tag after 1");
    Frames(4);
    Click((kSpot.left + kSpot.right) / 2, (kSpot.top + kSpot.bottom) / 2);
    EXPECT_EQ(FramesUntilIdle(), 1);
    EXPECT_EQ(GetNodeTag("spot_hit"), 1);
    // The frame counted by FramesUntilIdle already took the opacity to 161, so the list begins at
    // 67.
    EXPECT_EQ(Steps(3), (Lines{"A single page. @67 at 312,434", "closed", "closed"}))
        << "the prompt fades out on its own";
    EXPECT_EQ(GetNodeTag("after"), 0);
}

TEST_F(Tutorials, ClicksDuringTheFadesNeitherRestartNorDimThePrompt) {
    // A click while the first page fades in turns to the second at full opacity.
    Run("tutorial inv");
    Frames(2);
    ClickRoom();
    EXPECT_EQ(Steps(2), (Lines{"Then click where to use it. @255 at 100,200",
                               "Then click where to use it. @255 at 100,200"}));
    ClickRoom();
    Frame();
    ClickRoom();
    Frame();
    // A click while the last page fades out changes nothing.
    ClickRoom();
    // The frame after the closing click gave 161. A fade started afresh by the extra click would
    // not be at 67 here.
    EXPECT_EQ(Steps(3), (Lines{"That is all. @67 at 312,434", "closed", "closed"}));
    EXPECT_FALSE(g_pEventLoop->IsBusy());
}

TEST_F(Tutorials, PromptsTheChapterCannotShowFinishAtOnce) {
    struct Row {
        const char* name;
        std::string script;
        std::function<void()> before;
        int frames;
    } rows[] = {
        {"an unknown key", "tutorial nothing_like_it", nullptr, 1},
        {"a key of 200 letters", "tutorial " + std::string(200, 'k'), nullptr, 1},
        {"tutorials switched off", "tutorial inv", [] { g_pGameState->SetTutorialOff(1); }, 1},
        {"'waitfor tutorial'", "waitfor tutorial", nullptr, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Runs ahead of the script, so the switch is already set when the command looks at it.
        if (row.before) row.before();
        Run(row.script.c_str());
        EXPECT_EQ(FramesUntilIdle(), row.frames);
        EXPECT_FALSE(g_pTutorial->IsShown());
        // Put back after each row, or the row after "tutorials switched off" could finish for the
        // wrong reason.
        g_pGameState->SetTutorialOff(0);
    }
}

TEST_F(Tutorials, AnArrowNumberOutsideTheEightShowsNoArrow) {
    Run("tutorial bad_arrow");
    Frames(4);
    ASSERT_TRUE(g_pTutorial->IsShown());
    float x = 0, y = 0;
    EXPECT_FALSE(g_pTutorial->ArrowPlace(&x, &y));
    // The box spans x = 312 to 712 from y = 434 down, so this point is 4 pixels above the middle
    // of its top edge, where an "Up" arrow would be.
    EXPECT_EQ(PixelName(512, 430), "room") << "nothing above the box";
    EXPECT_EQ(PixelName(512, 440), "box");
    EXPECT_EQ(TutorialTexts(), (Lines{"An arrow that does not exist. @255"}));
}

// The script's key and the table's key are cut alike, so the two still match and the page is
// found.
TEST_F(Tutorials, AKeyLongerThanItsFieldIsCutAsTheTablesKeysAre) {
    Run("tutorial tutorial_with_a_long_key");
    Frames(4);
    ASSERT_TRUE(g_pTutorial->IsShown());
    EXPECT_EQ(g_pTutorial->Page()->text, "Long keys are cut.");
}

TEST_F(Tutorials, AChapterLoadWhileThePromptFadesOutLeavesItsPageIntact) {
    Run("tutorial one");
    Frames(4);
    ClickRoom();
    ReloadChapter();
    // With the table emptied, the next frame can show the text only if the prompt holds the page
    // apart from the table.
    g_tutorialEntries.clear();
    Frame();
    EXPECT_EQ(TutorialTexts(), (Lines{"A single page. @161"}));
    EXPECT_EQ(FramesUntilIdle(), 2);
    ReloadChapter();
}

TEST_F(Tutorials, ADeviceResetAndTheShutDownFindThePromptsPicturesInOrder) {
    Run("tutorial inv");
    Frames(4);
    // A dialogue is started as well, so that two components hold pictures when the device is lost.
    g_pDialogue->Start("silent", -1);
    Frames(3);
    platform::LoseDeviceForTests();
    Frames(3);
    // A Direct3D 9 device cannot be reset while a picture in its default memory pool is still
    // held, so one left unreleased would keep this flag set.
    EXPECT_FALSE(g_deviceLost) << "every picture let the device reset";
    EXPECT_EQ(PixelName(313, 435), "box");
    // Shut down with the prompt on the screen: it goes with the other components, before the
    // device.
    game_.Stop();
    EXPECT_EQ(g_pTutorial, nullptr);
    EXPECT_EQ(g_pDialogue, nullptr);
}

}  // namespace
}  // namespace dialogue_test
