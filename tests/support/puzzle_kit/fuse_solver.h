#pragma once
// Fills the fuse box puzzle's box the way a player who has worked it out does: the fuses of
// each colour, in the order of their numbers below, go into the three columns from the left,
// each into the place of its colour (the box shows which colour each place asks for). Each
// column then counts 100.

namespace puzzle_kit {

inline constexpr int kFuseColours = 5;
// Blue, green, purple, red and yellow; the box's rows, and the colours they ask for.
inline constexpr int kFuseValues[kFuseColours][3] = {
    {8, 16, 32}, {12, 28, 21}, {19, 37, 6}, {26, 4, 17}, {35, 15, 24}};
inline constexpr int kBoxColours[5][3] = {{3, 4, 0}, {0, 2, 3}, {4, 0, 1}, {1, 3, 2}, {2, 1, 4}};

// The colour of the fuse with that number, -1 for none.
int FuseColour(int value);
// The box place (row x 3 + column) of the fuse with that number, -1 for none.
int FuseBoxPlace(int value);
// The box place of that column asking for that colour.
int BoxPlaceFor(int colour, int column);

}  // namespace puzzle_kit
