/*
 * Runs conversation scripts frame by frame and checks what the player would see and hear. Play
 * starts a script, steps frames until the event loop is idle, notes each line once it is fully
 * shown and answers it with a click if asked; the long table compares these transcripts down to
 * the frame count. The other tests step frames by hand to look at single moments: fades,
 * rectangles, portraits, the in-game bar, a chapter load and a device reset. The sound option,
 * random seed and dialogue lines outlive a single conversation, so tests set what they depend on.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "platform/device_testing.h"
#include "shell/app_loop.h"
#include "shell/random.h"
#include "tests/dialogue/dialogue_fixture.h"
#include "engine/game/in_game_bar.h"

namespace dialogue_test {
namespace {

// How the player answers each line once it is fully shown.
enum class Answer { None, Click, Skip };

// What a conversation showed: each line as it was fully shown ("caption" or "dialog", its text,
// the voice playing, the portraits a pixel finds left and right), every channel-0 sound heard,
// those still playing at the end, and the frames until the script engine was idle.
struct Transcript {
    Lines lines;
    Lines heard;
    Lines left;
    // Stays -1 when the frame limit runs out first, which no expected count matches.
    int frames = -1;
};

class Conversations : public DialogueTest {
protected:
    Transcript Play(const char* script, Answer answer, int limit = 120) {
        Transcript t;
        Run(script);
        std::string last;
        bool answered = false;
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            // A name is added at its first hearing only, so talk_03, played twice by 'conv talk
            // 3', is listed once, before talk_02.
            for (const std::string& name : VoiceSounds())
                if (std::find(t.heard.begin(), t.heard.end(), name) == t.heard.end())
                    t.heard.push_back(name);
            if (!g_pEventLoop->IsBusy()) {
                t.frames = frame;
                break;
            }
            if (!g_pDialogue->ShowsLine() || g_pDialogue->CurrentFade() != DIALOGUE_SHOWN)
                continue;
            const std::string text = g_pDialogue->CurrentLine()->text;
            // Lines are told apart by text alone, so neighbouring lines in a new script need
            // different texts, or the second is neither noted nor answered.
            if (text != last) {
                t.lines.push_back(Describe());
                last = text;
                answered = false;
            }
            if (answered || answer == Answer::None) continue;
            answered = true;
            const platform::RECT& skip = g_pDialogue->SkipRect();
            // (512, 300) lies outside a dialog's skip field, which spans 447 to 528 by 579 to 599
            // and has its middle at (487, 589). A caption's field is empty, so Skip suits dialogs
            // only.
            if (answer == Answer::Click) Click(512, 300);
            else Click((skip.left + skip.right) / 2, (skip.top + skip.bottom) / 2);
        }
        t.left = VoiceSounds();
        return t;
    }

    // A probe that reads "room" sees the bare background, so that side has no portrait and is left
    // out, as is an empty voice path. The expected strings in the table must follow this order:
    // kind, text, voice, left, right.
    std::string Describe() {
        std::string line = g_pDialogue->ShowsDialog() ? "dialog '" : "caption '";
        line += g_pDialogue->CurrentLine()->text + "'";
        if (g_pDialogue->VoicePath()[0]) line += std::string(" voice ") + g_pDialogue->VoicePath();
        const std::string left = PixelName(kLeftProbeX, kPortraitProbeY);
        const std::string right = PixelName(kRightProbeX, kPortraitProbeY);
        if (left != "room") line += " left " + left;
        if (right != "room") line += " right " + right;
        return line;
    }
};

// A seed for which the pool picks this row (1 to 3) when no number is given.
uint32_t SeedPicking(int row) {
    // The trial draw moves the generator on, so the caller has to seed again with the result. The
    // loop ends only on a match, so the row must be one that the draw can give.
    for (uint32_t seed = 1;; ++seed) {
        GameSeedRandom(seed);
        if (GameRandomBelow(3) + 1 == row) return seed;
    }
}

TEST_F(Conversations, PresentationsShowTheirLinesWithVoiceAndPortraits) {
    const std::string text = "sounds\\text.ogg";
    const std::string talk1 = "sounds\\VO\\talk_01.ogg", talk2 = "sounds\\VO\\talk_02.ogg",
                      talk3 = "sounds\\VO\\talk_03.ogg";
    struct Row {
        const char* name;
        std::string script;
        Answer answer;
        std::function<void()> before;
        Transcript expected;
    } rows[] = {
        // The start, a fade in of 3 frames, 3.5 s counted from the frame it is fully shown, a
        // fade out of 3: 34 frames, and the voice of 5 s is cut.
        {"a caption whose voice outlasts it", "conv caption_long", Answer::None, nullptr,
         {{"caption 'The gate is locked.' voice sounds\\VO\\caption_long_01.ogg"},
          {text, "sounds\\VO\\caption_long_01.ogg"}, {}, 34}},
        {"a caption that ends with its voice", "conv caption_short", Answer::None, nullptr,
         {{"caption 'A short remark.' voice sounds\\VO\\caption_short_01.ogg"},
          {text, "sounds\\VO\\caption_short_01.ogg"}, {}, 21}},
        {"a caption without a voice file", "conv caption_mute", Answer::None, nullptr,
         {{"caption 'Nothing to hear.'"}, {text}, {}, 34}},
        {"a click ends a caption", "conv caption_long", Answer::Click, nullptr,
         {{"caption 'The gate is locked.' voice sounds\\VO\\caption_long_01.ogg"},
          {text, "sounds\\VO\\caption_long_01.ogg"}, {}, 7}},
        // Each voice of 1.4 s ends its line (12 frames of sound, then its end is noticed the
        // frame after); the next fades in over the old one.
        {"a dialog advanced by its voices", "conv talk", Answer::None, nullptr,
         {{"dialog 'Hello there.' voice " + talk1 + " left claire",
           "dialog 'Good evening.' voice " + talk2 + " right warden",
           "dialog 'Mind the step.' voice " + talk3 + " right warden"},
          {talk1, talk2, talk3}, {}, 43}},
        {"a dialog advanced by clicks cuts each voice", "conv talk", Answer::Click, nullptr,
         {{"dialog 'Hello there.' voice " + talk1 + " left claire",
           "dialog 'Good evening.' voice " + talk2 + " right warden",
           "dialog 'Mind the step.' voice " + talk3 + " right warden"},
          {talk1, talk2, talk3}, {}, 13}},
        {"the skip field ends the whole dialog", "conv talk", Answer::Skip, nullptr,
         {{"dialog 'Hello there.' voice " + talk1 + " left claire"}, {talk1}, {}, 7}},
        // The line counter starts at 0 whatever row was asked for, as the tables expect.
        {"'conv id n' starts at row n, then goes on from the second row", "conv talk 3",
         Answer::Click, nullptr,
         {{"dialog 'Mind the step.' voice " + talk3 + " right warden",
           "dialog 'Good evening.' voice " + talk2 + " right warden",
           "dialog 'Mind the step.' voice " + talk3 + " right warden"},
          {talk3, talk2}, {}, 13}},
        {"lines without voice files wait for clicks; a missing portrait draws nothing",
         "conv silent", Answer::Click, nullptr,
         {{"dialog 'No voice here.' left claire", "dialog 'Still none.'"}, {}, {}, 10}},
        {"a sound option of 0 plays no voice", "conv talk", Answer::Click,
         [this] { SetSoundOption(0); },
         {{"dialog 'Hello there.' left claire", "dialog 'Good evening.' right warden",
           "dialog 'Mind the step.' right warden"},
          {}, {}, 13}},
        {"a pool shows its random pick as a caption", "conv gen_pool", Answer::Click,
         [] { GameSeedRandom(SeedPicking(2)); },
         {{"caption 'Second pick.'"}, {text}, {}, 7}},
        {"a pool given a number shows that row", "conv gen_pool 3", Answer::Click, nullptr,
         {{"caption 'Third pick.'"}, {text}, {}, 7}},
        {"a pool pick beyond its rows shows nothing", "conv gen_pair", Answer::Click,
         [] { GameSeedRandom(SeedPicking(3)); }, {{}, {}, {}, 1}},
        {"an id the chapter does not list shows nothing", "conv nobody", Answer::Click, nullptr,
         {{}, {}, {}, 1}},
        {"a line number beyond the rows shows nothing", "conv talk 4", Answer::Click, nullptr,
         {{}, {}, {}, 1}},
        {"an id longer than its field is cut, as the table's ids are",
         "conv conversation_with_a_long_name", Answer::Click, nullptr,
         {{"caption 'Long names are cut.'"}, {text}, {}, 7}},
        {"an id of 200 letters matches nothing and overflows nothing",
         "conv " + std::string(200, 'x'), Answer::Click, nullptr,
         {{}, {}, {}, 1}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set again for each row, before the row's own preparation, so that a row can choose 0
        // without muting the rows after it.
        SetSoundOption(7);
        if (row.before) row.before();
        Transcript t = Play(row.script.c_str(), row.answer);
        EXPECT_EQ(t.lines, row.expected.lines);
        EXPECT_EQ(t.heard, row.expected.heard);
        EXPECT_EQ(t.left, row.expected.left);
        EXPECT_EQ(t.frames, row.expected.frames);
        EXPECT_FALSE(g_pDialogue->IsShown());
        Frames(12);  // lets every sound end before the next row
    }
}

TEST_F(Conversations, ACaptionFadesInOverADarkBandAtTheTop) {
    Run("conv caption_mute");
    Lines seen;
    for (int i = 0; i < 4; ++i) {
        Frame();
        Lines texts = DialogueTexts();
        seen.push_back(texts.empty() ? "-" : texts[0]);
    }
    // The first frame only starts the conversation. After that the opacity grows by 0.375 a frame:
    // 0.375 and 0.75 of 255 are cut to 95 and 191, and the third step would pass 1, so it stops at
    // 255.
    EXPECT_EQ(seen, (Lines{"-", "Nothing to hear. @95", "Nothing to hear. @191",
                           "Nothing to hear. @255"}));
    ASSERT_EQ(g_pDialogue->m_textList.Entries().size(), 1u);
    const TextEntry& entry = *g_pDialogue->m_textList.Entries()[0];
    const platform::RECT band{-1, -1, 1025, 101};
    const TextBox box = g_pInterface->MeasureTextBox(4, band, "Nothing to hear.", 5);
    // The expected rectangle is built from this height, so a zero would make the comparison below
    // meaningless.
    ASSERT_GT(box.height, 0) << "the fonts are loaded";
    EXPECT_EQ(RectText(entry.rect), RectText({-1, -1, 1025, -1 + box.height + 10}));
    EXPECT_EQ(entry.font, 4);
    EXPECT_EQ(entry.format, 5u);
    EXPECT_EQ(entry.colour, 0xCEFFFFFFu);
    EXPECT_EQ(RectText(g_pDialogue->SkipRect()), "0,0-0,0") << "a caption has no skip field";
    // The band darkens the room at half the text's opacity; the rest of the room is untouched.
    EXPECT_EQ(Pixel(2, box.height + 6), 0xFF404040u);
    // The text's rectangle ends at y = height + 9, so the probe at height + 6 is inside the band
    // and this one is just below it.
    EXPECT_EQ(PixelName(2, box.height + 12), "room");
    EXPECT_EQ(PixelName(kLeftProbeX, kPortraitProbeY), "room") << "captions have no portrait";
}

TEST_F(Conversations, ADialogSitsInItsBarAboveTheInGameBarWithTheSkipField) {
    Run("conv silent");
    Frames(4);
    ASSERT_TRUE(g_pDialogue->ShowsDialog());
    // The bar of 800 x 160 centred with its bottom at 634; text 40 and 30 inside it.
    EXPECT_EQ(RectText(g_pDialogue->TextRect()), "152,504-872,604");
    EXPECT_EQ(RectText(g_pDialogue->SkipRect()), "447,579-528,599");
    ASSERT_EQ(g_pDialogue->m_textList.Entries().size(), 1u);
    EXPECT_EQ(g_pDialogue->m_textList.Entries()[0]->format, 0u);
    EXPECT_EQ(g_pDialogue->m_textList.Entries()[0]->font, 4);
    // The bar's left edge is (1024 - 800) / 2 = 112 and its top 634 - 160 = 474, which with the
    // insets gives the text rectangle 152, 504, 872, 604. The probes sit on either side of the
    // edges: x 113 is inside and 111 outside, y 633 is the last row and 634 is past it.
    EXPECT_EQ(PixelName(113, 633), "bar");
    EXPECT_EQ(PixelName(111, 633), "room");
    EXPECT_EQ(PixelName(113, 634), "room");
    EXPECT_EQ(PixelName(448, 580), "bar") << "no glow while the mouse is elsewhere";

    MoveMouse(448, 580);
    Frame();
    EXPECT_EQ(PixelName(448, 580), "skip glow");
    EXPECT_EQ(PixelName(446, 580), "bar");
    // The portrait: claire's on the left at (-32, 418), 120 x 150.
    EXPECT_EQ(PixelName(0, 418), "claire");
    // The right edge is -32 + 120 = 88 and the bottom 418 + 150 = 568, both exclusive, so (87,
    // 567) is the last portrait pixel. The part left of x 0 is off the screen.
    EXPECT_EQ(PixelName(87, 567), "claire");
    EXPECT_EQ(PixelName(88, 500), "room");
    EXPECT_EQ(PixelName(40, 417), "room");
}

TEST_F(Conversations, AClickDuringAFadeIsIgnored) {
    Run("conv silent");
    Frames(2);
    ASSERT_EQ(g_pDialogue->CurrentFade(), DIALOGUE_FADING_IN);
    Click(512, 300);
    Frames(2);
    ASSERT_TRUE(g_pDialogue->ShowsLine());
    EXPECT_EQ(g_pDialogue->CurrentLine()->text, "No voice here.");
    EXPECT_EQ(g_pDialogue->CurrentFade(), DIALOGUE_SHOWN);
    // A click during the cross-fade to the second line is ignored as well.
    Click(512, 300);
    // One frame starts the cross-fade, so the next click falls inside it. Were that click
    // accepted, it would end the conversation, as the second line is the last one; the final check
    // that "conv" is still current rules this out.
    Frame();
    Click(512, 300);
    Frames(3);
    EXPECT_EQ(g_pDialogue->CurrentLine()->text, "Still none.");
    EXPECT_EQ(g_pDialogue->CurrentFade(), DIALOGUE_SHOWN);
    EXPECT_TRUE(g_pEventLoop->IsCurrent("conv", nullptr));
}

TEST_F(Conversations, PortraitsCrossFadeOnAChangeOfSpeakerAndStaySolidForTheSameSpeaker) {
    SetSoundOption(0);  // lines wait for clicks
    Run("conv talk");
    Frames(4);
    auto portraits = [this] {
        return PixelName(kLeftProbeX, kPortraitProbeY) + " | " +
               PixelName(kRightProbeX, kPortraitProbeY);
    };
    Lines change, same;
    Click(512, 300);
    for (int i = 0; i < 3; ++i) {
        Frame();
        change.push_back(portraits());
    }
    Click(512, 300);
    for (int i = 0; i < 3; ++i) {
        Frame();
        same.push_back(portraits());
    }
    // Claire fades out on the left while the warden fades in on the right, so both probes read as
    // blends until the third frame. The next two lines share a speaker, and there the portrait
    // must not dip while the texts change.
    EXPECT_EQ(change, (Lines{"mixed | mixed", "mixed | mixed", "room | warden"}));
    EXPECT_EQ(same, (Lines{"room | warden", "room | warden", "room | warden"}));
    // The texts cross-fade in the same rectangle.
    Click(512, 300);
    Frame();
    EXPECT_EQ(DialogueTexts(), (Lines{"Mind the step. @159"})) << "the last line fades out alone";
}

TEST_F(Conversations, TwoLinesCrossFadeTheirTexts) {
    SetSoundOption(0);
    Run("conv talk");
    Frames(4);
    Click(512, 300);
    Frame();
    // One frame into the cross-fade the old text is down to 0.625 of 255, cut to 159, and the new
    // one is up to 0.375, cut to 95. The old line comes first in the list.
    EXPECT_EQ(DialogueTexts(), (Lines{"Hello there. @159", "Good evening. @95"}));
}

TEST_F(Conversations, ADialogFreezesTheInGameBarAndAPromptLeavesItOnlyItsZone) {
    MoveMouse(512, 700);
    Run("conv silent");
    Frames(4);
    // The mouse is over the bar's zone, so the refusal comes from the dialog and not from the
    // position. The prompt further down is tested at the same place and does let the bar react.
    EXPECT_FALSE(g_pInGameBar->Update(kFrameSeconds, g_pCurrentScene)) << "a dialog is shown";
    Click(512, 300);
    Frames(4);
    Click(512, 300);
    ASSERT_EQ(FramesUntilIdle(), 3);
    MoveMouse(512, 700);
    Run("tutorial one");
    Frames(2);
    ASSERT_TRUE(g_pTutorial->IsShown());
    EXPECT_TRUE(g_pInGameBar->Update(kFrameSeconds, g_pCurrentScene)) << "the bar's zone";
    MoveMouse(512, 300);
    EXPECT_FALSE(g_pInGameBar->Update(kFrameSeconds, g_pCurrentScene));
}

TEST_F(Conversations, AChapterLoadDuringAConversationLeavesItsLinesIntact) {
    SetSoundOption(0);
    Run("conv talk");
    Frames(4);
    ReloadChapter();
    g_dialogueLines.clear();  // nothing of the old rows is left to point into
    Frame();
    // Full opacity and the whole text after the rows are gone show that the dialogue does not read
    // the shown line from the table.
    EXPECT_EQ(DialogueTexts(), (Lines{"Hello there. @255"}));
    Click(512, 300);  // no next row now: the conversation ends
    EXPECT_EQ(FramesUntilIdle(), 3);
    // The lines table is global and was emptied above, so the chapter is loaded again before the
    // test ends.
    ReloadChapter();
}

TEST_F(Conversations, TheDeviceResetKeepsTheDialogsPictures) {
    Run("conv silent, wait 0");
    Frames(4);
    ASSERT_TRUE(g_pDialogue->ShowsDialog());
    const platform::DeviceCounters before = platform::GetDeviceCounters();
    platform::LoseDeviceForTests();
    Frames(3);
    EXPECT_FALSE(g_deviceLost);
    // The counters run on across resets, so only the difference counts: one reset, and none that
    // failed, means the frame loop recovered at the first try. The pixel checks then show that the
    // pictures are drawn again after it.
    EXPECT_EQ(platform::GetDeviceCounters().resets, before.resets + 1);
    EXPECT_EQ(platform::GetDeviceCounters().failedResets, before.failedResets);
    EXPECT_EQ(PixelName(kLeftProbeX, kPortraitProbeY), "claire");
    EXPECT_EQ(PixelName(113, 633), "bar");
}

}  // namespace
}  // namespace dialogue_test
