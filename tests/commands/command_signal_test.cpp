/*
 * Runs scripts in the headless game and checks when a command lets the queue go on: at once, when
 * its animation, sound or time ends, or on a signal or click. Scripts are queued first and start
 * in the frames run afterwards, so the order of frames, mixing and clicks decides each result.
 * Sound advances through Mix and not through frames, which lets a test place a sound's end between
 * two frames. Tests with several rows share one game and call ResetChapter before each row, since
 * a leftover command or tag would change the outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game/in_game_bar.h"
#include "engine/objects/game_object.h"
#include "engine/scene/script_commands.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

class CommandSignals : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        sprite_.m_classId = CLASS_SPRITE;
        // With the size below, the middle lies at 100 + 40 / 2 = 120 and 200 + 60 / 2 = 230, where
        // the first take row expects its animation to start, less 128 on each axis.
        sprite_.m_position = {100.0f, 200.0f, 0.0f};
        sprite_.m_imageWidth = 40;
        sprite_.m_imageHeight = 60;
    }
    void TearDown() override {
        // The engine may still hold a pointer to sprite_, which is destroyed before the base
        // class's game_, so it has to let go here.
        g_pEventLoop->Clear();
        g_pEventLoop->SetThisObject(nullptr);
        CommandTest::TearDown();
    }

    // Queues the script without running a frame, unlike Run, so a test can act between start and
    // end.
    void RunWith(const char* script, CGameObject* object) {
        g_pEventLoop->RunScript(script, object);
    }

    CGameObject sprite_;
};

TEST_F(CommandSignals, BarCommandsActOnTheBar) {
    struct Row {
        const char* script;
        CGameObject* object;
        int frames;  // -1: still waiting after four frames
        const char* key;  // the key's state after the first frames
        int16_t tab;
        int16_t takeX, takeY;  // where a take animation starts
    } rows[] = {
        {"take key", &sprite_, -1, "1", BAR_TAB_ITEMS, 120 - 128, 230 - 128},
        {"take key", nullptr, -1, "1", BAR_TAB_ITEMS, 512 - 128, 384 - 128},
        {"take key NOSHOW", nullptr, 1, "1", BAR_TAB_ITEMS, 0, 0},
        {"take nothing", nullptr, 1, "0", BAR_TAB_BOOKS, 0, 0},
        {"use key", nullptr, 1, "0", BAR_TAB_BOOKS, 0, 0},  // marked used once it has shown
        {"tab 0", nullptr, 1, "0", BAR_TAB_ITEMS, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        ResetChapter();
        EnterHall();  // a take animates only over a scene that shows the bar
        // Starting on the other tab makes a switch visible: BAR_TAB_BOOKS afterwards means the
        // command left the tab alone.
        g_pInGameBar->m_tab = BAR_TAB_BOOKS;
        RunWith(row.script, row.object);
        EXPECT_EQ(FramesUntilIdle(4), row.frames);
        EXPECT_EQ(State()["item key"], row.key);
        EXPECT_EQ(g_pInGameBar->m_tab, row.tab);
        // The key already counts as carried while its animation runs. Rows that finish at once
        // have no start point, so their zeros are not compared.
        if (row.frames == -1) {
            EXPECT_EQ(g_pInGameBar->m_takeStartX, row.takeX);
            EXPECT_EQ(g_pInGameBar->m_takeStartY, row.takeY);
            // Above 0 rules out both -1, still busy, and -2, the loop ended.
            EXPECT_GT(FramesUntilIdle(40), 0) << "the take ends with its animation";
        }
    }

    ResetChapter();
    EnterHall();
    // Without an item in hand beforehand, the null check after "clear" would prove nothing.
    g_pInGameBar->m_heldItem = FindInventoryItem("map");
    EXPECT_EQ(Run("clear"), 1);
    EXPECT_EQ(g_pInGameBar->HeldItem(), nullptr);
}

TEST_F(CommandSignals, CommandsOfComponentsNotInTheGameFinishAtOnce) {
    for (const char* script : {"waitfor movie", "play"}) {
        ResetChapter();
        RunWith(script, &sprite_);
        EXPECT_EQ(FramesUntilIdle(8), 1) << script;
    }
}

TEST_F(CommandSignals, ConversationsAndPromptsTheChapterDoesNotListFinishAtOnce) {
    // The fixture's chapter table has only tags, inventory and events, so none of these names can
    // be found.
    for (const char* script : {"conv 1a01", "conv 1a01 3", "tutorial inv"}) {
        ResetChapter();
        RunWith(script, &sprite_);
        EXPECT_EQ(FramesUntilIdle(8), 1) << script;
    }
}

TEST_F(CommandSignals, WaitingCommandsEndOnTheirOwnSignalOnly) {
    // "sounda" begins with "sound" and "waitfor" with "wait", so a match on the start of the word
    // would fail here.
    struct SignalRow {
        const char* script;
        const char* word;
        const char* arg;
        const char* otherWord;  // a signal that must not end it
        const char* otherArg;
    } rows[] = {
        {"take key", "take", nullptr, "tag", nullptr},
        {"sound door", "sound", nullptr, "sounda", nullptr},
        {"wait 0 click", "wait", nullptr, "waitfor", nullptr},
    };
    for (const SignalRow& row : rows) {
        ResetChapter();
        EnterHall();
        RunWith(row.script, &sprite_);
        // One frame starts the command, giving EventDone something to end. IsBusy is then read
        // without another frame, so the signal alone accounts for the change.
        EXPECT_EQ(FramesUntilIdle(1), -1) << row.script;
        g_pEventLoop->EventDone(row.otherWord, row.otherArg);
        EXPECT_TRUE(g_pEventLoop->IsBusy()) << row.script;
        g_pEventLoop->EventDone(row.word, row.arg);
        EXPECT_FALSE(g_pEventLoop->IsBusy()) << row.script;
    }
}

TEST_F(CommandSignals, ASoundWaitEndsWhenAnyChannelZeroSoundEnds) {
    // The wait is not tied to its own sound: a shorter click ends it; channel 4 is not heard.
    g_pEventLoop->RunScript("sound door, tag t 5", nullptr);
    EXPECT_EQ(Trace(2), (Lines{"sound", "sound"}));
    g_pSoundManager->PlaySound("sounds\\click.ogg", 0, false, false, false);
    g_pSoundManager->PlaySound("sounds\\wind.ogg", 4, false, false, false);
    // 0.3 seconds outlast the wind's 0.25 but leave the click 0.2 of its 0.5. The second mix makes
    // 0.6, past the click and short of the door's 2.
    Mix(0.3);
    EXPECT_EQ(Trace(1), (Lines{"sound"})) << "the wind has ended";
    EXPECT_EQ(g_pSoundManager->FindSound("sounds\\wind.ogg"), nullptr);
    Mix(0.3);
    EXPECT_EQ(Trace(2), (Lines{"-", "-"})) << "the click ends it; the tag follows next frame";
    EXPECT_EQ(GetNodeTag("t"), 5);
    EXPECT_NE(g_pSoundManager->FindSound("sounds\\door.ogg"), nullptr) << "the door plays on";

    // Its own sound ends it through the mixer and the frame update as well.
    ResetChapter();
    g_pEventLoop->RunScript("sound click, tag t 6", nullptr);
    EXPECT_EQ(Trace(1), (Lines{"sound"}));
    Mix(0.6);
    EXPECT_EQ(Trace(2), (Lines{"-", "-"}));
    EXPECT_EQ(GetNodeTag("t"), 6);
}

TEST_F(CommandSignals, ClickWaitsEndTheFrameAfterAClick) {
    struct ClickRow {
        const char* script;
        Lines trace;  // the click comes after the first frame
        // 3 is the value from ResetChapter: the tag command has not run, as four frames cover 1 of
        // the 5 seconds.
        int16_t tag;
    } rows[] = {
        {"wait 5 click, tag t 1", {"wait", "-", "-", "-"}, 1},
        {"wait 0 click, tag t 1", {"wait", "-", "-", "-"}, 1},
        {"wait 5 Click, tag t 1", {"wait", "-", "-", "-"}, 1},
        {"wait 5, tag t 1", {"wait", "wait", "wait", "wait"}, 3},
    };
    for (const ClickRow& row : rows) {
        ResetChapter();
        g_pEventLoop->RunScript(row.script, nullptr);
        Lines trace = Trace(1);
        Click(300, 300);
        for (const std::string& word : Trace(3)) trace.push_back(word);
        EXPECT_EQ(trace, row.trace) << row.script;
        EXPECT_EQ(GetNodeTag("t"), row.tag) << row.script;
    }
}

TEST_F(CommandSignals, TheQueueBehindAWaitingCommandStartsInOrder) {
    // By frame: tag t 1, two frames of waiting, the wait's end with "waitfor", tag t 2, then the
    // door.
    g_pEventLoop->RunScript(
        "tag t 1, wait 0.5, waitfor take, tag t 2, sound door, tag t 3, take key", nullptr);
    // "waitfor" starts in the frame the wait ends, and ends at once.
    EXPECT_EQ(Trace(6), (Lines{"-", "wait", "wait", "-", "-", "sound"}));
    EXPECT_EQ(GetNodeTag("t"), 2);
    Mix(2.1);
    // One frame each for the sound's end, tag t 3 and the take, which needs no animation because
    // the hall was not entered.
    EXPECT_EQ(Trace(3), (Lines{"-", "-", "-"}));
    EXPECT_EQ(GetNodeTag("t"), 3);
    EXPECT_EQ(FindInventoryItem("key")->state, ITEM_CARRIED);
    EXPECT_FALSE(g_pEventLoop->IsBusy());
}

}  // namespace
}  // namespace commands_test
