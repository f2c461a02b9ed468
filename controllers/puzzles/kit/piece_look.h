#pragma once
// How a puzzle marks its pieces: a tint, the colour the picture's colours are multiplied by
// (white leaves the picture as painted), and a scale on both axes about the picture's centre.

#include <cstdint>

#include "platform/d3dx_math.h"

class CGameObject;

using Tint = platform::D3DCOLORVALUE;
inline constexpr Tint kTintWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetTint(CGameObject* piece, const Tint& tint);
Tint TintOf(const CGameObject* piece);
// A stamp (see stamp.h) in the tint; the piece is white again afterwards.
void StampTinted(CGameObject* piece, float x, float y, float z, int16_t alpha, const Tint& tint);
void SetScale(CGameObject* piece, float scale);
