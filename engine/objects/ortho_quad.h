#pragma once
// The textured squares of the particle batches (particle systems and effect emitters): the unit
// quad placed by a world transform in the orthographic space of the 1024 x 768 screen (origin at
// its centre, y upward), turned into back-buffer vertices, two triangles each.

#include "platform/d3dx_math.h"
#include "platform/sprite.h"

// A point of the orthographic space in back-buffer pixels: (x + 512, 384 - y).
platform::D3DXVECTOR2 OrthoPointToScreen(const platform::D3DXVECTOR3& point);

// The six vertices of the corners (-0.5, -0.5), (-0.5, 0.5), (0.5, 0.5) and (0.5, -0.5) through
// the world transform, as triangles A B C and A C D, with the picture upright on screen; returns
// the place after the last vertex written.
platform::SpriteVertex* AppendOrthoQuad(platform::SpriteVertex* out, const platform::D3DXMATRIX& world,
                                        platform::D3DCOLOR colour);
