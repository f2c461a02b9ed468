/*
 * Turns the unit quad and a world matrix into six screen vertices, flipping y from upward to
 * downward on the way; out needs room for all six.
 */
#include "engine/objects/ortho_quad.h"

using namespace platform;

namespace {

constexpr D3DXVECTOR3 kCorners[4] = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f},
                                     {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
constexpr int kQuadCorner[6] = {0, 1, 2, 0, 2, 3};
constexpr float kCornerU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
// V runs against y: the corners at y = -0.5 land lower on an unrotated screen quad, so they take V
// = 1, the picture's bottom edge.
constexpr float kCornerV[4] = {1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

D3DXVECTOR2 OrthoPointToScreen(const D3DXVECTOR3& point) {
    return D3DXVECTOR2{point.x + 512.0f, 384.0f - point.y};
}

SpriteVertex* AppendOrthoQuad(SpriteVertex* out, const D3DXMATRIX& world, D3DCOLOR colour) {
    D3DXVECTOR2 corners[4];
    for (int c = 0; c < 4; ++c) {
        D3DXVECTOR3 placed;
        D3DXVec3TransformCoord(&placed, &kCorners[c], &world);
        corners[c] = OrthoPointToScreen(placed);
    }
    for (int v = 0; v < 6; ++v) {
        const int c = kQuadCorner[v];
        *out++ = SpriteVertex{corners[c].x, corners[c].y, colour, kCornerU[c], kCornerV[c]};
    }
    return out;
}
