#pragma once
// What the player sees of a board whose pieces rest at the homes of their places: which piece
// stands on each place, read from where the scene's objects are.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"

namespace puzzle_kit {

class PuzzleGame;

// For each home, the index of the piece (by its name) standing exactly there, depth and all;
// -1 where none does.
std::vector<int16_t> PiecesAtHomes(const PuzzleGame& game, const std::vector<std::string>& pieces,
                                   const std::vector<platform::D3DXVECTOR3>& homes);

}  // namespace puzzle_kit
