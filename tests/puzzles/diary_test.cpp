/*
 * Runs the diary puzzle in a small built scene and checks its show of four shapes, the presses
 * that must repeat it, and its completion event. One number names a shape's picture, sound, tag
 * and action argument, so the tests can move freely between them. They follow the show by its
 * sounds, which are turned back into shape numbers in the order heard. A test has to let the show
 * run out before it presses, since presses made earlier are ignored, and it lets queued scripts
 * settle before it reads their effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_diary.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Commands = std::vector<std::string>;

// The index is the shape number, and the names serve as tag names too. The tag test sets the first
// three in a loop and the last by name, so shape_square has to stay last.
constexpr const char* kShapes[] = {"shape_star", "shape_triangle", "shape_diamond",
                                   "shape_square"};

std::string ShapeSound(int shape) { return "sounds\\shape" + std::to_string(shape) + ".ogg"; }

// Four hidden shapes, each under the hot spot that presses it, and the four shape tags.
void BuildDiary(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_diary", "puzzle_diary");
    for (int i = 0; i < CPuzzleDiary::kShapes; ++i) {
        const int32_t x = 150 + 200 * i;
        scene.Sprite(std::string("scenes\\test\\") + kShapes[i] + ".png")
            .At(float(x), 250, 10)
            .Picture(100, 100)
            .Hidden();
        scene.HotSpot("scenes\\test\\press_" + std::to_string(i))
            .Hit(x, 250, x + 100, 350)
            .Script("action shape " + std::to_string(i));
        game.AddSound(ShapeSound(i));
        game.Chapter().Tag(kShapes[i]);
    }
    // With +1 the tag is a counter: a second completion would show as 2.
    game.Chapter().Tag("diary_done").Event("puzzle_diary", "tag diary_done +1");
}

// The shape sounds heard, as shape numbers.
std::vector<int16_t> ShapesHeard(PuzzleGame& game) {
    std::vector<int16_t> shapes;
    // The outer loop runs over the sounds, so the result keeps the order heard, repeats included;
    // sounds that belong to no shape are left out.
    for (const std::string& sound : game.Sounds().Sounds())
        for (int16_t i = 0; i < CPuzzleDiary::kShapes; ++i)
            if (sound == ShapeSound(i)) shapes.push_back(i);
    return shapes;
}

TEST(DiaryPuzzle, TheOrderIsShownThenRepeatedAndAWrongShapeShowsItAgain) {
    PuzzleGame game;
    BuildDiary(game);
    ASSERT_TRUE(game.Start(7));
    auto* diary = game.ControllerAs<CPuzzleDiary>();
    ASSERT_NE(diary, nullptr);
    const std::vector<int16_t> order = diary->Order();
    // The order is read from the controller, so the checks fit whichever order it holds. Its size
    // must be sure before order[3] is used as an index.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(diary->m_keepObjectsOnResume, 1);

    // Frames of 16 ms until the next shape sound; -1 when none comes within two seconds.
    auto framesToNextShape = [&] {
        // Counting from here makes sounds heard earlier irrelevant. The -1 returned after 125
        // frames fails the callers' checks.
        const size_t heard = ShapesHeard(game).size();
        for (int frames = 1; frames <= 125; ++frames) {
            game.Frame(16);
            if (ShapesHeard(game).size() > heard) return frames;
        }
        return -1;
    };
    game.Sounds().Clear();
    ASSERT_GT(framesToNextShape(), 0);
    EXPECT_EQ(ShapesHeard(game), std::vector<int16_t>{order[0]});
    EXPECT_TRUE(game.Object(kShapes[order[0]])->IsVisible());
    // Presses wait for the show: no sound, no light.
    game.Action("shape", std::to_string(order[1]));
    EXPECT_EQ(ShapesHeard(game), std::vector<int16_t>{order[0]});
    EXPECT_FALSE(game.Object(kShapes[order[1]])->IsVisible());
    // Each shape is lit for a second; the next lights in the frame after.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(framesToNextShape(), 64, 1) << i;
    EXPECT_EQ(ShapesHeard(game), order);
    // The fourth shape has only just lit, so its second must pass before presses count; the
    // further 0.6 s let its light fade out.
    game.Seconds(1.1f);
    EXPECT_EQ(diary->Phase(), DIARY_INPUT);
    game.Seconds(0.6f);
    for (const char* shape : kShapes) EXPECT_FALSE(game.Object(shape)->IsVisible()) << shape;

    struct Press {
        std::string argument;
        Commands queued;
        bool sounds;
    };
    const Commands kWrong = {"wait 1", "conv 1e04", "action reset"};
    const Press presses[] = {
        {"4", {}, false},  // no shape of the diary
        {"", {}, false},
        {"-1", {}, false},
        {std::to_string(order[0]), {}, true},
        {std::to_string(order[1]), {}, true},
        {std::to_string(order[3]), kWrong, true},  // order[2] comes third
    };
    game.Sounds().Clear();
    for (const Press& press : presses) {
        SCOPED_TRACE(press.argument);
        const size_t heard = game.Sounds().Sounds().size();
        game.Action("shape", press.argument);
        // The queue is read straight after the action, before a frame can run it, so the wrong
        // press shows all three commands still waiting.
        EXPECT_EQ(game.Queue(), press.queued);
        EXPECT_EQ(game.Sounds().Sounds().size(), heard + (press.sounds ? 1 : 0));
    }
    EXPECT_TRUE(game.Object(kShapes[order[1]])->IsVisible()) << "a pressed shape stays lit";

    // The queued reset puts the lights out and, a second later, shows the same order again.
    game.Sounds().Quiet();
    game.Sounds().Clear();
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(diary->Phase(), DIARY_PAUSE);
    // At 16 ms a frame, the one-second pause ends in frame 63 (1008 ms). Shapes follow each other
    // 64 frames apart, because the next lights one frame after the last has had its second.
    EXPECT_NEAR(framesToNextShape(), 63, 1);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(framesToNextShape(), 64, 1) << i;
    EXPECT_EQ(ShapesHeard(game), order);
    EXPECT_EQ(game.Tag("diary_done"), 0);
}

TEST(DiaryPuzzle, TheTestActionFinishesOnlyWithAllFourTagsWhileTheDiaryWaits) {
    PuzzleGame game;
    BuildDiary(game);
    ASSERT_TRUE(game.Start());
    auto* diary = game.ControllerAs<CPuzzleDiary>();
    ASSERT_NE(diary, nullptr);
    for (int i = 0; i < 3; ++i) game.Script(std::string("tag ") + kShapes[i]);
    game.Action("test");  // during the show: ignored
    // Long enough for the wait before the first shape and for four shapes of about a second each.
    game.Seconds(5.2f, kQuickFrameMs);
    ASSERT_EQ(diary->Phase(), DIARY_INPUT);
    game.Action("TEST");
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("diary_done"), 0) << "three of the four tags";
    game.Script("tag shape_square");
    game.Action("test");
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("diary_done"), 1);
    game.Action("test");
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("diary_done"), 1);
}

TEST(DiaryPuzzle, PlaysToCompletionOnceByRepeatingWhatItShows) {
    PuzzleGame game;
    BuildDiary(game);
    ASSERT_TRUE(game.Start(2024));
    auto* diary = game.ControllerAs<CPuzzleDiary>();
    ASSERT_NE(diary, nullptr);
    // The player watches and listens: the order is what the sounds said.
    game.Sounds().Clear();
    game.Seconds(5.2f, kQuickFrameMs);
    const std::vector<int16_t> heard = ShapesHeard(game);
    ASSERT_EQ(heard.size(), 4u);
    // The clicks sound the shapes as well, but heard is a copy taken before them, so it does not
    // grow during the loop.
    for (int16_t shape : heard) {
        // The centre of the shape's hot spot: shape 2 spans x 550 to 650 and is clicked at 600.
        game.Click(200.0f + 200.0f * float(shape), 300.0f);
        ASSERT_TRUE(game.Settle());
    }
    EXPECT_EQ(diary->Phase(), DIARY_DONE);
    EXPECT_EQ(game.Tag("diary_done"), 1);
    // Done, the shapes take no more presses.
    game.Sounds().Clear();
    game.Click(200.0f + 200.0f * float(heard[0]), 300.0f);
    ASSERT_TRUE(game.Settle());
    EXPECT_TRUE(game.Sounds().Sounds().empty());
    EXPECT_EQ(game.Tag("diary_done"), 1);
}

}  // namespace
