#pragma once
// A puzzle's run of chapter tags ("glass0" to "glass19") read and set as a script sets them.

#include <cstdint>
#include <string>
#include <vector>

namespace puzzle_kit {

class PuzzleGame;

// The format holds one %d, numbered from 0.
std::vector<int16_t> ReadTagRow(const PuzzleGame& game, const char* format, int count);
// One script of "tag" commands, run until the game is idle again; false if it is not.
bool WriteTagRow(PuzzleGame& game, const char* format, const std::vector<int16_t>& values);

}  // namespace puzzle_kit
