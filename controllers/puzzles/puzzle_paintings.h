#pragma once
// The paintings puzzle: four season paintings hang on a wall in the wrong order. A click takes
// a painting off its place (it follows the cursor, which then belongs to the puzzle alone) and
// the next hangs it on another place, whose painting goes to the place it was taken from.
// Spring, summer, fall and winter from left to right finish it. The scene file hangs them in
// that order; every visit starts them as winter, spring, summer, fall.

#include <cstdint>

#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzlePaintings : public CPuzzle {
public:
    static constexpr int kPaintings = 4;
    static constexpr float kLiftDepth = 5005.0f;
    static constexpr float kHungDepth = 0.0f;

    CPuzzlePaintings();

    // The carried painting follows the cursor by its centre.
    void Update(float seconds) override;
    // The captions while the bar shows its first tab and the puzzle is unsolved.
    void DrawOverlay() override;
    // Takes a painting, or hangs the carried one.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the paintings, whose places are where the scene hangs them, and deals them.
    void Init(const char* key, CScene* scene) override;
    // While a painting is carried every click comes here.
    bool IsCapturingInput() override;

    // The first place, in order, whose rectangle (the size of painting 0) holds the point.
    int16_t PlaceAt(int32_t x, int32_t y) const;
    void PickUp(int16_t place);
    // Hangs the carried painting on the place under the cursor, or back where it was taken.
    void Drop();
    // Winter, spring, summer, fall.
    void Deal();
    bool IsSolved() const;

    int16_t PaintingOn(int16_t place) const { return m_order[place]; }
    int16_t PlaceX(int16_t place) const { return m_placeX[place]; }
    int16_t PlaceY(int16_t place) const { return m_placeY[place]; }
    const CGameObject* Carried() const { return m_carry.Piece(); }
    int16_t CarriedFrom() const { return m_carriedFrom; }
    bool IsInert() const { return m_inert; }

private:
    void Hang(int16_t place);

    CGameObject* m_paintings[kPaintings] = {};
    int16_t m_placeX[kPaintings] = {};
    int16_t m_placeY[kPaintings] = {};
    int16_t m_order[kPaintings] = {0, 1, 2, 3};
    int16_t m_width = 0;
    int16_t m_height = 0;
    CCarriedPiece m_carry;
    int16_t m_carriedFrom = -1;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
