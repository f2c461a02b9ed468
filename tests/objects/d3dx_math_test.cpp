/*
 * Checks the D3DX-style maths by sending known points and angles through it and comparing the
 * results with values worked out by hand. Points are row vectors, so in a product A * B the matrix
 * A acts first; the local rotation helpers follow that layout and serve as a reference independent
 * of the quaternion code. Rotations take the path angles, quaternion, matrix, point, so a wrong
 * sign or order in one step shows up in the final coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx_math.h"

namespace {

using namespace platform;

constexpr float kPi = 3.14159265f;

D3DXVECTOR2 Through(const D3DXMATRIX& m, float x, float y) {
    D3DXVECTOR2 in{x, y}, out;
    D3DXVec2TransformCoord(&out, &in, &m);
    return out;
}

// Only the four turning entries are written, so the default-constructed matrix has to be the
// identity already. The y axis turns towards +z for a positive angle.
D3DXMATRIX RotationX(float a) {
    D3DXMATRIX m;
    m.m[1][1] = std::cos(a);
    m.m[1][2] = std::sin(a);
    m.m[2][1] = -std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
}

// The minus sign sits in the upper row here, opposite to RotationX, because a positive angle turns
// +z towards +x.
D3DXMATRIX RotationY(float a) {
    D3DXMATRIX m;
    m.m[0][0] = std::cos(a);
    m.m[0][2] = -std::sin(a);
    m.m[2][0] = std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
}

TEST(D3DXMathTest, YawPitchRollTurnsRollFirstThenPitchThenYaw) {
    struct Angles { float yaw, pitch, roll; };
    // Each angle is first tried alone, so a sign error is not hidden by the others; the mixed
    // cases then fix the order.
    for (Angles a : {Angles{0.3f, 0.0f, 0.0f}, Angles{0.0f, -0.7f, 0.0f}, Angles{0.0f, 0.0f, 1.1f},
                     Angles{0.4f, 1.2f, -2.0f}, Angles{kPi, 0.0f, 0.5f}}) {
        D3DXQUATERNION q;
        D3DXQuaternionRotationYawPitchRoll(&q, a.yaw, a.pitch, a.roll);
        D3DXMATRIX fromQuaternion, z, x = RotationX(a.pitch), y = RotationY(a.yaw), expected;
        D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
        D3DXMatrixRotationZ(&z, a.roll);
        D3DXMatrixMultiply(&expected, &z, &x);
        // The product is written over its own left operand, so the multiplication must not read
        // entries it has already replaced.
        D3DXMatrixMultiply(&expected, &expected, &y);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(fromQuaternion.m[i][j], expected.m[i][j], 1e-5f)
                    << a.yaw << " " << a.pitch << " " << a.roll << " at " << i << "," << j;
    }
}

TEST(D3DXMathTest, PositiveRollTurnsClockwiseOnTheScreen) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationYawPitchRoll(&q, 0.0f, 0.0f, kPi / 2);
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &q);
    // Right of the centre goes down the screen (y grows downward).
    D3DXVECTOR2 p = Through(m, 1.0f, 0.0f);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(D3DXMathTest, TransformationScalesThenTurnsAboutTheCentreThenMoves) {
    // v' = ((v * S) - rc) * R + rc + t
    const D3DXVECTOR3 scaling{2.0f, 3.0f, 1.0f}, centre{10.0f, 20.0f, 0.0f}, move{100.0f, 50.0f, 0.0f};
    D3DXQUATERNION quarter;
    D3DXQuaternionRotationYawPitchRoll(&quarter, 0.0f, 0.0f, kPi / 2);
    struct Case { const D3DXVECTOR3* s; const D3DXVECTOR3* rc; const D3DXQUATERNION* r; const D3DXVECTOR3* t; float x, y, ex, ey; };
    // A null argument leaves its step out. The last row goes (5,7) scaled to (10,21), less the
    // centre (0,1), turned (-1,0), plus the centre (9,20), moved to (109,70).
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 5, 7, 5, 7},
        {&scaling, nullptr, nullptr, nullptr, 5, 7, 10, 21},
        {nullptr, nullptr, nullptr, &move, 5, 7, 105, 57},
        {nullptr, &centre, &quarter, nullptr, 10, 20, 10, 20},    // the centre stays
        {nullptr, &centre, &quarter, nullptr, 11, 20, 10, 21},    // right of it turns below it
        {&scaling, &centre, &quarter, &move, 5, 7, 109, 70},     // (10,21)-(10,20) turned: (-1,0)
    };
    for (const Case& c : cases) {
        D3DXMATRIX m;
        D3DXMatrixTransformation(&m, nullptr, nullptr, c.s, c.rc, c.r, c.t);
        D3DXVECTOR2 p = Through(m, c.x, c.y);
        EXPECT_NEAR(p.x, c.ex, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.ey, 1e-4f) << c.x << "," << c.y;
    }
}

TEST(D3DXMathTest, ScalingCentreAndRotationShapeTheScaling) {
    const D3DXVECTOR3 scaling{2.0f, 1.0f, 1.0f}, centre{4.0f, 4.0f, 0.0f};
    D3DXQUATERNION quarter;
    D3DXQuaternionRotationYawPitchRoll(&quarter, 0.0f, 0.0f, kPi / 2);
    D3DXMATRIX m;
    D3DXMatrixTransformation(&m, &centre, nullptr, &scaling, nullptr, nullptr, nullptr);
    EXPECT_NEAR(Through(m, 5.0f, 5.0f).x, 6.0f, 1e-5f);  // scaled away from the centre
    EXPECT_NEAR(Through(m, 5.0f, 5.0f).y, 5.0f, 1e-5f);
    // Scaling along axes turned a quarter: the stretch is along y.
    D3DXMatrixTransformation(&m, nullptr, &quarter, &scaling, nullptr, nullptr, nullptr);
    // The point itself is not turned: the axes are turned, the stretch is applied and the turn is
    // undone, so scaling.x = 2 acts on y.
    EXPECT_NEAR(Through(m, 1.0f, 1.0f).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Through(m, 1.0f, 1.0f).y, 2.0f, 1e-5f);
}

TEST(D3DXMathTest, OrthoLHMapsTheScreenVolumeToClipSpace) {
    D3DXMATRIX m;
    D3DXMatrixOrthoLH(&m, 1024.0f, 768.0f, 0.0f, 1.0f);
    D3DXVECTOR3 corner{512.0f, -384.0f, 0.5f}, out;
    D3DXVec3TransformCoord(&out, &corner, &m);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_FLOAT_EQ(out.y, -1.0f);
    EXPECT_FLOAT_EQ(out.z, 0.5f);
    // The near plane is not at zero here: depth is (z - 1) / (3 - 1), so z = 1 gives 0.
    D3DXMatrixOrthoLH(&m, 2.0f, 2.0f, 1.0f, 3.0f);
    D3DXVECTOR3 nearPoint{0.0f, 0.0f, 1.0f};
    D3DXVec3TransformCoord(&out, &nearPoint, &m);
    EXPECT_FLOAT_EQ(out.z, 0.0f);
}

TEST(D3DXMathTest, ColourChannelsAreClampedAndRounded) {
    // 0.5 * 255 = 127.5 rounds up to 0x80, where truncation would give 0x7F.
    EXPECT_EQ(D3DCOLOR(D3DXCOLOR{1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF8000u);
    // 0.002 * 255 = 0.51 becomes 1 and 0.25 * 255 = 63.75 becomes 0x40; 2.0 and -1.0 are clamped
    // to 0xFF and 0.
    EXPECT_EQ(D3DCOLOR(D3DXCOLOR{2.0f, -1.0f, 0.002f, 0.25f}), 0x40FF0001u);
}

}  // namespace
