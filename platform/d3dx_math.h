#pragma once
// Vectors, matrices, quaternions and colours with Direct3D's conventions: row vectors
// (v' = v * M), translation in the last row, angles in radians. The screen's y grows downward,
// so a positive rotation about z turns clockwise there.

#include <cstdint>

#include "platform/device.h"

namespace platform {

struct D3DXVECTOR2 {
    float x = 0.0f, y = 0.0f;
};

struct D3DXVECTOR3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct D3DXQUATERNION {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// m[row][column]; m[3][0..2] is the translation.
struct D3DXMATRIX {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct D3DCOLORVALUE {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// A colour of four floats; as a D3DCOLOR each channel is clamped to 0..1 and rounded to 0..255.
struct D3DXCOLOR {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    operator D3DCOLOR() const;  // NOLINT: converts implicitly, as the D3DX colour does
};

// Only the diffuse colour is used (as an object's tint); the rest is kept as set.
struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power = 0.0f;
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = a * b (a applied first); out may be a or b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// Scaling about the scaling centre along the axes of the scaling rotation, then the rotation
// about the rotation centre, then the translation: out = Tsc^-1 Rsr^-1 S Rsr Tsc Trc^-1 R Trc T.
// Any argument may be null (no centre, no rotation, unit scaling, no translation).
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCentre,
                                     const D3DXQUATERNION* scalingRotation,
                                     const D3DXVECTOR3* scaling, const D3DXVECTOR3* rotationCentre,
                                     const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation);
// Left-handed orthographic projection of a w x h volume centred on the origin, y up.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zNear, float zFar);

// Roll about z first, then pitch about x, then yaw about y.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll);

// (x, y, 0, 1) * M, divided by the resulting w.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);
// (x, y, z, 1) * M, divided by the resulting w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);

}  // namespace platform
