#include <gtest/gtest.h>

#include <string>

#include "engine/objects/obj_anim.h"
#include "engine/scene/puzzle.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

// A controller that records what the commands ask of it.
class RecordingPuzzle : public CPuzzle {
public:
    explicit RecordingPuzzle(Lines* calls) : m_calls(calls) {}
    void OnAction(const char* word, const char* argument) override {
        m_calls->push_back("action " + std::string(word) + " " + argument);
        CPuzzle::OnAction(word, argument);
    }
    CGameObject* GetHintTarget() override {
        m_calls->push_back("hint target");
        return target;
    }
    CGameObject* target = nullptr;

private:
    Lines* m_calls;
};

class SceneCommands : public CommandTest {
protected:
    // Each row walks into the hall first, then prepares what it needs.
    void CheckInHall(std::initializer_list<Row> rows) {
        std::vector<Row> inHall;
        for (const Row& row : rows) {
            Row copy = row;
            copy.before = [this, before = row.before] {
                EnterHall();
                if (before) before();
            };
            inHall.push_back(copy);
        }
        for (const Row& row : inHall) Check({row});
    }

    RecordingPuzzle* GiveController() {
        auto puzzle = std::make_unique<RecordingPuzzle>(&calls_);
        RecordingPuzzle* raw = puzzle.get();
        g_pCurrentScene->m_controller = std::move(puzzle);
        raw->Init("puzzle_test", g_pCurrentScene);
        return raw;
    }

    CGameObject* Find(const char* name) { return g_pCurrentScene->FindObject(name, 0, 0); }

    void ChargeMeters() {
        g_pInGameBar->m_hintMeter = 30.0f;
        g_pInGameBar->m_skipMeter = 90.0f;
    }
};

TEST_F(SceneCommands, ObjectCommandsActOnTheFoundObject) {
    auto doorHidden = [this] { Find("door")->Hide(); };
    auto doorIsThis = [this] { runObject_ = Find("door"); };
    CheckInHall({
        {"hide door", {"object hall_main door.png: shown -> hidden"}, 1},
        {"HIDE Door", {"object hall_main door.png: shown -> hidden"}, 1},
        {"hide lamp 1", {"object hall_main lamp_b.png: shown -> hidden"}, 1},
        {"hide lamp 2", {}, 1},
        {"hide nothing", {}, 1},
        {"hide", {}, 1},  // an empty name would match every object
        {"hide this", {"object hall_main door.png: shown -> hidden"}, 1, doorIsThis},
        {"hide this", {}, 1},
        {"show door", {"object hall_main door.png: hidden -> shown"}, 1, doorHidden},
        {"show this", {}, 1, doorIsThis},  // no "this" form: an object named "this"
        {"show", {}, 1},
        // Chest is shown only while tag t is 5: the tag alone does not show it, an update does.
        {"tag t 5", {"saved tag t: 3 -> 5", "tag t: 3 -> 5"}, 1},
        {"tag t 5, update",
         {"object hall_main chest.png: hidden -> shown", "saved tag t: 3 -> 5", "tag t: 3 -> 5"},
         2},
    });
}

TEST_F(SceneCommands, FadesAndZoomsWaitForTheirObjects) {
    // Objects fade at 500 a second: a fade takes three quarter-second frames after its start.
    auto doorIsThis = [this] { runObject_ = Find("door"); };
    CheckInHall({
        {"fade out door", {"object hall_main door.png: shown -> hidden alpha 0"}, 4},
        {"fade in door", {}, 4},
        {"fade out this", {"object hall_main door.png: shown -> hidden alpha 0"}, 4, doorIsThis},
        {"fade out this", {}, 1},  // no this object and nothing named "this"
        {"fade out nothing", {}, 1},
        // The scene updates its objects before the engine starts the command.
        {"fadea out door", {"object hall_main door.png: shown -> shown fading out"}, 1},
        {"zoom in door", {}, 2},  // 5 a second: a zoom takes a frame
        {"zoom out door", {"object hall_main door.png: shown -> hidden"}, 2},
        {"zoom in nothing", {}, 1},
        {"zoom in", {}, 1},
        {"zooma out lamp", {"object hall_main lamp_a.png: shown -> shown zooming out"}, 1},
        {"zooma in lamp",
         {"object hall_main lamp_a.png: shown -> shown zooming in scale 0.001"},
         1},
        // A fade or zoom that cannot advance does not keep the engine waiting.
        {"fade out door",
         {"object hall_main door.png: shown -> shown fading out"},
         1,
         [this] { Find("door")->m_fadeSpeed = 0.0f; }},
        {"zoom in door",
         {"object hall_main door.png: shown -> shown zooming in scale 0.001"},
         1,
         [this] { Find("door")->m_zoomSpeed = -1.0f; }},
    });
}

TEST_F(SceneCommands, ScreenFadesStartOnlyWhenTheScreenIsNotAlreadyThere) {
    auto black = [] { g_pInterface->HoldScreenBlack(); };
    CheckInHall({
        // 1000 a second, updated after the engine in each frame: two frames for a whole fade.
        {"fade out", {"screen: mode 0 alpha 0 -> mode 1 alpha 255"}, 2},
        {"fade out", {}, 1, black},
        {"fade out null", {}, 2, black},  // fades again from clear to black
        {"fade in", {}, 1},
        {"fade in", {"screen: mode 1 alpha 255 -> mode 0 alpha 0"}, 2, black},
        {"fade in null", {}, 2},  // from black to clear once more
        {"fade in null 128", {}, 1},
        {"fade out null 250", {"screen: mode 0 alpha 0 -> mode 1 alpha 255"}, 1},
        {"fadea out", {"screen: mode 0 alpha 0 -> mode 1 alpha 250"}, 1},
        {"fadea in", {"screen: mode 1 alpha 255 -> mode 2 alpha 5"}, 1, black},
    });

    // A screen fade started by "fadea" still tells the engine it ended: it ends a running "fade".
    EnterHall();
    g_pInterface->HoldScreenBlack();
    EXPECT_EQ(Run("fadea in, fade out door", 1), -1);
    EXPECT_EQ(FramesUntilIdle(), 1) << "the door's fade is cut short by the screen's";
    EXPECT_TRUE(Find("door")->m_visible);
}

TEST_F(SceneCommands, CommandsOfTheCurrentSceneAndItsController) {
    CheckInHall({
        {"action open", {}, 1},
        {"action open 3", {"calls: none -> action open 3"}, 1, [this] { GiveController(); }},
        {"win", {}, 1},
        {"skip", {"saved tag s: 4 -> 9", "tag s: 4 -> 9"}, 2},
        {"skip",
         {"meters: hint 30 skip 90 -> hint 30 skip 0", "saved tag s: 4 -> 9", "tag s: 4 -> 9"},
         2,
         [this] { ChargeMeters(); }},
        {"skip",
         {"saved tag s: 4 -> 1", "saved tag t: 3 -> 9", "tag s: 4 -> 1"},
         2,
         [] { SetNodeTag("t", 9); }},
        {"event scene", {}, 2},  // tag s 4 again
        {"updatemusic", {}, 1},
        {"hint door", {"sound sounds\\hint.ogg: none -> ch0 once"}, 1},
        {"hint nothing", {}, 2},  // 'conv gen_nothing' follows and finishes without a player
        {"hint hog", {"sound sounds\\hint.ogg: none -> ch0 once"}, 2},
        {"hint hog",
         {"calls: none -> hint target", "sound sounds\\hint.ogg: none -> ch0 once"},
         2,
         [this] { GiveController(); }},
    });

    // The win banner ends the command when it ends.
    EnterHall();
    GiveController();
    EXPECT_EQ(Run("win", 8), -1);
    g_pCurrentScene->m_controller->EndWin();
    EXPECT_FALSE(g_pEventLoop->IsBusy());

    // The hint target: the sparkle and sound of ShowHint, and no conversation queued.
    EnterHall();
    GiveController()->target = Find("door");
    g_pEventLoop->RunScript("hint hog, tag t 7", nullptr);
    Frame();
    Lines queued;
    for (size_t i = 0; i < g_pEventLoop->GetQueueLength(); ++i)
        queued.push_back(std::string(g_pEventLoop->GetQueuedCommand(i)->word));
    EXPECT_EQ(queued, (Lines{"tag"}));
    EXPECT_NE(g_pCurrentScene->GetHintSparkle(), nullptr);

    // Without a target the conversation comes behind what was queued already.
    EnterHall();
    g_pEventLoop->SetThisObject(Find("door"));
    g_pEventLoop->RunScript("hint nothing, tag t 7, tag t 8", nullptr);
    Frame();
    queued.clear();
    for (size_t i = 0; i < g_pEventLoop->GetQueueLength(); ++i)
        queued.push_back(std::string(g_pEventLoop->GetQueuedCommand(i)->word) + " " +
                         std::string(g_pEventLoop->GetQueuedCommand(i)->arg1));
    EXPECT_EQ(queued, (Lines{"tag t", "tag t", "conv gen_nothing"}));
    EXPECT_EQ(g_pEventLoop->GetThisObject(), nullptr);
}

TEST_F(SceneCommands, SceneCommandsChangeTheStack) {
    CheckInHall({
        {"scene open hall_closeup",
         {"current: hall_main -> hall_closeup",
          "object hall_closeup closeup_back.png: none -> shown",
          "scenes: hall_main -> hall_main hall_closeup"},
         3},
        {"scene open missing", {}, 1},
        {"scene change missing", {}, 1},
        {"scene close", {}, 1},  // the only scene stays
        {"scene change last_location", {}, 3},
        {"movie intro",
         {"current: hall_main -> emptymoviescene",
          "scenes: hall_main -> hall_main(closing) emptymoviescene"},
         1},
        {"waitfor movie", {}, 1},  // no movie player
    });
}

TEST_F(SceneCommands, OverlongArgumentsFindNothingAndChangeNothing) {
    const std::string name(250, 'd');  // the command is cut at 255 characters
    const Lines none;
    const Lines chime{"sound sounds\\hint.ogg: none -> ch0 once"};
    const std::pair<std::string, Lines> rows[] = {
        {"sounda " + name, none},     {"sound x " + name, none},
        {"stop " + name, none},       {"hide " + name, none},
        {"show " + name, none},       {"fade out " + name, none},
        {"zoom in " + name, none},    {"hint door " + name, chime},
        {"take " + name, none},       {"use " + name, none},
        {"tag " + name + " 4", none}, {"tutorial " + name, none},
        {"scene open " + name, none}, {"scene change hall_" + name, none},
        {"action " + name, none},     {"play " + name, none},
        {"pause " + name, none},      {"conv " + name + " 2", none},
    };
    for (const auto& [script, changes] : rows) {
        EnterHall();
        StateMap before = State();
        g_pEventLoop->RunScript(script.c_str(), nullptr);
        EXPECT_EQ(FramesUntilIdle(8), 1) << script.substr(0, 20);
        EXPECT_EQ(Changes(before, State()), changes) << script.substr(0, 20);
    }
}

TEST_F(SceneCommands, AnimationsAreFoundByNameAndOnlyAnimationsPlay) {
    EnterHall();
    auto bird = std::make_unique<CObjAnim>();
    bird->m_name = "scenes\\hall\\bird";
    bird->m_frameCount = 3;  // a sequence that ends, so "play" waits for it
    CObjAnim* raw = bird.get();
    g_pCurrentScene->m_objects->m_objects.push_back(std::move(bird));
    struct Row {
        const char* script;
        int frames;
    } rows[] = {
        {"play bird", -1},
        {"playa bird", 1},
        {"play door", 1},  // not an animation
        {"play nothing", 1},
    };
    for (const Row& row : rows) {
        g_pEventLoop->Clear();
        raw->m_waiter = nullptr;
        EXPECT_EQ(Run(row.script, 1), row.frames) << row.script;
    }
    // The animation holds the engine, to tell it of the sequence's end.
    g_pEventLoop->Clear();
    g_pEventLoop->RunScript("play bird", nullptr);
    Frame();
    EXPECT_EQ(raw->m_waiter, g_pEventLoop);
    g_pEventLoop->Clear();
}

TEST_F(SceneCommands, AMovieWithoutItsFileReplacesTheScenesAndEndsTheWaitAtTheNextReport) {
    EnterHall();
    g_pEventLoop->RunScript("movie intro, waitfor movie, tag t 5", nullptr);
    EXPECT_EQ(Trace(2), (Lines{"waitfor", "-"}));
    EXPECT_EQ(SceneName(g_pCurrentScene), "emptymoviescene");
    EXPECT_EQ(GetNodeTag("t"), 5);
}

}  // namespace
}  // namespace commands_test
