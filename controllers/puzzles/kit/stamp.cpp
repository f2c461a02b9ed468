/*
 * Draws a piece through its own DrawAt; a null piece draws nothing.
 */
#include "controllers/puzzles/kit/stamp.h"

#include "engine/objects/game_object.h"

void StampPiece(CGameObject* piece, float x, float y, float z, int16_t alpha, float degrees) {
    if (piece) piece->DrawAt(x, y, z, alpha, degrees);
}
