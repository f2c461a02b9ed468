/*
 * Rings bells at the tune controller and checks that e, c, a, d in a row completes it once per
 * visit. The first test sends notes directly and reads the queue and the progress after each,
 * before the commands run. The second clicks the bells, so each hot spot's own script sounds the
 * bell and passes the note on. Completion shows as a rise of the bells_done tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_bells.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Commands = std::vector<std::string>;

constexpr const char* kNotes = "abcde";

// Five bells a to e; each one's script plays its own sound and rings its note.
void BuildBelfry(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_belfry", "puzzle_bells");
    for (int i = 0; i < 5; ++i) {
        const std::string note(1, kNotes[i]);
        scene.Sprite("scenes\\test\\bell_" + note + ".png")
            .At(100.0f + 160.0f * float(i), 200, 10)
            .Picture(80, 100);
        scene.HotSpot("scenes\\test\\bell_spot_" + note)
            .Hit(100 + 160 * i, 200, 180 + 160 * i, 300)
            .Script("sounda bell_" + note + ", action bell " + note);
        game.AddSound("sounds\\bell_" + note + ".ogg");
    }
    game.Chapter().Tag("bells_done").Event("puzzle_bells", "tag bells_done +1");
}

TEST(BellsPuzzle, TheTuneMustBeRungInARowAndAWrongBellStartsItOver) {
    // A wrong bell leaves exactly these commands queued, so comparing the whole queue tells wrong
    // bells from right ones.
    const Commands kWrong = {"wait 1", "conv 10c04"};
    struct Case {
        std::vector<std::string> notes;
        std::vector<int16_t> progress;  // after each bell
        int wrongs;
        bool completes;
    };
    // Only a note's first letter counts, so "eb" passes for e, while "E" and an empty note are
    // wrong. A wrong bell drops progress to 0: after e, c, e the remaining c, a and d each miss
    // the expected e, which makes four wrongs.
    const Case cases[] = {
        {{"e", "c", "a", "d"}, {1, 2, 3, 4}, 0, true},
        // The second "e" is wrong and does not count as a first note.
        {{"e", "c", "e", "c", "a", "d"}, {1, 2, 0, 0, 0, 0}, 4, false},
        {{"E", "c", "a", "d"}, {0, 0, 0, 0}, 4, false},
        {{"eb", "c", "a", "d"}, {1, 2, 3, 4}, 0, true},
        {{"x", "e", "c", "a", "d"}, {0, 1, 2, 3, 4}, 1, true},
        {{"", "e", "c", "a", "d"}, {0, 1, 2, 3, 4}, 1, true},
        // Rung through, the tune takes no more bells: no wrong note, no second completion.
        {{"e", "c", "a", "d", "x", "e", "c", "a", "d"}, {1, 2, 3, 4, 4, 4, 4, 4, 4}, 0, true},
    };
    PuzzleGame game;
    BuildBelfry(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& note : c.notes) name += "[" + note + "]";
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.Visit("test_belfry", kQuickFrameMs));
        auto* bells = game.ControllerAs<CPuzzleBells>();
        ASSERT_NE(bells, nullptr);
        const int16_t doneBefore = game.Tag("bells_done");
        int wrongs = 0;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            game.Action("bell", c.notes[i]);
            if (game.Queue() == kWrong) ++wrongs;
            EXPECT_EQ(bells->Progress(), c.progress[i]) << i;
            ASSERT_TRUE(game.Settle(kQuickFrameMs));
        }
        EXPECT_EQ(wrongs, c.wrongs);
        EXPECT_EQ(game.Tag("bells_done") - doneBefore, c.completes ? 1 : 0);
    }
}

TEST(BellsPuzzle, PlaysToCompletionOnceThroughTheBells) {
    PuzzleGame game;
    BuildBelfry(game);
    ASSERT_TRUE(game.Start());
    auto bell = [&](char note) {
        // Maps a letter to the centre of its hot spot: e is 4 places on, so x is 140 + 640 = 780,
        // between 740 and 820.
        game.Click(140.0f + 160.0f * float(note - 'a'), 250.0f);
        return game.Settle();
    };
    // A wrong start, then the tune.
    for (char note : std::string("ecbecad")) ASSERT_TRUE(bell(note));
    // The first e and c are right, b is the one wrong bell, and the e, c, a, d after it completes
    // the tune.
    EXPECT_EQ(game.Tag("bells_done"), 1);
    EXPECT_EQ(game.Scripts().Count("conv 10c04"), 1);
    EXPECT_EQ(game.Sounds().Count("sounds\\bell_e.ogg"), 2) << "the bells' own scripts sound";

    for (char note : std::string("ecad")) ASSERT_TRUE(bell(note));
    EXPECT_EQ(game.Tag("bells_done"), 1);
    EXPECT_EQ(game.Scripts().Count("conv 10c04"), 1);
}

}  // namespace
