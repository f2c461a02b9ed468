#pragma once
// The boathouse's three puzzles solved by a player's clicks from what the close-ups show:
// each starts in its settled close-up and returns once the win banner runs (false when the
// puzzle could not be solved that way). A whole-game play-through reuses them.

#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {

// Swaps balls until every side of the rack makes the slate's 46.
bool SolvePool(PuzzleRoomGame& game);
// Puts every tile in a place of its ring, or of the overlap.
bool SolveVenn(PuzzleRoomGame& game);
// Hangs the paintings in the plaque's order.
bool SolvePaintings(PuzzleRoomGame& game);

}  // namespace demo_test
