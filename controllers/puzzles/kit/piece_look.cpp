/*
 * Writes tint and scale straight into the piece, where they stay until set again; SetTint and
 * SetScale ignore a null piece.
 */
#include "controllers/puzzles/kit/piece_look.h"

#include "controllers/puzzles/kit/stamp.h"
#include "engine/objects/game_object.h"

void SetTint(CGameObject* piece, const Tint& tint) {
    if (piece) piece->m_material.Diffuse = tint;
}

Tint TintOf(const CGameObject* piece) { return piece ? piece->m_material.Diffuse : kTintWhite; }

void StampTinted(CGameObject* piece, float x, float y, float z, int16_t alpha, const Tint& tint) {
    SetTint(piece, tint);
    StampPiece(piece, x, y, z, alpha);
    // Goes back to white, not to the tint held before, so one set earlier with SetTint is lost.
    SetTint(piece, kTintWhite);
}

void SetScale(CGameObject* piece, float scale) {
    if (!piece) return;
    piece->m_scale.x = scale;
    piece->m_scale.y = scale;
}
