#pragma once
// For the platform layer only: what lies behind textures and surfaces, and the renderer's copy
// of a texture for drawing.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/texture.h"

namespace platform {

// The renderer's copies of one texture's pixels.
enum class TextureVariant {
    Plain,
    AlphaTested,  // colour zeroed and alpha 0 where alpha is 0, alpha 255 elsewhere
    Opaque,       // alpha 255 everywhere
    Count,
};

struct IDirect3DTexture9::Impl {
    IDirect3DDevice9* device = nullptr;  // holds a reference
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_MANAGED;
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, row after row; empty while restore stands in
    // For a texture that keeps no copy of its pixels: gives them again when needed.
    TextureRestore restore;
    bool locked = false;
    bool lockWrites = false;
    // Renderer copies, valid for the renderer generation they were made on.
    SDL_Texture* copies[int(TextureVariant::Count)] = {};
    uint32_t generation = 0;
    bool stale[int(TextureVariant::Count)] = {true, true, true};

    // Width and height of the part that holds any pixel other than transparent black (0, 0 for
    // none), measured again after each change; a texture without a copy counts as all used.
    UINT usedWidth = 0;
    UINT usedHeight = 0;
    bool usedKnown = false;

    ~Impl();
    // The pixels in memory again (from restore when there is no copy); false when they cannot be.
    bool Materialize();
    // Lets the copy go again when restore can give it back.
    void DropPixels();
    void ForgetCopies(bool destroy);
    void MarkChanged();
    void MeasureUsed();
    // The copy for drawing, made or brought up to date; null when the renderer cannot make it.
    SDL_Texture* Live(TextureVariant variant);
};

struct IDirect3DSurface9::Impl {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_SCRATCH;
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> own;               // a plain surface's pixels, made on first use
    IDirect3DTexture9* parent = nullptr;     // a texture level's surface: holds a reference
    bool locked = false;

    // A plain surface's pixels start transparent black; they are only allocated when first
    // asked for, so a surface that is filled whole by a decode never clears them first.
    uint32_t* Pixels() {
        if (parent) return parent->impl()->pixels.data();
        if (own.empty()) own.assign(size_t(width) * height, 0);
        return own.data();
    }
};

struct TextureAccess {
    static IDirect3DTexture9* NewTexture(IDirect3DTexture9::Impl* impl) { return new IDirect3DTexture9(impl); }
    static IDirect3DSurface9* NewSurface(IDirect3DSurface9::Impl* impl) { return new IDirect3DSurface9(impl); }
};

}  // namespace platform
