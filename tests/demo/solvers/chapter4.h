#pragma once
// Chapter 4, the lighthouse's lamp room, played by looking: each puzzle's solver reads what
// its close-up shows (the blocks' turns, where the chart pieces lie, the vases' signs, the
// reels' stop row, the pins against the gold line and the gauge) and plays it by clicks.

#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {

inline constexpr const char* kChapter4Hub = "node4_light";

// From the lamp room settled (or about to settle): solves the five puzzles one by one and
// returns in the lamp room once the stair to the lantern shows. False when a puzzle was not
// solved or the stair does not show.
bool PlayChapter4(PuzzleRoomGame& game);

// Each from its close-up settled; true when the puzzle's win began (its tag is then set by the
// chapter's event).
bool SolveHex(PuzzleRoomGame& game);
bool SolveCharts(PuzzleRoomGame& game);
bool SolveVases(PuzzleRoomGame& game);
bool SolveKnot(PuzzleRoomGame& game);
bool SolveLockpick(PuzzleRoomGame& game);

// Where the lamp room's spot into each close-up lies, and the close-up's back spot.
struct Chapter4Room {
    const char* scene;
    const char* tag;
    const char* lamp;
    int x, y;
};
extern const Chapter4Room kChapter4Rooms[5];  // hex, lock-pick, knot, charts, vases
inline constexpr int kChapter4BackX = 512, kChapter4BackY = 646;

}  // namespace demo_test
