#pragma once
// The books puzzle: thirty-two books in eight colours and four widths stand shuffled on four
// shelves of eight. Two books swap when they are as wide as each other (anywhere) or stand
// side by side; the shelves are solved when every four neighbouring places hold the four
// books of one colour. A glow marks the selected book and the one under the cursor.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/select_swap.h"
#include "engine/scene/puzzle.h"

class CPuzzleBooks : public CPuzzle {
public:
    static constexpr int kColours = 8;
    static constexpr int kWidths = 4;
    static constexpr int kShelves = 4;
    static constexpr int kPlacesPerShelf = 8;
    static constexpr int kPlaces = kShelves * kPlacesPerShelf;
    static constexpr int kGroupSize = 4;
    static constexpr int kWidthPixels = 25;  // per unit of width
    static constexpr int kBookHeight = 100;

    struct Place {
        int16_t colour = 0;  // 0 to 7
        int16_t width = 1;   // 1 to 4
        float x = 0.0f;      // the place's top-left on the screen
        float y = 0.0f;
    };

    CPuzzleBooks();

    // The hovered place follows the cursor.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Selects, deselects, moves the selection or swaps.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the board "lib_back_game", the books and the glows, then deals.
    void Init(const char* key, CScene* scene) override;

    // The first place whose book's rectangle holds the point, else -1.
    int16_t BookAt(int32_t x, int32_t y) const;
    // Side by side on one shelf.
    static bool AreNeighbours(int16_t a, int16_t b);
    // a < b.
    void SwapBooks(int16_t a, int16_t b);
    bool IsSolved() const;

    const Place& PlaceOf(int16_t place) const { return m_places[place]; }
    int16_t Selected() const { return m_pick.Selected(); }
    int16_t Hovered() const { return m_pick.Hovered(); }
    bool IsInert() const { return m_inert; }

private:
    void Deal();
    void DealShelves();
    CGameObject* BookOn(int16_t place) const;
    void DrawGlow(int16_t place) const;

    CGameObject* m_books[kColours][kWidths] = {};
    Place m_places[kPlaces];
    CGameObject* m_glows[kWidths] = {};
    CGameObject* m_board = nullptr;
    CSelectSwap m_pick{CSelectSwap::REFUSE_MOVES_SELECTION};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
