#pragma once
// Chapter 2, the cellar, played by input alone: each solver starts in the settled hub, goes
// into its close-up by the hub's spot, solves the puzzle from what the scene shows (the pieces'
// places, the colours on the recipe and the plaque, which chain lies on top, the order in which
// the shapes light) and comes back to the hub with the banner shown.

#include <vector>

#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {

bool SolveCellarGlass(PuzzleRoomGame& game);
bool SolveCellarAcid(PuzzleRoomGame& game);
bool SolveCellarBells(PuzzleRoomGame& game);
bool SolveCellarChains(PuzzleRoomGame& game);
bool SolveCellarDiary(PuzzleRoomGame& game);

// From the hub: every puzzle of the cellar, then frames until the way onward shows (it is
// not taken). False when a puzzle failed or the way never showed.
bool PlayChapter2(PuzzleRoomGame& game);

// In the glass close-up, settled: which piece (0 to 19) stands on each place, read from the
// pieces' positions on the grid; empty when the pieces do not lie on a grid of four by five.
std::vector<int> GlassArrangement();
// Two places side by side or one above the other swapped by two clicks, the slide waited out.
void SwapGlass(PuzzleRoomGame& game, int first, int second);
// Clicks the middle of the hot spot or object with this label in the current scene.
bool ClickLabel(PuzzleRoomGame& game, const char* label);

}  // namespace demo_test
