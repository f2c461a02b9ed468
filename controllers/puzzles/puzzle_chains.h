#pragma once
// The chains puzzle: twelve chains hang in a heap and come off from the top down, chain 12
// first and chain 1 last; the pairs 10 and 9, and 4 and 3, lie side by side and come off in
// either order. A click on a chain that may not come off yet says so in a conversation line,
// and every chain is put back.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CPuzzleChains : public CPuzzle {
public:
    static constexpr int kChains = 12;

    CPuzzleChains();

    void DrawOverlay() override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    // "reset" puts every chain back.
    void OnAction(const char* word, const char* argument) override;
    // Binds "chain1" to "chain12".
    void Init(const char* key, CScene* scene) override;

    // The chain under the point that may come off now, else -1.
    int16_t ChainToRemoveAt(int16_t x, int16_t y);
    // Chain n (1 to 12) hangs and is hit by its own rectangle or polygon.
    bool HitChain(int16_t x, int16_t y, int16_t n);
    // The first hanging chain hit, in number order, else -1.
    int16_t AnyChainAt(int16_t x, int16_t y);
    void RemoveChain(int16_t n);
    void RestoreChains();

    int16_t NextChain() const { return m_next; }
    bool IsInert() const { return m_inert; }

private:
    CGameObject* Chain(int16_t n) const { return m_chains[n - 1]; }

    int16_t m_next = kChains;
    CGameObject* m_chains[kChains] = {};
    // Taken off, though still fading out and visible: such a chain is never hit again.
    bool m_removed[kChains] = {};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
