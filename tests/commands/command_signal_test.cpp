#include <gtest/gtest.h>

#include <string>

#include "engine/objects/game_object.h"
#include "engine/scene/script_commands.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

class CommandSignals : public CommandTest {
protected:
    // Later components that record every call and answer `answer`: a conversation or prompt
    // is shown, an animation or a take runs.
    void InstallLinks(bool answer) {
        auto record = [this](std::string call) { calls_.push_back(std::move(call)); };
        g_commandLinks.startConversation = [answer, record](const char* id, int line) {
            record("conv " + std::string(id) + " " + std::to_string(line));
            return answer;
        };
        g_commandLinks.showTutorial = [answer, record](const char* key) {
            record("tutorial " + std::string(key));
            return answer;
        };
        g_commandLinks.takeItem = [answer, record](const char* item, CEventLoop* waiter, bool show,
                                                   int16_t x, int16_t y) {
            record("take " + std::string(item) + (waiter == g_pEventLoop ? " engine" : " none") +
                   (show ? " show " : " noshow ") + std::to_string(x) + "," + std::to_string(y));
            return answer;
        };
        g_commandLinks.useItem = [record](const char* item) { record("use " + std::string(item)); };
        g_commandLinks.dropHeldItem = [record] { record("drop"); };
        g_commandLinks.showTab = [record](int tab) { record("tab " + std::to_string(tab)); };
        g_commandLinks.startAnimation = [this, answer, record](CGameObject* object,
                                                               CEventLoop* waiter) {
            record(std::string("animate ") + (object == &anim_ ? "anim" : "other") +
                   (waiter == g_pEventLoop ? " engine" : " none"));
            return answer;
        };
    }

    void SetUp() override {
        CommandTest::SetUp();
        anim_.m_classId = CLASS_ANIM;
        anim_.m_position = {100.0f, 200.0f, 0.0f};
        anim_.m_imageWidth = 40;
        anim_.m_imageHeight = 60;
        sprite_.m_classId = CLASS_SPRITE;
    }
    void TearDown() override {
        g_pEventLoop->Clear();
        g_pEventLoop->SetThisObject(nullptr);
        CommandTest::TearDown();
    }

    void RunWith(const char* script, CGameObject* object) {
        g_pEventLoop->RunScript(script, object);
    }

    CGameObject anim_;
    CGameObject sprite_;
};

TEST_F(CommandSignals, ComponentsGetTheCommandsArguments) {
    struct LinkRow {
        const char* script;
        CGameObject* object;
        bool answer;
        Lines calls;
        int frames;
    } rows[] = {
        {"conv 1a01", nullptr, true, {"conv 1a01 -1"}, -1},
        {"conv 1a01 3", nullptr, false, {"conv 1a01 3"}, 1},
        {"tutorial inv", nullptr, true, {"tutorial inv"}, -1},
        {"tutorial nokey", nullptr, false, {"tutorial nokey"}, 1},
        {"take key", &anim_, true, {"take key engine show 120,230"}, -1},
        {"take key", nullptr, true, {"take key engine show 512,384"}, -1},
        {"take key NOSHOW", nullptr, false, {"take key engine noshow 512,384"}, 1},
        {"take nothing", nullptr, false, {"take nothing engine show 512,384"}, 1},
        {"use key", nullptr, true, {"use key"}, 1},
        {"use", nullptr, true, {"use "}, 1},
        {"clear", nullptr, true, {"drop"}, 1},
        {"tab 1", nullptr, true, {"tab 1"}, 1},
        {"play", &anim_, true, {"animate anim engine"}, -1},
        {"play", &anim_, false, {"animate anim engine"}, 1},  // a sequence that never ends
        {"playa", &anim_, true, {"animate anim engine"}, 1},  // still reports "play" later
        {"play", &sprite_, true, {}, 1},
        {"play", nullptr, true, {}, 1},
        {"waitfor bink", nullptr, true, {}, 1},  // no video sprite plays a clip to its end
    };
    for (const LinkRow& row : rows) {
        ResetChapter();
        calls_.clear();
        InstallLinks(row.answer);
        RunWith(row.script, row.object);
        EXPECT_EQ(FramesUntilIdle(8), row.frames == -1 ? -1 : row.frames) << row.script;
        EXPECT_EQ(calls_, row.calls) << row.script;
    }

    // Tutorials switched off by the player: the prompt is never asked for.
    ResetChapter();
    calls_.clear();
    InstallLinks(true);
    g_pGameState->profiles[0].tutorialOff = 1;
    EXPECT_EQ(Run("tutorial inv"), 1);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(CommandSignals, WaitingCommandsEndOnTheirOwnSignalOnly) {
    struct SignalRow {
        const char* script;
        const char* word;
        const char* arg;
        const char* otherWord;  // a signal that must not end it
        const char* otherArg;
    } rows[] = {
        {"conv 1a01", "conv", nullptr, "tutorial", nullptr},
        {"tutorial inv", "TUTORIAL", nullptr, "conv", nullptr},
        {"take key", "take", nullptr, "tag", nullptr},
        {"play", "play", nullptr, "playa", nullptr},
        {"sound door", "sound", nullptr, "sounda", nullptr},
        {"wait 0 click", "wait", nullptr, "waitfor", nullptr},
    };
    for (const SignalRow& row : rows) {
        ResetChapter();
        InstallLinks(true);
        RunWith(row.script, &anim_);
        EXPECT_EQ(FramesUntilIdle(4), -1) << row.script;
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
    g_pEventLoop->RunScript(
        "tag t 1, wait 0.5, waitfor take, tag t 2, sound door, tag t 3, take key", nullptr);
    // "waitfor" starts in the frame the wait ends, and ends at once.
    EXPECT_EQ(Trace(6), (Lines{"-", "wait", "wait", "-", "-", "sound"}));
    EXPECT_EQ(GetNodeTag("t"), 2);
    Mix(2.1);
    EXPECT_EQ(Trace(3), (Lines{"-", "-", "-"}));
    EXPECT_EQ(GetNodeTag("t"), 3);
    EXPECT_EQ(FindInventoryItem("key")->state, ITEM_CARRIED);
    EXPECT_FALSE(g_pEventLoop->IsBusy());
}

}  // namespace
}  // namespace commands_test
