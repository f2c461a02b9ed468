#pragma once
// The voodoo puzzle: a doll with six body hot spots and a tray of three pins (red, blue,
// green). A click takes a pin, which hangs from the cursor by its point while every click
// comes to the puzzle; the next sticks it into the body part under the cursor, sending a pin
// already there back to the tray, or puts it back. A pin in its own part lights its colour and
// stays for good; the third colour in place solves the doll. Nothing moves before the player
// owns the voodoo book.

#include <cstdint>

#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzleVoodoo : public CPuzzle {
public:
    static constexpr int kBodyParts = 6;
    static constexpr int kPins = 3;
    static constexpr float kLiftDepth = 5005.0f;

    CPuzzleVoodoo();

    // The held pin's point follows the cursor.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // With the book: drops the held pin or takes one; without it, the doll's conversation.
    void OnLButtonDown(int16_t x, int16_t y) override;
    void Init(const char* key, CScene* scene) override;
    // While a pin is held every click comes here.
    bool IsCapturingInput() override;
    bool IsSkipBlocked() override;

    // The tray pin taken at the point, or pulled out of a body part under the cursor; null
    // when none.
    CGameObject* PickUpPin(int16_t x, int16_t y);
    void DropPin();

    bool IsInert() const { return m_inert; }
    CGameObject* HeldPin() const { return m_heldPin; }
    int16_t HeldIndex() const { return m_heldIndex; }
    // The colour stuck in the body part, -1 when none.
    int16_t StuckIn(int16_t part) const { return m_stuck[part]; }
    CGameObject* BodyPart(int16_t part) const { return m_bodyParts[part]; }
    CGameObject* TrayPin(int16_t colour) const { return m_pins[colour]; }
    CGameObject* StuckPin(int16_t colour) const { return m_pins[kPins + colour]; }

private:
    // The first visible body part, in index order, that the cursor hits; -1 when none.
    int16_t BodyPartAtCursor(bool withPinOnly) const;

    CGameObject* m_heldPin = nullptr;
    CCarriedPiece m_carry;  // where the held pin was taken
    int16_t m_heldIndex = 0;
    CGameObject* m_bodyParts[kBodyParts] = {};
    int16_t m_stuck[kBodyParts] = {-1, -1, -1, -1, -1, -1};
    CGameObject* m_pins[kPins * 2] = {};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
