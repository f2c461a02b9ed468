#pragma once
// The stained-glass puzzle: twenty pieces of a window lie scrambled on a grid of four columns
// and five rows. The player swaps two pieces that lie side by side or one above the other,
// and they slide into each other's places, until every piece is home. The arrangement is kept
// in the chapter tags "glass0" to "glass19", so it stands as it was left at the next visit.

#include <cstdint>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/home_board.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/select_swap.h"
#include "controllers/puzzles/kit/tag_array.h"
#include "controllers/puzzles/kit/timed_swap.h"
#include "engine/scene/puzzle.h"

class CPuzzleGlass : public CPuzzle {
public:
    static constexpr int kPieces = 20;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;

    CPuzzleGlass();

    // Runs the slide; at its end the arrangement is saved and tested.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Selects a piece, or swaps it with a neighbour; ignored while pieces slide.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the pieces, whose places are their homes, then restores the saved arrangement or
    // deals a new one.
    void Init(const char* key, CScene* scene) override;

    // A 109-pixel square from each place's home; -1 beside every place.
    int16_t SlotAt(int32_t x, int32_t y) const;
    static bool IsAdjacent(int16_t a, int16_t b);
    static int16_t RowOf(int16_t place) { return int16_t(place / kColumns); }
    static int16_t ColumnOf(int16_t place) { return int16_t(place % kColumns); }
    void SaveArrangement() const;
    bool IsSolved() const { return m_board.IsSolved(); }

    int16_t PieceOn(int16_t place) const { return m_board.PieceOn(place); }
    int16_t Selected() const { return m_pick.Selected(); }
    bool IsSliding() const { return m_slide.IsRunning(); }
    bool IsInert() const { return m_inert; }

private:
    // A saved arrangement: glass0 or glass1 above 0, and the twenty tags a permutation.
    bool RestoreArrangement();
    void FinishSwap();

    CGameObject* m_pieces[kPieces] = {};
    CHomeBoard m_board;
    CSelectSwap m_pick{CSelectSwap::REFUSE_OR_MISS_DESELECTS};
    CTimedSwap m_slide{0.5f};
    int16_t m_sliding[2] = {-1, -1};  // the places whose pieces slide
    bool m_inert = true;
    CTagArray m_tags{"glass%d", 0, kPieces};
    CSolvedLatch m_solved;
};
