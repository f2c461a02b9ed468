#pragma once
// The charts puzzle: the twenty-four tiles of a chart are dealt onto the wrong places; the
// player selects a tile and then any other to exchange the two, until every tile is home.
// The tile under the cursor and the selected tile show enlarged.

#include <cstdint>

#include "controllers/puzzles/kit/home_board.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/select_swap.h"
#include "engine/scene/puzzle.h"

class CPuzzleCharts : public CPuzzle {
public:
    static constexpr int kTiles = 24;

    CPuzzleCharts();

    // The tile under the cursor grows, the one it left shrinks back (the selected one stays).
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Selects, deselects or exchanges.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds "tab1" to "tab24", whose places are their homes, and deals.
    void Init(const char* key, CScene* scene) override;

    // Every place is as large as tile 0, grown by 3 pixels; -1 beside every place.
    int16_t PlaceAt(int32_t x, int32_t y) const;
    void SwapTiles(int16_t a, int16_t b);
    bool IsSolved() const { return m_board.IsSolved(); }

    int16_t TileOn(int16_t place) const { return m_board.PieceOn(place); }
    int16_t Selected() const { return m_pick.Selected(); }
    int16_t Hovered() const { return m_pick.Hovered(); }
    bool IsInert() const { return m_inert; }

private:
    void ScaleTile(int16_t place, float scale);

    CGameObject* m_tiles[kTiles] = {};
    CHomeBoard m_board;
    CSelectSwap m_pick{CSelectSwap::REFUSE_DESELECTS};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
