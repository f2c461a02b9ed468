/*
 * Each draw advances one shared state, so equal seeds repeat equal sequences.
 */
#include "shell/random.h"

namespace {
uint32_t g_randomState = 1;
}

void GameSeedRandom(uint32_t seed) { g_randomState = seed; }

int GameRandom() {
    g_randomState = g_randomState * 214013u + 2531011u;
    // The low bits, which repeat soonest, are dropped; state 1 first yields 41.
    return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

int GameRandomBelow(int n) { return n > 0 ? GameRandom() % n : 0; }
