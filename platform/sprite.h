#pragma once
// The D3DX sprite: textures drawn as quads through a 4x4 transform with a colour that modulates
// them, in back-buffer pixels, clipped by the device's viewport and filtered linearly. Any
// affine transform works (scaling, rotation, mirrors, skew). The same triangle drawing serves
// the particle and emitter batches.

#include <cstdint>

#include "platform/d3dx_math.h"
#include "platform/device.h"
#include "platform/texture.h"
#include "platform/win_types.h"

namespace platform {

inline constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 0x00000001;
inline constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 0x00000002;
inline constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x00000010;

class ID3DXSprite {
public:
    ULONG AddRef();
    ULONG Release();

    // D3DXSPRITE_ALPHABLEND draws with normal alpha blending. D3DXSPRITE_DONOTMODIFY_RENDERSTATE
    // draws with the states prepared by SetAdditiveSpriteStates, else with alpha blending.
    // Without either flag the quads are drawn opaque. Fails while a batch is open.
    HRESULT Begin(DWORD flags);
    HRESULT SetTransform(const D3DXMATRIX* transform);
    HRESULT GetTransform(D3DXMATRIX* transform);
    // Draws the source rectangle of the texture (null: all of it) with its top-left corner at
    // position - centre (null: the origin), then through the transform. Only inside a batch.
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* centre,
                 const D3DXVECTOR3* position, D3DCOLOR colour);
    HRESULT Flush();
    // Ends the batch; prepared additive states end with it.
    HRESULT End();
    // The sprite counts as a device resource that must be let go before a reset: between
    // OnLostDevice and OnResetDevice it draws nothing and does not hold the reset back.
    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

    struct Impl;

private:
    friend HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);
    explicit ID3DXSprite(IDirect3DDevice9* device);
    ~ID3DXSprite();
    ULONG refs_ = 1;
    Impl* impl_;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);

// The additive sprite states: ONE/ONE blending, where texels whose alpha is 0 add nothing and
// a colour of alpha 0 draws nothing. They hold for the next sprite begun with
// D3DXSPRITE_DONOTMODIFY_RENDERSTATE, until its End; no other drawing inherits them.
void SetAdditiveSpriteStates(IDirect3DDevice9* device);

struct SpriteVertex {
    float x = 0.0f, y = 0.0f;  // back-buffer pixels
    D3DCOLOR colour = 0xFFFFFFFF;
    float u = 0.0f, v = 0.0f;  // 0..1 across the texture
};

enum class SpriteBlend {
    Opaque,
    Alpha,              // SRCALPHA / INVSRCALPHA
    AdditiveAlphaTest,  // ONE / ONE; texels of alpha 0 and colours of alpha 0 add nothing
    Additive,           // ONE / ONE; the alphas play no part
};

enum class SpriteFilter { Point, Linear };

// Draws count vertices as triangles, three each, textured with the texture's pixels and
// modulated by the vertex colours, clipped by the device's viewport.
HRESULT DrawTexturedTriangles(IDirect3DDevice9* device, IDirect3DTexture9* texture,
                              const SpriteVertex* vertices, int count, SpriteBlend blend,
                              SpriteFilter filter);

}  // namespace platform
