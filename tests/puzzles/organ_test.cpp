/*
 * Drives the organ puzzle twice over one small scene: first by sending action words straight to
 * the controller, then by clicking the keys whose scripts send those words. Both runs compare the
 * controller's progress with the scripts, sounds and tag the game recorded, and those counts add
 * up through a run, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "controllers/puzzles/puzzle_organ.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kNotes = "cdefg";

// The note must be one of kNotes, since its index sets the place: c is at 120, e at 120 + 2 * 150
// = 420. Keys are 120 wide, which leaves 30 pixels between neighbours.
float KeyX(char note) { return 120.0f + 150.0f * float(std::string(kNotes).find(note)); }

// Five organ keys, c to g, side by side; each key's hot spot plays its note.
void BuildOrgan(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_organ", "puzzle_organ");
    for (const char* note = kNotes; *note; ++note)
        scene.HotSpot(std::string("scenes\\test\\organ_key_") + *note)
            .Hit(int32_t(KeyX(*note)), 200, int32_t(KeyX(*note)) + 120, 500)
            .Script(std::string("action ") + *note);
    // The tag goes up by one per completion, so a second one would show as 2.
    game.Chapter().Tag("organ_done").Event("puzzle_organ", "tag organ_done +1");
    for (const char* note = kNotes; *note; ++note)
        game.AddSound(std::string("sounds\\organ_") + *note + ".ogg");
}

TEST(OrganPuzzle, NotesFollowTheMelodyAndAWrongOneStartsItAgain) {
    PuzzleGame game;
    BuildOrgan(game);
    ASSERT_TRUE(game.Start());
    auto* organ = game.ControllerAs<CPuzzleOrgan>();
    ASSERT_NE(organ, nullptr);
    EXPECT_EQ(organ->m_kind, PUZZLE_KIND_PUZZLE);

    struct Step {
        const char* word;
        int16_t progress;
        int wrongNotes;  // "conv 3c06" so far
        int wrongWords;  // "conv 3c05" so far
    };
    const Step steps[] = {
        {"e", 1, 0, 0},
        {"e", 2, 0, 0},
        {"g", 0, 1, 0},  // the melody goes on with f
        {"e", 1, 1, 0},  // the wrong g was not a first note
        {"E", 0, 2, 0},  // case matters
        {"e", 1, 2, 0},
        {"e", 2, 2, 0},
        {"f", 3, 2, 0},
        {"wrong", 0, 2, 1},
        {"WRONG", 0, 2, 2},
        {"ee", 0, 2, 2},  // no note: nothing happens
        {"e", 1, 2, 2},
    };
    int heard = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.word);
        game.Action(step.word);
        EXPECT_EQ(organ->Progress(), step.progress);
        EXPECT_EQ(game.Scripts().Count("conv 3c06"), step.wrongNotes);
        EXPECT_EQ(game.Scripts().Count("conv 3c05"), step.wrongWords);
        if (std::string(step.word).size() == 1) ++heard;
        int sounded = 0;
        // Searching backwards from position 0 can match only there, so this adds 1 just for names
        // that begin with the prefix. The record outlasts Quiet(), hence the running total in
        // heard.
        for (const std::string& sound : game.Sounds().Sounds())
            sounded += sound.rfind("sounds\\organ_", 0) == 0;
        EXPECT_EQ(sounded, heard) << "every one-letter word sounds its note";
        game.Sounds().Quiet();
    }
    EXPECT_EQ(game.Scripts().Count("wait .5"), 2);
    EXPECT_EQ(game.Tag("organ_done"), 0);
}

TEST(OrganPuzzle, PlaysTheMelodyOnItsKeysToCompletionOnce) {
    PuzzleGame game;
    BuildOrgan(game);
    ASSERT_TRUE(game.Start());
    auto* organ = game.ControllerAs<CPuzzleOrgan>();
    ASSERT_NE(organ, nullptr);
    auto play = [&](const std::string& melody) {
        for (char note : melody) {
            // The middle of the key: for e, x is 420 + 60 = 480, and 350 lies halfway between 200
            // and 500.
            game.Click(KeyX(note) + 60.0f, 350.0f);
            game.Frame(0);
            ASSERT_TRUE(game.Settle(kQuickFrameMs));
            game.Sounds().Quiet();
        }
    };
    // Fourteen of the fifteen notes, so the event must not have fired yet.
    play("eefggfedccdeed");
    EXPECT_EQ(organ->Progress(), 14);
    EXPECT_EQ(game.Tag("organ_done"), 0);
    play("d");
    EXPECT_TRUE(organ->IsComplete());
    EXPECT_EQ(game.Tag("organ_done"), 1);
    EXPECT_EQ(game.Scripts().Count("conv 3c06"), 0);

    // Played again, the melody only sounds: no second completion, no wrong-note line.
    play(CPuzzleOrgan::kMelody);
    // Before completion a g as first note would count as wrong, so silence here shows that judging
    // has stopped.
    play("gg");
    game.Action("wrong");
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("organ_done"), 1);
    EXPECT_EQ(game.Scripts().Count("conv 3c06"), 0);
    EXPECT_EQ(game.Scripts().Count("conv 3c05"), 0);

    // A new visit starts the melody from nothing.
    ASSERT_TRUE(game.Visit("test_organ", kQuickFrameMs));
    // Fetched again, because the pointer from before the visit may no longer be the scene's
    // controller.
    organ = game.ControllerAs<CPuzzleOrgan>();
    EXPECT_EQ(organ->Progress(), 0);
    EXPECT_FALSE(organ->IsComplete());
}

}  // namespace
