#pragma once
// Click to take, click to put: a piece lifted above the scene follows the cursor until it is
// dropped or put back where it was taken. Where it was taken is kept here, not in the piece.

#include <cstdint>

class CGameObject;

class CCarriedPiece {
public:
    enum Anchor : int16_t {
        ANCHOR_GRAB,         // the piece keeps the offset at which it was taken
        ANCHOR_CENTRE,       // the cursor holds the piece's centre (integer halves of its size)
        ANCHOR_BOTTOM_LEFT,  // the cursor holds the piece's bottom-left corner (a pin's point)
    };

    // Takes the piece at the cursor and lifts it to the depth.
    void PickUp(CGameObject* piece, float mouseX, float mouseY, Anchor anchor, float liftDepth);
    // Places the piece at the cursor by its anchor; Update calls it every frame.
    void Follow(float mouseX, float mouseY);
    // Lets go of the piece where it is, at the depth; the piece, or null when none was carried.
    CGameObject* Drop(float depth);
    // Puts the piece back where it was taken, at its depth then; the piece or null.
    CGameObject* PutBack();

    bool IsCarrying() const { return m_piece != nullptr; }
    CGameObject* Piece() const { return m_piece; }
    float TakenX() const { return m_takenX; }
    float TakenY() const { return m_takenY; }
    float TakenDepth() const { return m_takenDepth; }

private:
    CGameObject* m_piece = nullptr;
    Anchor m_anchor = ANCHOR_GRAB;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_takenX = 0.0f;
    float m_takenY = 0.0f;
    float m_takenDepth = 0.0f;
};
