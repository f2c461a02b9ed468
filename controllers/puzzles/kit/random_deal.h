#pragma once
// Random deals on the game's one generator (a number below n is its value modulo n), in the
// order the puzzles draw, so one seed gives one deal. Deals that must not start solved are
// dealt again while they come out solved.

#include <cstdint>
#include <vector>

// Deals no puzzle may repeat beyond: a board that cannot be dealt unsolved keeps its last deal.
inline constexpr int kMaxDeals = 10000;

// A number below n not yet taken, drawing again while the number is taken; -1 when every
// number is taken. taken has room for n.
int16_t DrawUntaken(int16_t n, const std::vector<bool>& taken);
// A permutation of 0 to n - 1 dealt place by place, each place drawing until it names an
// element not yet dealt.
std::vector<int16_t> DealPermutation(int16_t n);
bool IsIdentity(const std::vector<int16_t>& arrangement);

// Runs deal() once, then again while solved() holds, at most kMaxDeals times; the number of
// deals made.
template <class Deal, class Solved>
int DealUntilUnsolved(Deal&& deal, Solved&& solved) {
    int deals = 0;
    do {
        deal();
        ++deals;
    } while (solved() && deals < kMaxDeals);
    return deals;
}
