/*
 * Draws numbers without repeats by rejection: the caller keeps the flags of what is taken, and a
 * draw that lands on a taken number is made again. A permutation is that draw repeated, each
 * result flagged before the next.
 */
#include "controllers/puzzles/kit/random_deal.h"

#include <cstddef>

#include "shell/random.h"

namespace {

// Far more draws than any deal needs: past them the first free number is taken, so a deal
// always ends.
constexpr int kMaxDraws = 1 << 20;

}  // namespace

int16_t DrawUntaken(int16_t n, const std::vector<bool>& taken) {
    bool anyFree = false;
    // Tested before any draw, so a full set uses up no random number, and n of 0 or less gives -1
    // without asking the generator.
    for (int16_t i = 0; i < n && !anyFree; ++i) anyFree = !taken[size_t(i)];
    if (!anyFree) return -1;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const int16_t value = int16_t(GameRandomBelow(n));
        if (!taken[size_t(value)]) return value;
    }
    for (int16_t i = 0; i < n; ++i)
        if (!taken[size_t(i)]) return i;
    return -1;
}

std::vector<int16_t> DealPermutation(int16_t n) {
    std::vector<int16_t> dealt;
    if (n <= 0) return dealt;
    std::vector<bool> taken(size_t(n), false);
    for (int16_t place = 0; place < n; ++place) {
        const int16_t value = DrawUntaken(n, taken);
        // Never -1 here: only place numbers are flagged so far, fewer than n.
        taken[size_t(value)] = true;
        dealt.push_back(value);
    }
    return dealt;
}

bool IsIdentity(const std::vector<int16_t>& arrangement) {
    for (size_t i = 0; i < arrangement.size(); ++i)
        if (arrangement[i] != int16_t(i)) return false;
    return true;
}
