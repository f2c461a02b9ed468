/*
 * Checks how puzzles find their pieces among a scene's objects by name, and what a puzzle does
 * when some are not there. The first test tries the name rule on bare strings. The second runs the
 * binder over a hand-built scene, where objects are searched in the order they were added. The
 * last starts whole puzzles in scenes with too few pieces and expects no commands and no sounds
 * from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/puzzle_chains.h"
#include "controllers/puzzles/puzzle_crest.h"
#include "controllers/puzzles/puzzle_diary.h"
#include "controllers/puzzles/puzzle_garden.h"
#include "controllers/puzzles/puzzle_gate.h"
#include "controllers/puzzles/puzzle_hex.h"
#include "engine/objects/obj_hotspot.h"
#include "engine/scene/scene.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

TEST(PieceBinding, ANameFollowedByADigitIsAnotherName) {
    struct Case {
        const char* path;
        const char* name;
        bool holds;
    };
    // Letter case is ignored, and only a digit right after the name spoils the match: an
    // underscore, a dot, a backslash or the end of the path does not. An empty name matches
    // nothing.
    const Case cases[] = {
        {"scenes\\lab\\chain1.png", "chain1", true},
        {"scenes\\lab\\chain10.png", "chain1", false},
        {"scenes\\lab\\chain12.png", "chain1", false},
        {"scenes\\lab\\CHAIN1.PNG", "chain1", true},
        {"scenes\\lab\\chain1_glow.png", "chain1", true},
        {"scenes\\lab1\\chain10.png", "lab1", true},  // a later place may still match
        {"scenes\\hall\\block_17.png", "block_1", false},
        {"scenes\\hall\\block_1", "block_1", true},  // the end of the path ends the name
        {"scenes\\hall\\block_1.png", "", false},
        {"", "block_1", false},
        {"scenes\\garden\\outer_circle.png", "outer_circle", true},
        {"scenes\\garden\\outer_circl.png", "outer_circle", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoldsPieceName(c.path, c.name), c.holds) << c.path << " / " << c.name;
}

class SceneOfPieces : public testing::Test {
protected:
    // The scene takes ownership, and the returned pointer stays good while the list grows, because
    // the list moves the owning pointers and not the objects. Without a label the description is
    // left as it was constructed.
    CGameObject* Add(const char* path, const char* label = nullptr, bool hotSpot = false) {
        std::unique_ptr<CGameObject> object =
            hotSpot ? std::make_unique<CObjHotSpot>() : std::make_unique<CGameObject>();
        object->m_name = path;
        if (label) object->m_description = MakeOwnedText(label);
        CGameObject* raw = object.get();
        scene.m_objects->m_objects.push_back(std::move(object));
        return raw;
    }

    // Add pushes into the object list, so the list has to exist before a test body runs.
    void SetUp() override {
        scene.m_sceneName = "scenes\\test\\test_pieces.mor";
        scene.m_objects = std::make_unique<CObjectFactory>();
    }

    CScene scene;
};

TEST_F(SceneOfPieces, TheFirstWholeNameInSceneOrderBindsAndAMissingOneIsReportedOnce) {
    // The order is part of the test: chain10 stands before chain1, and 11.png before 1.png, so a
    // search that took the first partial match would return the wrong object.
    CGameObject* chain10 = Add("scenes\\test\\chain10.png");
    CGameObject* chain1 = Add("scenes\\test\\chain1.png");
    CGameObject* secondChain1 = Add("scenes\\test\\extra\\chain1.png");
    CGameObject* lever = Add("scenes\\test\\lever_spot", "Lever", true);
    CGameObject* labelledSprite = Add("scenes\\test\\plaque.png", "Plaque");
    CGameObject* ball11 = Add("scenes\\pool\\11.png");
    CGameObject* ball1 = Add("scenes\\pool\\1.png");

    CPieceBinder binder(&scene, "puzzle_test");
    EXPECT_EQ(binder.Bind("chain1"), chain1);
    EXPECT_EQ(binder.Bind("Chain10"), chain10);
    EXPECT_NE(binder.Bind("chain1"), secondChain1);
    EXPECT_EQ(binder.Bind("lever"), lever) << "a hot spot by its label";
    EXPECT_EQ(binder.BindLabel("PLAQUE"), labelledSprite);
    // A file name has to match whole: "chain1.png" and "11.png" both end in "1.png" and come
    // earlier, yet neither is taken.
    EXPECT_EQ(binder.BindFile("1.png"), ball1);
    EXPECT_EQ(binder.BindFile("11.PNG"), ball11);
    EXPECT_EQ(FindPiece(&scene, "plaque"), labelledSprite) << "the image path names it too";
    EXPECT_EQ(FindPiece(&scene, "Plaque.png"), labelledSprite);
    EXPECT_TRUE(binder.AllFound());

    CGameObject* series[3] = {};
    // Asks for chain0, chain1 and chain2. A gap makes the result false but does not stop the
    // search, so chain1 still lands in its own slot.
    EXPECT_FALSE(binder.BindSeries("chain%d", 0, 3, series));
    EXPECT_EQ(series[0], nullptr);
    EXPECT_EQ(series[1], chain1);
    EXPECT_EQ(series[2], nullptr);
    EXPECT_EQ(binder.BindFile("2.png"), nullptr);
    EXPECT_FALSE(binder.AllFound());
    // Missing names are listed in the order they were asked for, with the series pattern already
    // filled in.
    EXPECT_EQ(binder.Missing(), (std::vector<std::string>{"chain0", "chain2", "2.png"}));
}

// A scene lacking a piece leaves its puzzle inert: its actions and clicks do nothing, and
// nothing reaches for the missing piece.
TEST(PieceBinding, APuzzleMissingAPieceStaysInert) {
    struct Case {
        const char* word;
        std::vector<std::string> pieces;  // what the scene has
        std::vector<std::pair<std::string, std::string>> actions;
    };
    // Each scene has a few real pieces, so binding gets partly through before it fails. The hex
    // scene has block_10 and block_11 but no block_1, and neither may stand in for it when "turn
    // 0" arrives.
    const Case cases[] = {
        {"puzzle_gate", {"game_letter1"}, {{"left", ""}, {"right", ""}}},
        {"puzzle_garden", {"outer_circle", "middle_circle"}, {{"lever", "1"}, {"lever", "3"}}},
        {"puzzle_crest", {"crest0_0", "crest0_1"}, {{"crest", "0"}, {"crest", "4"}}},
        {"puzzle_chains", {"chain1", "chain10", "chain11", "chain12"}, {{"reset", ""}}},
        {"puzzle_diary", {"shape_star", "shape_triangle", "shape_diamond"}, {{"shape", "0"}}},
        {"puzzle_hex", {"block_10", "block_11"}, {{"turn", "0"}, {"turn", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PuzzleGame game;
        puzzle_kit::PuzzleScene& scene = game.AddScene("test_missing", c.word);
        // The pieces lie on top of each other, so the single click at (130, 130) falls inside
        // every one of them.
        for (const std::string& piece : c.pieces)
            scene.Sprite("scenes\\test\\" + piece + ".png")
                .At(100, 100, 10)
                .Picture(60, 60)
                .Hit(100, 100, 160, 160);
        // The sounds are supplied so that the silence checked at the end comes from the puzzle and
        // not from a scene without sounds.
        game.AddSounds({"sounds\\click3.ogg", "sounds\\slide_short.ogg", "sounds\\chains_reset.ogg",
                        "sounds\\shape0.ogg"});
        ASSERT_TRUE(game.Start());
        CPuzzle* puzzle = game.Controller();
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->m_kind, PUZZLE_KIND_PUZZLE);
        // Time runs before any input, so a puzzle that moves or sounds by itself from frame to
        // frame would be caught too.
        game.Seconds(6.0f, kQuickFrameMs);
        game.Click(130, 130);
        for (const auto& [word, argument] : c.actions) {
            game.Action(word, argument);
            // The queue is checked before more frames run, since they could empty it and hide a
            // command that the action had sent.
            EXPECT_TRUE(game.Queue().empty()) << word;
            game.Seconds(1.0f, kQuickFrameMs);
        }
        EXPECT_TRUE(game.Sounds().Sounds().empty());
        // The base still runs its banner.
        game.Action("win");
        EXPECT_EQ(puzzle->m_winState, 1);
    }
}

}  // namespace
