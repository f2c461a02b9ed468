#include "platform/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl_device.h"
#include "platform/texture_internal.h"

namespace platform {

namespace {

// The device whose next sprite begun without modifying render states draws additively.
IDirect3DDevice9* g_additiveStatesFor = nullptr;

SDL_Color ColourOf(D3DCOLOR c) {
    return SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24)};
}

SDL_BlendMode OneOne() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

}  // namespace

struct ID3DXSprite::Impl {
    IDirect3DDevice9* device = nullptr;  // holds a reference
    D3DXMATRIX transform;
    bool inBatch = false;
    SpriteBlend blend = SpriteBlend::Alpha;
    bool boundToDevice = false;  // counted as a resource that must go before a reset
};

namespace {

// The alpha test: under additive blending a colour of alpha 0 adds nothing.
bool AlphaTestDrops(SpriteBlend blend, D3DCOLOR colour) {
    return blend == SpriteBlend::AdditiveAlphaTest && (colour >> 24) == 0;
}

// The renderer's copy of a texture, set up to draw with the blend and filter; null when it
// cannot be. fullAlpha: the colour's alpha must not scale the colour.
SDL_Texture* PrepareCopy(IDirect3DTexture9* texture, SpriteBlend blend, SpriteFilter filter,
                         bool* fullAlpha) {
    TextureVariant variant = TextureVariant::Plain;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    *fullAlpha = false;
    switch (blend) {
        case SpriteBlend::Opaque: mode = SDL_BLENDMODE_NONE; break;
        case SpriteBlend::Alpha: mode = SDL_BLENDMODE_BLEND; break;
        case SpriteBlend::AdditiveAlphaTest: variant = TextureVariant::AlphaTested; mode = OneOne(); break;
        case SpriteBlend::Additive: mode = OneOne(); break;
    }
    IDirect3DTexture9::Impl& t = *texture->impl();
    SDL_Texture* copy = t.Live(variant);
    if (!copy) return nullptr;
    if (SDL_SetTextureBlendMode(copy, mode) != 0) {
        // Renderers without custom blending add colour times alpha: give them texels of alpha
        // 255 (or 0 where the alpha test drops them) and vertices of alpha 255.
        if (blend == SpriteBlend::Additive) variant = TextureVariant::Opaque;
        copy = t.Live(variant);
        if (!copy || SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_ADD) != 0) return nullptr;
        *fullAlpha = true;
    }
    // Setting the scale mode reaches the driver at once, even when it does not change.
    const SDL_ScaleMode scale = filter == SpriteFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode current = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(copy, &current) != 0 || current != scale) SDL_SetTextureScaleMode(copy, scale);
    return copy;
}

// A quad that is a rectangle, upright or turned, goes through the renderer's copy: software
// renderers fill rectangles much faster than the same two triangles. False when it is not
// one (sheared, or mirrored and turned), for the caller to draw triangles.
bool CopyRectangle(SDL_Renderer* renderer, IDirect3DTexture9* texture, const RECT& src,
                   const D3DXVECTOR2 (&p)[4], D3DCOLOR colour, SpriteBlend blend, HRESULT* result) {
    *result = D3D_OK;
    const float ex = p[1].x - p[0].x, ey = p[1].y - p[0].y;  // along the top edge
    const float fx = p[3].x - p[0].x, fy = p[3].y - p[0].y;  // down the left edge
    // Square to a thousandth of its size: a turn leaves rounding in the corners.
    const float slack = 1e-3f * (std::fabs(ex) + std::fabs(ey) + std::fabs(fx) + std::fabs(fy));
    if (std::fabs(p[2].x - (p[1].x + fx)) > slack || std::fabs(p[2].y - (p[1].y + fy)) > slack)
        return false;
    SDL_FRect dst;
    SDL_FPoint origin{0.0f, 0.0f};
    double angle = 0.0;
    int flip = SDL_FLIP_NONE;
    if (ey == 0.0f && fx == 0.0f) {
        if (ex == 0.0f || fy == 0.0f) return true;  // nothing to fill
        dst = SDL_FRect{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(ex), std::fabs(fy)};
        if (ex < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
        if (fy < 0.0f) flip |= SDL_FLIP_VERTICAL;
    } else {
        // Turned about its first corner; only a turn, so the edges are square and unmirrored.
        if (ex * fy - ey * fx <= 0.0f || std::fabs(ex * fx + ey * fy) > slack * (std::fabs(ex) + std::fabs(ey)))
            return false;
        dst = SDL_FRect{p[0].x, p[0].y, std::hypot(ex, ey), std::hypot(fx, fy)};
        angle = std::atan2(double(ey), double(ex)) * 180.0 / 3.14159265358979323846;
    }
    bool fullAlpha = false;
    SDL_Texture* copy = PrepareCopy(texture, blend, SpriteFilter::Linear, &fullAlpha);
    if (!copy) {
        *result = D3DERR_INVALIDCALL;
        return true;
    }
    const SDL_Color c = ColourOf(colour);
    SDL_SetTextureColorMod(copy, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(copy, fullAlpha ? 255 : c.a);
    const SDL_Rect from{src.left, src.top, src.right - src.left, src.bottom - src.top};
    const int drawn = angle == 0.0 && flip == SDL_FLIP_NONE
        ? SDL_RenderCopyF(renderer, copy, &from, &dst)
        : SDL_RenderCopyExF(renderer, copy, &from, &dst, angle, &origin, SDL_RendererFlip(flip));
    if (drawn != 0) *result = D3DERR_INVALIDCALL;
    return true;
}

}  // namespace

HRESULT DrawTexturedTriangles(IDirect3DDevice9* device, IDirect3DTexture9* texture,
                              const SpriteVertex* vertices, int count, SpriteBlend blend,
                              SpriteFilter filter) {
    if (!device || !texture || (!vertices && count > 0) || count < 0) return D3DERR_INVALIDCALL;
    SDL_Renderer* renderer = SdlRendererOf(device);
    if (!renderer) return D3DERR_INVALIDCALL;
    count -= count % 3;
    if (count == 0) return D3D_OK;

    bool fullAlpha = false;
    SDL_Texture* copy = PrepareCopy(texture, blend, filter, &fullAlpha);
    if (!copy) return D3DERR_INVALIDCALL;
    SDL_SetTextureColorMod(copy, 255, 255, 255);
    SDL_SetTextureAlphaMod(copy, 255);

    static std::vector<SDL_Vertex> converted;
    converted.clear();
    converted.reserve(size_t(count));
    for (int i = 0; i < count; i += 3) {
        const SpriteVertex* tri = vertices + i;
        if (AlphaTestDrops(blend, tri[0].colour) && AlphaTestDrops(blend, tri[1].colour) &&
            AlphaTestDrops(blend, tri[2].colour))
            continue;
        for (int k = 0; k < 3; ++k) {
            SDL_Vertex v;
            v.position = SDL_FPoint{tri[k].x, tri[k].y};
            v.color = ColourOf(tri[k].colour);
            if (fullAlpha) v.color.a = 255;
            v.tex_coord = SDL_FPoint{tri[k].u, tri[k].v};
            converted.push_back(v);
        }
    }
    if (converted.empty()) return D3D_OK;
    return SDL_RenderGeometry(renderer, copy, converted.data(), int(converted.size()), nullptr, 0) == 0
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

void SetAdditiveSpriteStates(IDirect3DDevice9* device) { g_additiveStatesFor = device; }

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (!sprite) return D3DERR_INVALIDCALL;
    *sprite = nullptr;
    if (!device) return D3DERR_INVALIDCALL;
    *sprite = new ID3DXSprite(device);
    return D3D_OK;
}

ID3DXSprite::ID3DXSprite(IDirect3DDevice9* device) : impl_(new Impl) {
    impl_->device = device;
    device->AddRef();
    impl_->boundToDevice = true;
    AddDeviceBoundResource(device, 1);
}

ID3DXSprite::~ID3DXSprite() {
    IDirect3DDevice9* device = impl_->device;
    if (impl_->boundToDevice) AddDeviceBoundResource(device, -1);
    if (impl_->inBatch && g_additiveStatesFor == device) g_additiveStatesFor = nullptr;
    delete impl_;
    device->Release();
}

ULONG ID3DXSprite::AddRef() { return ++refs_; }

ULONG ID3DXSprite::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT ID3DXSprite::Begin(DWORD flags) {
    if (impl_->inBatch) return D3DERR_INVALIDCALL;
    if (flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE) {
        impl_->blend = g_additiveStatesFor == impl_->device ? SpriteBlend::AdditiveAlphaTest
                                                            : SpriteBlend::Alpha;
    } else {
        impl_->blend = (flags & D3DXSPRITE_ALPHABLEND) ? SpriteBlend::Alpha : SpriteBlend::Opaque;
    }
    impl_->inBatch = true;
    return D3D_OK;
}

HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* transform) {
    if (!transform) return D3DERR_INVALIDCALL;
    impl_->transform = *transform;
    return D3D_OK;
}

HRESULT ID3DXSprite::GetTransform(D3DXMATRIX* transform) {
    if (!transform) return D3DERR_INVALIDCALL;
    *transform = impl_->transform;
    return D3D_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* centre,
                          const D3DXVECTOR3* position, D3DCOLOR colour) {
    if (!impl_->inBatch || !texture) return D3DERR_INVALIDCALL;
    if (!impl_->boundToDevice) return D3D_OK;  // let go for a reset: nothing to draw with
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    RECT src = source ? *source : RECT{0, 0, int32_t(desc.Width), int32_t(desc.Height)};
    if (src.left < 0 || src.top < 0 || src.right <= src.left || src.bottom <= src.top ||
        UINT(src.right) > desc.Width || UINT(src.bottom) > desc.Height)
        return D3DERR_INVALIDCALL;
    if (impl_->blend != SpriteBlend::Opaque) {
        // Blended, transparent black changes nothing: the quad ends one texel past the last
        // pixel that is not (the texel linear filtering still reaches), so a picture in a
        // larger tile fills only its own pixels. The texture coordinates keep their mapping.
        IDirect3DTexture9::Impl& t = *texture->impl();
        t.MeasureUsed();
        const int32_t right = int32_t(std::min(desc.Width, t.usedWidth + 1));
        const int32_t bottom = int32_t(std::min(desc.Height, t.usedHeight + 1));
        if (t.usedWidth == 0 || src.left >= right || src.top >= bottom) return D3D_OK;
        src.right = std::min(src.right, right);
        src.bottom = std::min(src.bottom, bottom);
    }
    const float ox = (position ? position->x : 0.0f) - (centre ? centre->x : 0.0f);
    const float oy = (position ? position->y : 0.0f) - (centre ? centre->y : 0.0f);
    const float w = float(src.right - src.left), h = float(src.bottom - src.top);
    const float u0 = float(src.left) / float(desc.Width), u1 = float(src.right) / float(desc.Width);
    const float v0 = float(src.top) / float(desc.Height), v1 = float(src.bottom) / float(desc.Height);
    const D3DXVECTOR2 corners[4] = {{ox, oy}, {ox + w, oy}, {ox + w, oy + h}, {ox, oy + h}};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    D3DXVECTOR2 placed[4];
    for (int i = 0; i < 4; ++i) D3DXVec2TransformCoord(&placed[i], &corners[i], &impl_->transform);
    if (AlphaTestDrops(impl_->blend, colour)) return D3D_OK;
    SDL_Renderer* renderer = SdlRendererOf(impl_->device);
    if (!renderer) return D3DERR_INVALIDCALL;
    HRESULT copied = D3D_OK;
    if (CopyRectangle(renderer, texture, src, placed, colour, impl_->blend, &copied)) return copied;
    SpriteVertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = SpriteVertex{placed[i].x, placed[i].y, colour, us[i], vs[i]};
    const SpriteVertex triangles[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
    return DrawTexturedTriangles(impl_->device, texture, triangles, 6, impl_->blend,
                                 SpriteFilter::Linear);
}

HRESULT ID3DXSprite::Flush() { return impl_->inBatch ? D3D_OK : D3DERR_INVALIDCALL; }

HRESULT ID3DXSprite::End() {
    if (!impl_->inBatch) return D3DERR_INVALIDCALL;
    impl_->inBatch = false;
    if (impl_->blend == SpriteBlend::AdditiveAlphaTest) g_additiveStatesFor = nullptr;
    return D3D_OK;
}

HRESULT ID3DXSprite::OnLostDevice() {
    if (impl_->boundToDevice) AddDeviceBoundResource(impl_->device, -1);
    impl_->boundToDevice = false;
    return D3D_OK;
}

HRESULT ID3DXSprite::OnResetDevice() {
    if (!impl_->boundToDevice) AddDeviceBoundResource(impl_->device, 1);
    impl_->boundToDevice = true;
    return D3D_OK;
}

}  // namespace platform
