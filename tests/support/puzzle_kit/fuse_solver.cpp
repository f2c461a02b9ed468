/*
 * Looks up a fuse's colour and column by its number, then the box row asking for that colour in
 * that column.
 */
#include "tests/support/puzzle_kit/fuse_solver.h"

namespace puzzle_kit {

int FuseColour(int value) {
    for (int colour = 0; colour < kFuseColours; ++colour)
        for (int v : kFuseValues[colour])
            if (v == value) return colour;
    return -1;
}

int BoxPlaceFor(int colour, int column) {
    for (int row = 0; row < 5; ++row)
        if (kBoxColours[row][column] == colour) return row * 3 + column;
    return -1;
}

// Fuse 28 is colour 1, column 1; row 4 asks for it there, giving 4 * 3 + 1 = 13.
int FuseBoxPlace(int value) {
    const int colour = FuseColour(value);
    if (colour < 0) return -1;
    for (int column = 0; column < 3; ++column)
        if (kFuseValues[colour][column] == value) return BoxPlaceFor(colour, column);
    return -1;
}

}  // namespace puzzle_kit
