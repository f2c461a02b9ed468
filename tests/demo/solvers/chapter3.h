#pragma once
// Chapter 3, the chapel, played by input alone: each close-up solved from what it shows (the
// tarot's and the lock's tags, the bars' and the card's places), each returning to the hub.

#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {

// From the settled hub: every puzzle solved, back in the hub with the door out showing (not
// clicked). False as soon as a step fails.
bool PlayChapter3(PuzzleRoomGame& game);

// Each from its settled close-up; true once its solved tag is set (the tarot, lock, crypt and
// gears also wait for the win banner).
bool SolveTarot(PuzzleRoomGame& game);
bool SolveLock(PuzzleRoomGame& game);
bool SolveCipher(PuzzleRoomGame& game);
bool SolveCrypt(PuzzleRoomGame& game);
bool SolveGears(PuzzleRoomGame& game);

// One turn of the tarot's ring to the left, and one card slid between the ring and the inner
// place of a side (0 top, 1 right, 2 bottom, 3 left), each back at rest.
void TurnTarotRingLeft(PuzzleRoomGame& game);
void SlideTarotCard(PuzzleRoomGame& game, int side);

}  // namespace demo_test
