/*
 * Computes the matrices, quaternions and transformed points declared in the header. The matrix
 * builders start from the identity that a default D3DXMATRIX holds and overwrite only the entries
 * that differ. Products go through Multiplied, which returns a new matrix, so a result can be
 * stored over one of its own operands. The composite transformation chains these pieces from left
 * to right in the order they act on a row vector.
 */
#include "platform/d3dx_math.h"

#include <cmath>

namespace platform {

namespace {

// The negated test also sends NaN to 0, which a plain "value <= 0" would let through to the
// integer conversion. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint32_t ChannelByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return uint32_t(value * 255.0f + 0.5f);
}

// Entry (i, j) is row i of a times column j of b; with row vectors this means a acts first.
D3DXMATRIX Multiplied(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, x, y, z);
    return t;
}

}  // namespace

// Packs alpha into the top byte, then red, green and blue: r 1, g 0.5, b 0, a 1 becomes
// 0xFFFF8000.
D3DXCOLOR::operator D3DCOLOR() const {
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX{};
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    *out = Multiplied(*a, *b);
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    *out = D3DXMATRIX{};
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX{};
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX{};
    // The first row is where the x axis lands: at a quarter turn (1, 0) goes to (0, 1), which is
    // downward on the screen.
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

// Expects a unit quaternion, as nothing is normalised here. With x = y = 0, z = sin(a/2) and w =
// cos(a/2), the entries reduce to cos a and sin a exactly where D3DXMatrixRotationZ puts them.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX{};
    out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out->m[0][1] = 2.0f * (x * y + z * w);
    out->m[0][2] = 2.0f * (x * z - y * w);
    out->m[1][0] = 2.0f * (x * y - z * w);
    out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out->m[1][2] = 2.0f * (y * z + x * w);
    out->m[2][0] = 2.0f * (x * z + y * w);
    out->m[2][1] = 2.0f * (y * z - x * w);
    out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCentre,
                                     const D3DXQUATERNION* scalingRotation,
                                     const D3DXVECTOR3* scaling, const D3DXVECTOR3* rotationCentre,
                                     const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation) {
    // Starts as the identity, so a part left out by a null argument changes nothing. Building in a
    // local leaves out untouched until the end.
    D3DXMATRIX m;
    const D3DXVECTOR3 sc = scalingCentre ? *scalingCentre : D3DXVECTOR3{};
    if (scaling) {
        // srInverse begins as the identity too; the loop fills only its 3x3 part and relies on the
        // last row and column being right already.
        D3DXMATRIX s, sr, srInverse;
        D3DXMatrixScaling(&s, scaling->x, scaling->y, scaling->z);
        if (scalingRotation) {
            D3DXMatrixRotationQuaternion(&sr, scalingRotation);
            // A rotation's inverse is its transpose.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) srInverse.m[i][j] = sr.m[j][i];
            s = Multiplied(Multiplied(srInverse, s), sr);
        }
        // Moving the centre to the origin and back keeps it fixed: with centre 10 and scale 2, x =
        // 10 stays at 10 and x = 12 goes to 14.
        m = Multiplied(Multiplied(Translation(-sc.x, -sc.y, -sc.z), s), Translation(sc.x, sc.y, sc.z));
    }
    if (rotation) {
        const D3DXVECTOR3 rc = rotationCentre ? *rotationCentre : D3DXVECTOR3{};
        D3DXMATRIX r;
        D3DXMatrixRotationQuaternion(&r, rotation);
        m = Multiplied(m, Multiplied(Multiplied(Translation(-rc.x, -rc.y, -rc.z), r),
                                     Translation(rc.x, rc.y, rc.z)));
    }
    // Applied last, so the offset is neither scaled nor turned.
    if (translation) m = Multiplied(m, Translation(translation->x, translation->y, translation->z));
    *out = m;
    return out;
}

// Maps x = w/2 to 1 and y = h/2 to 1, and depth to (z - zNear) / (zFar - zNear), so zNear gives 0
// and zFar gives 1. The sizes must be nonzero and the two depths different.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zNear, float zFar) {
    *out = D3DXMATRIX{};
    out->m[0][0] = 2.0f / w;
    out->m[1][1] = 2.0f / h;
    out->m[2][2] = 1.0f / (zFar - zNear);
    out->m[3][2] = zNear / (zNear - zFar);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll) {
    // Quaternions carry half angles. With yaw and pitch zero only z = sin(roll/2) and w =
    // cos(roll/2) remain, a pure roll.
    const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    out->x = cy * sp * cr + sy * cp * sr;
    out->y = sy * cp * cr - cy * sp * sr;
    out->z = cy * cp * sr - sy * sp * cr;
    out->w = cy * cp * cr + sy * sp * sr;
    return out;
}

D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    // Copied first, so out may be the same vector as v.
    const float x = v->x, y = v->y;
    const float w = x * m->m[0][3] + y * m->m[1][3] + m->m[3][3];
    // A zero w yields the origin instead of a division by zero; matrices without projection give w
    // = 1.
    const float inv = w != 0.0f ? 1.0f / w : 0.0f;
    out->x = (x * m->m[0][0] + y * m->m[1][0] + m->m[3][0]) * inv;
    out->y = (x * m->m[0][1] + y * m->m[1][1] + m->m[3][1]) * inv;
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const float x = v->x, y = v->y, z = v->z;
    const float w = x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + m->m[3][3];
    const float inv = w != 0.0f ? 1.0f / w : 0.0f;
    const float rx = x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + m->m[3][0];
    const float ry = x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + m->m[3][1];
    const float rz = x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2] + m->m[3][2];
    out->x = rx * inv;
    out->y = ry * inv;
    out->z = rz * inv;
    return out;
}

}  // namespace platform
