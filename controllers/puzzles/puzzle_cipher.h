#pragma once
// The cipher puzzle: a click takes the cipher card, which follows the cursor over the book's
// page and locks onto its place there as soon as it comes near it; another click lets it go.
// Once locked it stays there on every later visit. The page clips what is drawn below the
// foreground, the card with it. Its kind stays none: the bar offers neither instructions nor
// a skip here.

#include <cstdint>

#include "controllers/puzzles/kit/carried_piece.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzleCipher : public CPuzzle {
public:
    // The card's place, from the page's corner.
    static constexpr int32_t kTargetX = 36;
    static constexpr int32_t kTargetY = 34;

    // The carried card follows the cursor and locks near its place.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Takes the card, or lets it go.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds "book_bells_cipher" and "book_bells_back"; a locked card starts on its place.
    void Init(const char* key, CScene* scene) override;
    void PreDraw() override;

    // The card may be let go here: wholly on the page, and above the bar when it shows, so
    // that it can be seen and taken again.
    bool CanLeaveCard() const;

    bool IsCarrying() const { return m_carried.IsCarrying(); }
    bool IsInert() const { return m_inert; }

private:
    void LockCard();

    CGameObject* m_card = nullptr;
    CGameObject* m_page = nullptr;
    CCarriedPiece m_carried;
    bool m_inert = true;
};
