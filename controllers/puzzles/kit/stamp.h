#pragma once
// Stamps: a puzzle draws one picture at several places in a frame (pegs, glows, digits) with
// the object's own DrawAt, whether the scene shows the object or not; the object keeps its
// place, alpha and roll.

#include <cstdint>

class CGameObject;

// At (x, y) and depth z, with the alpha (usually the scene's) and turned by degrees (0: the
// piece's own roll).
void StampPiece(CGameObject* piece, float x, float y, float z, int16_t alpha, float degrees = 0.0f);
