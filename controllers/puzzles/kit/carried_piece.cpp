/*
 * Carries one borrowed piece at a time by writing its m_position. PickUp records place, depth and
 * cursor offset before it lifts the piece, Follow derives the position from the cursor, and Drop
 * or PutBack ends the carry and returns the piece.
 */
#include "controllers/puzzles/kit/carried_piece.h"

#include "engine/objects/game_object.h"

void CCarriedPiece::PickUp(CGameObject* piece, float mouseX, float mouseY, Anchor anchor,
                           float liftDepth) {
    // A null piece ends the current carry but leaves the recorded place as it was.
    m_piece = piece;
    if (!piece) return;
    m_anchor = anchor;
    m_takenX = piece->m_position.x;
    m_takenY = piece->m_position.y;
    m_takenDepth = piece->m_position.z;
    m_offsetX = mouseX - m_takenX;
    m_offsetY = mouseY - m_takenY;
    piece->m_position.z = liftDepth;
    // With the cursor at 120 and the piece at x 100, ANCHOR_GRAB keeps the offset 20 and so x 100;
    // the other anchors move the piece to the cursor at once.
    Follow(mouseX, mouseY);
}

void CCarriedPiece::Follow(float mouseX, float mouseY) {
    if (!m_piece) return;
    float x = mouseX, y = mouseY;
    switch (m_anchor) {
        case ANCHOR_GRAB:
            x -= m_offsetX;
            y -= m_offsetY;
            break;
        case ANCHOR_CENTRE:
            x -= float(m_piece->m_imageWidth / 2);
            y -= float(m_piece->m_imageHeight / 2);
            break;
        case ANCHOR_BOTTOM_LEFT:
            y -= float(m_piece->m_imageHeight);
            break;
    }
    m_piece->m_position.x = x;
    m_piece->m_position.y = y;
}

CGameObject* CCarriedPiece::Drop(float depth) {
    CGameObject* piece = m_piece;
    m_piece = nullptr;
    if (piece) piece->m_position.z = depth;
    return piece;
}

CGameObject* CCarriedPiece::PutBack() {
    CGameObject* piece = m_piece;
    m_piece = nullptr;
    if (!piece) return nullptr;
    piece->m_position = {m_takenX, m_takenY, m_takenDepth};
    return piece;
}
