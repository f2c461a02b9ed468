#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_gate.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::PuzzleGame;

constexpr float kQuarterTurnSeconds = 0.4f;  // 90 degrees at 250 a second

// Two medallions, each under the hot spot that turns it; the event counts its runs.
void BuildGate(PuzzleGame& game, float startRoll = 0.0f) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_gate", "puzzle_gate");
    scene.Sprite("scenes\\test\\game_letter1.png")
        .At(300, 200, 10)
        .Picture(120, 80)
        .Roll(startRoll);
    scene.Sprite("scenes\\test\\game_letter2.png").At(600, 200, 10).Picture(120, 80);
    scene.HotSpot("scenes\\test\\left_spot").Hit(300, 200, 420, 280).Script("action left");
    scene.HotSpot("scenes\\test\\right_spot").Hit(600, 200, 720, 280).Script("action right");
    game.Chapter()
        .Tag("gate_done")
        .Event("puzzle_gate", "tag gate_done +1")
        .Captions("puzzle_gate", "Turn the letters.", "One at a time.");
    game.AddSound("sounds\\click3.ogg");
}

TEST(GatePuzzle, LettersTurnByQuarterTurnsOneAtATime) {
    PuzzleGame game;
    BuildGate(game, 1.0f);
    ASSERT_TRUE(game.Start());
    auto* gate = game.ControllerAs<CPuzzleGate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_kind, PUZZLE_KIND_PUZZLE);
    CGameObject* first = game.Object("game_letter1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_rotationCentre.x, 60.0f);
    EXPECT_EQ(first->m_rotationCentre.y, 40.0f);
    EXPECT_EQ(first->m_rotation.z, 0.0f) << "drawn at its angle from the start";
    // The chapter's puzzle row gives the two captions, drawn side by side.
    std::vector<std::string> captions;
    for (const auto& entry : game.Scene()->m_textList.Entries()) captions.push_back(entry->text);
    EXPECT_EQ(captions, (std::vector<std::string>{"Turn the letters.", "One at a time."}));

    struct Step {
        const char* word;
        float seconds;        // after the action
        float first, second;  // angles then
        int16_t turning;
        int clicks;           // click sounds so far
    };
    const Step steps[] = {
        {"left", 0.2f, 50.0f, 0.0f, 0, 1},
        {"right", 0.0f, 50.0f, 0.0f, 0, 1},    // ignored while the first turns: no sound
        {"LEFT", 0.0f, 50.0f, 0.0f, 0, 1},     // ignored too, whatever its case
        {"nudge", 0.3f, 90.0f, 0.0f, -1, 1},   // no word of the gate; the turn ends on 90
        {"Right", 5.0f, 90.0f, 90.0f, -1, 2},  // a long frame stops on the target
        {"right", 1.0f, 90.0f, 180.0f, -1, 3},
        {"left", 1.0f, 180.0f, 180.0f, -1, 4},
        {"left", 1.0f, 270.0f, 180.0f, -1, 5},
        {"left", 1.0f, 0.0f, 180.0f, -1, 6},   // 270 + 90 is 0, not 360
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.word);
        game.Action(step.word);
        if (step.seconds > 0.0f) game.Frame(uint32_t(step.seconds * 1000.0f));
        EXPECT_FLOAT_EQ(gate->Angle(0), step.first);
        EXPECT_FLOAT_EQ(gate->Angle(1), step.second);
        EXPECT_EQ(gate->TurningLetter(), step.turning);
        EXPECT_EQ(game.Sounds().Count("sounds\\click3.ogg"), step.clicks);
        EXPECT_FLOAT_EQ(first->m_rotation.z, gate->Angle(0) * kDegreesToRadians);
    }
    EXPECT_EQ(game.Tag("gate_done"), 1) << "270 and 180 were reached once on the way";
}

TEST(GatePuzzle, PlaysToCompletionOnceThroughTheHotSpots) {
    PuzzleGame game;
    BuildGate(game);
    ASSERT_TRUE(game.Start());
    auto* gate = game.ControllerAs<CPuzzleGate>();
    ASSERT_NE(gate, nullptr);
    // Any order of three lefts and two rights; the last stop completes.
    for (float x : {350.0f, 650.0f, 350.0f, 650.0f, 350.0f}) {
        game.Click(x, 240);
        ASSERT_TRUE(game.Settle());
        EXPECT_EQ(game.Tag("gate_done"), 0);
        game.Seconds(kQuarterTurnSeconds);
    }
    EXPECT_FLOAT_EQ(gate->Angle(0), 270.0f);
    EXPECT_FLOAT_EQ(gate->Angle(1), 180.0f);
    game.Settle();
    EXPECT_EQ(game.Tag("gate_done"), 1);

    // Round again to the same letters: the event is not sent a second time on this visit.
    for (int i = 0; i < 4; ++i) {
        for (float x : {350.0f, 650.0f}) {
            game.Click(x, 240);
            game.Settle();
            game.Frame(400);
        }
    }
    game.Settle();
    EXPECT_FLOAT_EQ(gate->Angle(0), 270.0f);
    EXPECT_FLOAT_EQ(gate->Angle(1), 180.0f);
    EXPECT_EQ(game.Tag("gate_done"), 1);
}

}  // namespace
