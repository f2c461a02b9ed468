#pragma once
// The game's one random generator: whole numbers 0 to 32767, seeded once from the tick count.
// Never std::rand, whose range and sequence differ.

#include <cstdint>

void GameSeedRandom(uint32_t seed);
int GameRandom();
// A number below n (the generator's value modulo n); 0 when n is not positive.
int GameRandomBelow(int n);
