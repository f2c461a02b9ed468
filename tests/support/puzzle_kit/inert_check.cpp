/*
 * Builds a one-piece scene, plays the mouse on it and then checks that the piece is where it was
 * placed and no sound was opened.
 */
#include "tests/support/puzzle_kit/inert_check.h"

#include <gtest/gtest.h>

#include <string>

namespace puzzle_kit {

void ExpectInertWithOnePiece(const InertCase& inertCase) {
    PuzzleGame game;
    game.AddScene("test_inert", inertCase.controller)
        .Sprite(std::string("scenes\\test\\") + inertCase.piece)
        .At(100, 100, 10)
        .Picture(40, 40);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(inertCase.inert(game));
    if (inertCase.byPress) {
        game.Press(120, 120);
        game.Move(300, 300);
        game.Frame(16);
        game.Release(300, 300);
    } else {
        game.Click(120, 120);
        game.Move(300, 300);
        game.Frame(16);
        game.Click(300, 300);
        game.RightClick(300, 300);
    }
    inertCase.tryMore(game);
    // Whatever the input started must finish first, or a late move would escape the checks below.
    ASSERT_TRUE(game.Settle());
    game.Frames(3);
    std::string name = inertCase.piece;
    // The object is looked up without its extension: "chain1.png" becomes "chain1".
    name = name.substr(0, name.rfind('.'));
    CGameObject* piece = game.Object(name.c_str());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_position.x, 100.0f);
    EXPECT_EQ(piece->m_position.y, 100.0f);
    EXPECT_EQ(piece->m_position.z, 10.0f);
    EXPECT_EQ(piece->m_rotation.z, 0.0f);
    EXPECT_TRUE(game.Sounds().Sounds().empty());
}

}  // namespace puzzle_kit
