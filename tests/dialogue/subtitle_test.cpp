#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

// A movie's subtitle player, stepped with the game's frames as a movie steps it.
class Subtitles : public DialogueTest {
protected:
    void Begin(const char* movie) {
        ASSERT_TRUE(LoadSubtitleTable(movie)) << movie;
        player_ = std::make_unique<CDialogue>(true);
        EXPECT_NE(g_pDialogue, player_.get()) << "a subtitle player is never the global one";
        start_ = game_.Clock();
        player_->Start(movie, -1);
        Draw();
    }
    void Step() {
        Frame();
        player_->Update(kFrameSeconds);
        Draw();
    }
    void Draw() {
        player_->Draw();
        Lines texts;
        for (const auto& entry : player_->m_textList.Entries())
            texts.push_back(entry->text + " @" + std::to_string(entry->alpha));
        texts_ = texts;
    }
    // Seconds of the fake clock since the movie began.
    std::string Now() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.3f", (game_.Clock() - start_) / 1000.0);
        return text;
    }
    // The frames at which what is shown changes, as "<seconds> <texts>" ("-" for nothing),
    // over this many seconds.
    Lines Timeline(double seconds) {
        Lines changes;
        std::string last = "?";
        for (int frame = 0; frame <= int(seconds / kFrameSeconds); ++frame) {
            if (frame > 0) Step();
            std::string shown;
            for (const std::string& text : texts_) shown += (shown.empty() ? "" : " + ") + text;
            if (shown.empty()) shown = "-";
            if (!player_->IsShown()) shown = "closed";
            if (shown != last) changes.push_back(Now() + " " + shown);
            last = shown;
        }
        return changes;
    }

    std::unique_ptr<CDialogue> player_;
    uint32_t start_ = 0;
    Lines texts_;
};

TEST_F(Subtitles, RowsWaitForTheirStartFadeInAndFadeOutAfterTheirEnd) {
    // The conversation player holds the script engine meanwhile: the subtitles must not end it.
    SetSoundOption(0);
    Run("conv silent");
    Frames(4);
    ASSERT_TRUE(g_pEventLoop->IsCurrent("conv", nullptr));

    Begin("intro");
    EXPECT_EQ(player_->TextRect().top, 684) << "several rows are a dialog at the bottom";
    EXPECT_TRUE(VoiceSounds().empty()) << "no caption sound, no voice";
    // Fades of a third of a second in steps of an eighth (95, 191, shown); a row fades out in
    // the frame after the one in which the clock has passed its end.
    EXPECT_EQ(Timeline(9.0), (Lines{
                                 "0.000 -",
                                 "1.625 The lane at dusk. @95",
                                 "1.750 The lane at dusk. @191",
                                 "1.875 The lane at dusk. @255",
                                 "4.250 The lane at dusk. @159",
                                 "4.375 The lane at dusk. @63",
                                 "4.500 -",
                                 "5.125 Someone is waiting. @95",
                                 "5.250 Someone is waiting. @191",
                                 "5.375 Someone is waiting. @255",
                                 "7.500 Someone is waiting. @159",
                                 "7.625 Someone is waiting. @63",
                                 "7.750 closed",
                             }));
    EXPECT_TRUE(g_pEventLoop->IsCurrent("conv", nullptr)) << "subtitles send no \"conv\"";
    EXPECT_TRUE(g_pDialogue->ShowsLine());
}

TEST_F(Subtitles, ASingleRowIsShownLikeACaption) {
    Begin("sign");
    EXPECT_EQ(VoiceSounds(), (Lines{"sounds\\text.ogg"}));
    EXPECT_EQ(player_->TextRect().top, -1);
    EXPECT_EQ(Timeline(3.0), (Lines{
                                 "0.000 -",
                                 "0.625 Closed for the winter. @95",
                                 "0.750 Closed for the winter. @191",
                                 "0.875 Closed for the winter. @255",
                                 "2.250 Closed for the winter. @159",
                                 "2.375 Closed for the winter. @63",
                                 "2.500 closed",
                             }));
}

TEST_F(Subtitles, DamagedTablesShowWhatTheyCanAndNeverStopTheGame) {
    struct Row {
        const char* movie;
        Lines seen;   // every text shown at full opacity, in order
        bool closes;  // within ten seconds
    } rows[] = {
        {"other", {}, true},        // rows of another movie
        {"blank_first", {}, true},  // the empty first row ends the table
        // Cells missing: the first rows have no text; times that have passed show at once.
        {"fragments", {"Whole at last."}, true},
        // A start after the end shows the row for a moment; so does a time that is no number,
        // which counts as the movie's start.
        {"strange", {"Backwards.", "Not a number.", "Endless."}, true},
        // The line is cut at 1023 characters, and its time cells with it.
        {"long", {std::string(1014, 'w')}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.movie);
        ReloadChapter();
        Begin(row.movie);
        Lines seen;
        for (int frame = 0; frame < 80; ++frame) {
            Step();
            for (const auto& entry : player_->m_textList.Entries())
                if (entry->alpha == 255 &&
                    std::find(seen.begin(), seen.end(), entry->text) == seen.end())
                    seen.push_back(entry->text);
        }
        EXPECT_EQ(seen, row.seen);
        EXPECT_EQ(!player_->IsShown(), row.closes);
        player_.reset();
    }
    // Bytes of every value: whatever the rows hold, the player and the frames go on.
    ReloadChapter();
    Begin("binary");
    for (int frame = 0; frame < 80; ++frame) Step();
    EXPECT_TRUE(Frame());
}

}  // namespace
}  // namespace dialogue_test
