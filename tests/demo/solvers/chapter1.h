#pragma once
// Chapter 1 played by input alone: each puzzle solved from what it shows, each starting and
// ending settled in the room that holds it, and the whole chapter from the hall to the boat at
// the quay. They report what went wrong as test failures and return false.

#include <cstddef>

#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {

// The hall: the chest's close-up, the key taken from it, back in the hall.
bool TakeTheKeyFromTheChest(PuzzleRoomGame& game);

// The study: the gate dials, the stone rings and the shields.
bool SolveTheDials(PuzzleRoomGame& game);
bool SolveTheRings(PuzzleRoomGame& game);
bool SolveTheShields(PuzzleRoomGame& game);

// The parlour: the bookcase and the fuse box.
bool SortTheBooks(PuzzleRoomGame& game);
bool FillTheFuseBox(PuzzleRoomGame& game);

// The workroom: the bulb from the shelf lights the clock, whose hands are set; the strips laid
// together show the cabinet's code.
bool SetTheClock(PuzzleRoomGame& game);
bool OpenTheCabinet(PuzzleRoomGame& game);

// The annex: the note's password, the pipes, the organ's tune.
bool TypeThePassword(PuzzleRoomGame& game);
bool JoinThePipes(PuzzleRoomGame& game);
bool PlayTheOrgan(PuzzleRoomGame& game);

// The quay: the marsh bridge in the dark and the broken mirror.
bool CrossTheMarshBridge(PuzzleRoomGame& game);
bool MendTheMirror(PuzzleRoomGame& game);

// Where a player would click a hidden-object item: the point of it deepest inside what shows.
bool PointOnItem(const CGameObject* item, int* x, int* y);
// The store room's hidden-object game: finds count unfound things of the list, in list order.
bool FindInTheStore(PuzzleRoomGame& game, size_t count);
// From the tower: into the store room, everything found, settled on the roof.
bool ClearTheStore(PuzzleRoomGame& game);

// From the settled hall to the quay with every puzzle solved and the boat that leaves the
// chapter visible.
bool PlayChapter1(PuzzleRoomGame& game);

// Shared by the chapters' play: frames of 100 ms until the game waits for the player, hurrying
// conversations and closing tutorial prompts by clicks as a player does.
bool WaitForThePlayer(PuzzleRoomGame& game, int maxFrames = 400);
// Clicks the visible object whose script starts the given chapter ("node N").
bool ClickTheWayToChapter(PuzzleRoomGame& game, int chapter);

}  // namespace demo_test
