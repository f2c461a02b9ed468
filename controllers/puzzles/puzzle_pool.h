#pragma once
// The pool puzzle: fifteen numbered balls lie in a triangular rack of five rows. A click
// selects a ball (it turns reddish) and a click on another swaps the two; the sum of each of
// the rack's three sides stands beside it. When the three sums are equal the rack is done.
// Each visit starts with the balls as the scene lays them out, ball n on place n - 1.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/select_swap.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"

class CGameObject;

class CPuzzlePool : public CPuzzle {
public:
    static constexpr int kPlaces = 15;
    static constexpr int kSides = 3;
    static constexpr int kPlacesPerSide = 5;
    static constexpr int16_t kSumFont = 12;

    // One rack place: the ball lying there now and the place's rectangle.
    struct PoolBall {
        CGameObject* sprite = nullptr;
        int16_t number = 0;
        platform::RECT place{0, 0, 0, 0};
    };

    CPuzzlePool();

    // The captions, then each side's sum in its box.
    void DrawOverlay() override;
    // Selects a ball, swaps it with a second one, or lets the selection go.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the balls ("1.png" to "15.png", by their exact file names) and the board
    // ("den_back_game"), whose place sets the sum boxes'.
    void Init(const char* key, CScene* scene) override;

    int16_t GetSideSum(int16_t side) const;
    // The first place, in order, whose rectangle holds the point; -1 for none.
    int16_t BallAt(int32_t x, int32_t y) const;
    // The two selected places exchange their balls.
    void SwapBalls();
    bool IsSolved() const;

    static const int16_t* SidePlaces(int16_t side);
    const PoolBall& Place(int16_t place) const { return m_places[place]; }
    const platform::RECT& SumBox(int16_t side) const { return m_sumBoxes[side]; }
    int16_t FirstSelection() const { return m_first; }
    bool IsInert() const { return m_inert; }

private:
    platform::RECT m_sumBoxes[kSides] = {};
    PoolBall m_places[kPlaces];
    int16_t m_first = -1;
    int16_t m_second = -1;
    CSelectSwap m_pick{CSelectSwap::REFUSE_OR_MISS_DESELECTS};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
