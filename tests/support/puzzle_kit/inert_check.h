#pragma once
// A puzzle started on a scene that holds only one of its pieces stays inert: it says so, and
// whatever the player tries, that piece neither moves nor turns and nothing sounds.

#include <functional>

#include "tests/support/puzzle_kit/puzzle_game.h"

namespace puzzle_kit {

struct InertCase {
    const char* controller;  // the scene's controller word
    const char* piece;       // the one piece's file name under scenes\test
    // Whether the started controller counts itself inert (each puzzle has its own class).
    std::function<bool(PuzzleGame&)> inert;
    // What the player tries on it, after clicks, a carry and a right click.
    std::function<void(PuzzleGame&)> tryMore = [](PuzzleGame&) {};
    bool byPress = false;  // dragged with the button held rather than carried by clicks
};

void ExpectInertWithOnePiece(const InertCase& inertCase);

}  // namespace puzzle_kit
