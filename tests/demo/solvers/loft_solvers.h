#pragma once
// The loft's three puzzles solved by input alone, from what the close-up shows: each starts in
// its settled close-up and returns once the win banner runs (false, with a failure, when it
// does not), so that a whole-game play-through can use them too.

#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {

// Eight queens, one to a row, on the squares of a solution of the rule the plaque gives.
bool SolveQueens(PuzzleRoomGame& game);
// Each shingle onto the cells the plan shows in its colour.
bool SolveRoof(PuzzleRoomGame& game);
// Each pin into the part of the doll marked in its colour; the book of dolls must be owned.
bool SolveVoodoo(PuzzleRoomGame& game);

}  // namespace demo_test
