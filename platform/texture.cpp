/*
 * Direct3D 9 style textures and surfaces, with the D3DX loaders that fill them, built on SDL
 * renderer textures. A texture keeps its picture as 32-bit ARGB pixels in memory, or a restore
 * function that can rebuild them on demand. Writers change those pixels through locks, surfaces or
 * loaders and then mark the texture changed; Live later uploads them to a renderer copy, one per
 * variant, when that copy is stale. Copies belong to one generation of the device's renderer and
 * are made again after it is recreated. Textures hold a reference on their device, and surfaces
 * taken from a texture hold one on that texture.
 */
#include "platform/texture.h"

#include <SDL.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/image_decoder.h"
#include "platform/sdl_device.h"
#include "platform/system.h"
#include "platform/texture_internal.h"

namespace platform {

namespace {

// The signs are tested before the casts to UINT, since a negative edge would turn into a huge
// number. An empty or inverted rectangle is refused too, so CopyPixels never divides by a zero
// width or height.
bool RectInside(const RECT& r, UINT width, UINT height) {
    return r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top &&
           UINT(r.right) <= width && UINT(r.bottom) <= height;
}

RECT WholeRect(UINT width, UINT height) { return RECT{0, 0, int32_t(width), int32_t(height)}; }

// Copies a rectangle of pixels into another, stretching by nearest pixel when the sizes differ.
void CopyPixels(const uint32_t* src, UINT srcWidth, const RECT& from, uint32_t* dst, UINT dstWidth,
                const RECT& to, D3DCOLOR colorKey) {
    // 64-bit sizes keep the products y * sh and x * sw below from overflowing.
    const int64_t sw = from.right - from.left, sh = from.bottom - from.top;
    const int64_t dw = to.right - to.left, dh = to.bottom - to.top;
    // The key is compared by colour alone: alpha is forced to FF on both sides. A colorKey of 0
    // means no key, so black is keyed by passing FF000000.
    const uint32_t key = colorKey | 0xFF000000u;
    if (sw == dw && sh == dh && colorKey == 0) {
        // Same size, no key: whole rows at a time.
        for (int64_t y = 0; y < dh; ++y)
            std::memcpy(dst + size_t(to.top + y) * dstWidth + size_t(to.left),
                        src + size_t(from.top + y) * srcWidth + size_t(from.left), size_t(dw) * 4);
        return;
    }
    for (int64_t y = 0; y < dh; ++y) {
        // Rounding down picks the source row: stretching 2 rows to 4 reads rows 0, 0, 1, 1. As y
        // stays below dh, the result stays inside the source rectangle.
        const int64_t sy = from.top + y * sh / dh;
        const uint32_t* row = src + size_t(sy) * srcWidth;
        uint32_t* out = dst + size_t(to.top + y) * dstWidth + size_t(to.left);
        for (int64_t x = 0; x < dw; ++x) {
            uint32_t p = row[from.left + x * sw / dw];
            if (colorKey != 0 && (p | 0xFF000000u) == key) p = 0;
            out[x] = p;
        }
    }
}

// Returns 0 when the capabilities cannot be read, which makes the callers refuse any non-zero
// size.
UINT MaxTextureSide(IDirect3DDevice9* device, bool height) {
    D3DCAPS9 caps;
    if (device->GetDeviceCaps(&caps) != D3D_OK) return 0;
    return height ? caps.MaxTextureHeight : caps.MaxTextureWidth;
}

// Rounds up, so 300 gives 512, 256 stays 256 and 0 gives 1. The loop stops at 0x80000000 because
// one more shift would make p zero and it would never end.
UINT NextPowerOfTwo(UINT value) {
    UINT p = 1;
    while (p < value && p < 0x80000000u) p <<= 1;
    return p;
}

// The picture of a content path on disk.
bool ReadLooseFile(const char* path, std::string* bytes) {
    if (!path) return false;
    std::optional<std::string> resolved = ResolvePath(path);
    return resolved && IsRegularFile(*resolved) && ReadWholeFile(*resolved, bytes);
}

// Reads the header for the size, decodes the picture, then creates a texture and stretches the
// picture over all of it. *texture stays null on any failure.
HRESULT CreateTextureFromMemory(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                UINT height, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                D3DCOLOR colorKey, D3DXIMAGE_INFO* infoOut,
                                IDirect3DTexture9** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device || !data) return D3DERR_INVALIDCALL;
    D3DXIMAGE_INFO info;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!ReadImageHeader(bytes, size, &info)) return D3DXERR_INVALIDDATA;
    // For a file 300 wide, D3DX_DEFAULT or 0 gives 512, D3DX_DEFAULT_NONPOW2 gives 300, and an
    // asked width of 640 stays 640.
    auto pick = [](UINT asked, UINT fromFile) {
        if (asked == D3DX_DEFAULT_NONPOW2) return fromFile;
        if (asked == 0 || asked == D3DX_DEFAULT) return NextPowerOfTwo(fromFile);
        return asked;
    };
    const UINT w = pick(width, info.Width), h = pick(height, info.Height);
    std::vector<uint32_t> pixels;
    // Decoding comes before the texture is created, so a broken picture leaves nothing to release.
    if (!DecodeImage(bytes, size, info, &pixels)) return D3DXERR_INVALIDDATA;
    IDirect3DTexture9* made = nullptr;
    HRESULT hr = D3DXCreateTexture(device, w, h, 1, usage,
                                   format == D3DFMT_UNKNOWN ? info.Format : format, pool, &made);
    if (hr != D3D_OK) return hr;
    CopyPixels(pixels.data(), info.Width, WholeRect(info.Width, info.Height),
               made->impl()->pixels.data(), w, WholeRect(w, h), colorKey);
    // The caller gets the size of the picture in the file, which can differ from the size of the
    // texture.
    if (infoOut) *infoOut = info;
    *texture = made;
    return D3D_OK;
}

}  // namespace

IDirect3DTexture9::Impl::~Impl() { ForgetCopies(true); }

// Makes sure the pixels are in memory, rebuilding them with restore when they were dropped. False
// means there is nothing to rebuild from or that restore failed.
bool IDirect3DTexture9::Impl::Materialize() {
    if (!pixels.empty()) return true;
    if (!restore) return false;
    pixels.resize(size_t(width) * height);
    if (restore(pixels.data())) return true;
    // A failed restore may have left half a picture. Empty pixels are the sign that none are held,
    // so the vector must not stay filled.
    pixels = std::vector<uint32_t>();
    return false;
}

void IDirect3DTexture9::Impl::DropPixels() {
    // Pixels go only if restore can bring them back, and not during a lock, when the caller holds
    // a pointer into them. Assigning a new vector gives the memory back, which clear() would not.
    if (restore && !locked) pixels = std::vector<uint32_t>();
}

// Clears the copy pointers, and with destroy set also frees the SDL textures if the renderer that
// made them is still the current one.
void IDirect3DTexture9::Impl::ForgetCopies(bool destroy) {
    // Copies made on a renderer that has since been recreated went with it.
    const bool current =
        device && SdlRendererOf(device) && generation == SdlRendererGeneration(device);
    for (SDL_Texture*& copy : copies) {
        if (copy && destroy && current) SDL_DestroyTexture(copy);
        copy = nullptr;
    }
}

// Must follow a change to the pixels; otherwise Live keeps returning copies with the old picture
// and MeasureUsed keeps its old answer.
void IDirect3DTexture9::Impl::MarkChanged() {
    for (bool& s : stale) s = true;
    usedKnown = false;
}

// Finds how far the non-zero pixels reach from the top left corner, and remembers it until
// MarkChanged. In an 8 by 8 texture whose one non-zero pixel is at x 2, y 5, the used size is 3 by
// 6.
void IDirect3DTexture9::Impl::MeasureUsed() {
    if (usedKnown) return;
    // Dropped pixels are not rebuilt just for measuring; the full size is taken instead.
    if (pixels.empty()) {
        usedWidth = width;
        usedHeight = height;
        usedKnown = true;
        return;
    }
    usedWidth = usedHeight = 0;
    for (UINT y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + size_t(y) * width;
        // Scans from the right and stops at the width found so far, since pixels further left
        // cannot widen it.
        for (UINT x = width; x > usedWidth; --x) {
            if (row[x - 1] != 0) {
                usedWidth = x;
                break;
            }
        }
        // usedWidth already covers this row, so a non-zero pixel in it lies within the scanned
        // part. The loop ends once the row has raised usedHeight to y + 1.
        for (UINT x = 0; x < usedWidth && usedHeight <= y; ++x)
            if (row[x] != 0) usedHeight = y + 1;
    }
    usedKnown = true;
}

// Returns the renderer's copy for a variant, creating and uploading it as needed, or null when
// there is no renderer, the copy cannot be created or the pixels cannot be rebuilt.
SDL_Texture* IDirect3DTexture9::Impl::Live(TextureVariant variant) {
    SDL_Renderer* renderer = SdlRendererOf(device);
    if (!renderer) return nullptr;
    if (generation != SdlRendererGeneration(device)) {
        // The old copies went with their renderer, so the pointers are dropped without destroying
        // anything.
        ForgetCopies(false);
        generation = SdlRendererGeneration(device);
    }
    const int v = int(variant);
    if (!copies[v]) {
        copies[v] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      int(width), int(height));
        if (!copies[v]) return nullptr;
        // A new SDL texture has no defined contents, so it must be filled before use.
        stale[v] = true;
    }
    if (stale[v]) {
        const bool hadPixels = !pixels.empty();
        // The copy stays stale on failure, so the next call tries again.
        if (!Materialize()) return nullptr;
        const int pitch = int(width) * 4;
        if (variant == TextureVariant::Plain) {
            SDL_UpdateTexture(copies[v], nullptr, pixels.data(), pitch);
        } else {
            // The alpha is changed in a scratch copy, as the texture's own pixels must keep theirs
            // for the other variants and for locks.
            std::vector<uint32_t> changed(pixels);
            for (uint32_t& p : changed) {
                // Opaque turns 00112233 into FF112233. The remaining case makes alpha all or
                // nothing: 40112233 becomes FF112233, while 00112233 becomes 0.
                if (variant == TextureVariant::Opaque) p |= 0xFF000000u;
                else p = (p >> 24) ? (p | 0xFF000000u) : 0u;
            }
            SDL_UpdateTexture(copies[v], nullptr, changed.data(), pitch);
        }
        stale[v] = false;
        // Pixels rebuilt just for this upload are released again; those held before the call stay.
        if (!hadPixels) DropPixels();
    }
    return copies[v];
}

IDirect3DTexture9::~IDirect3DTexture9() {
    IDirect3DDevice9* device = impl_->device;
    // Balances the count D3DXCreateTexture added for a default pool texture.
    if (impl_->pool == D3DPOOL_DEFAULT) AddDeviceBoundResource(device, -1);
    delete impl_;  // its renderer copies go before the device reference
    if (device) device->Release();
}

ULONG IDirect3DTexture9::AddRef() { return ++refs_; }

ULONG IDirect3DTexture9::Release() {
    // The count is kept in a local because the object is gone after the delete.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

DWORD IDirect3DTexture9::GetLevelCount() { return 1; }

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || !desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{impl_->format, impl_->pool, impl_->width, impl_->height};
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level != 0) return D3DERR_INVALIDCALL;
    // A surface writes straight into the pixels: the texture keeps its copy from now on.
    if (!impl_->Materialize()) return D3DERR_INVALIDCALL;
    // With restore still set, DropPixels could free the memory the surface points into, and a
    // rebuild would lose what was written through it.
    impl_->restore = nullptr;
    auto* s = new IDirect3DSurface9::Impl;
    s->format = impl_->format;
    s->pool = impl_->pool;
    s->width = impl_->width;
    s->height = impl_->height;
    s->parent = this;
    // The surface's destructor gives this reference back, so the texture outlives its surfaces.
    AddRef();
    *surface = TextureAccess::NewSurface(s);
    return D3D_OK;
}

// One lock at a time: a second one fails until UnlockRect. While locked is set, DropPixels leaves
// the pixels alone, so pBits stays valid.
HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level != 0 || !locked || impl_->locked) return D3DERR_INVALIDCALL;
    const RECT r = rect ? *rect : WholeRect(impl_->width, impl_->height);
    if (!RectInside(r, impl_->width, impl_->height) || !impl_->Materialize()) return D3DERR_INVALIDCALL;
    impl_->locked = true;
    impl_->lockWrites = (flags & D3DLOCK_READONLY) == 0;
    // The pitch is a full texture row in bytes, even for a partial rectangle. In a texture 64
    // wide, a rectangle at left 10, top 2 gets pitch 256 and starts at pixel 2 * 64 + 10 = 138.
    locked->Pitch = int32_t(impl_->width * 4);
    locked->pBits = impl_->pixels.data() + size_t(r.top) * impl_->width + size_t(r.left);
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    if (level != 0 || !impl_->locked) return D3DERR_INVALIDCALL;
    // Cleared first, because DropPixels does nothing while the texture is locked.
    impl_->locked = false;
    if (impl_->lockWrites) {
        impl_->restore = nullptr;  // the written pixels are the texture's own now
        impl_->MarkChanged();
    } else {
        // A read-only lock changed nothing, so the renderer copies stay current and restorable
        // pixels can go.
        impl_->DropPixels();
    }
    return D3D_OK;
}

IDirect3DSurface9::~IDirect3DSurface9() {
    // The parent is read before impl_ is deleted and released last, as that may delete the
    // texture.
    IDirect3DTexture9* parent = impl_->parent;
    delete impl_;
    if (parent) parent->Release();
}

ULONG IDirect3DSurface9::AddRef() { return ++refs_; }

ULONG IDirect3DSurface9::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{impl_->format, impl_->pool, impl_->width, impl_->height};
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // A texture's surface uses the texture's own lock, so the two cannot be locked at once and
    // unlocking marks the texture changed.
    if (impl_->parent) return impl_->parent->LockRect(0, locked, rect, flags);
    if (!locked || impl_->locked) return D3DERR_INVALIDCALL;
    const RECT r = rect ? *rect : WholeRect(impl_->width, impl_->height);
    if (!RectInside(r, impl_->width, impl_->height)) return D3DERR_INVALIDCALL;
    impl_->locked = true;
    locked->Pitch = int32_t(impl_->width * 4);
    locked->pBits = impl_->Pixels() + size_t(r.top) * impl_->width + size_t(r.left);
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect() {
    if (impl_->parent) return impl_->parent->UnlockRect(0);
    if (!impl_->locked) return D3DERR_INVALIDCALL;
    impl_->locked = false;
    return D3D_OK;
}

HRESULT CreateOffscreenPlainSurface(IDirect3DDevice9* device, UINT width, UINT height,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32. The device is only
    // checked for null and gets no reference here.
    if (!device || width == 0 || height == 0 || width > MAX_PICTURE_SIDE ||
        height > MAX_PICTURE_SIDE || uint64_t(width) * height > MAX_PICTURE_PIXELS)
        return D3DERR_INVALIDCALL;
    auto* s = new IDirect3DSurface9::Impl;
    s->format = format;
    s->pool = pool;
    s->width = width;
    s->height = height;
    *surface = TextureAccess::NewSurface(s);
    return D3D_OK;
}

// Makes a texture of transparent black pixels; the level count and usage are ignored. No renderer
// copy is made here, Live does that on first use.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT, DWORD,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    if (width > MaxTextureSide(device, false) || height > MaxTextureSide(device, true))
        return D3DERR_INVALIDCALL;
    auto* t = new IDirect3DTexture9::Impl;
    t->device = device;
    device->AddRef();
    t->format = format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format;
    t->pool = pool;
    t->width = width;
    t->height = height;
    t->pixels.assign(size_t(width) * height, 0);
    t->generation = SdlRendererGeneration(device);
    if (pool == D3DPOOL_DEFAULT) AddDeviceBoundResource(device, 1);
    *texture = TextureAccess::NewTexture(t);
    return D3D_OK;
}

// Sends the picture straight to the renderer and keeps no pixels in memory when restore can
// rebuild them. Without restore, or if the upload fails, the texture holds its own pixels instead.
// The pitch counts pixels, not bytes.
HRESULT CreateUploadedTexture(IDirect3DDevice9* device, UINT width, UINT height,
                              const uint32_t* pixels, UINT pitch, TextureRestore restore,
                              IDirect3DTexture9** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device || !pixels || width == 0 || height == 0 || pitch < width) return D3DERR_INVALIDCALL;
    if (width > MaxTextureSide(device, false) || height > MaxTextureSide(device, true))
        return D3DERR_INVALIDCALL;
    auto* t = new IDirect3DTexture9::Impl;
    t->device = device;
    device->AddRef();
    t->format = D3DFMT_A8R8G8B8;
    t->pool = D3DPOOL_MANAGED;
    t->width = width;
    t->height = height;
    t->generation = SdlRendererGeneration(device);
    *texture = TextureAccess::NewTexture(t);
    SDL_Renderer* renderer = SdlRendererOf(device);
    // Without restore the pixels must be kept, since a recreated renderer or another variant needs
    // them again.
    SDL_Texture* copy = renderer && restore
                            ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_STATIC, int(width), int(height))
                            : nullptr;
    if (copy && SDL_UpdateTexture(copy, nullptr, pixels, int(pitch) * 4) == 0) {
        t->copies[int(TextureVariant::Plain)] = copy;
        // The copy already holds the picture, so Live can return it without calling restore.
        t->stale[int(TextureVariant::Plain)] = false;
        t->restore = std::move(restore);
        return D3D_OK;
    }
    if (copy) SDL_DestroyTexture(copy);
    t->pixels.resize(size_t(width) * height);
    // Source rows may be longer than the picture, so they are packed one by one to the texture's
    // width.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(t->pixels.data() + size_t(y) * width, pixels + size_t(y) * pitch, size_t(width) * 4);
    return D3D_OK;
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
    if (!data || !info) return D3DERR_INVALIDCALL;
    return ReadImageHeader(static_cast<const uint8_t*>(data), size, info) ? D3D_OK : D3DXERR_INVALIDDATA;
}

HRESULT D3DXGetImageInfoFromFileA(const char* path, D3DXIMAGE_INFO* info) {
    std::string bytes;
    if (!info) return D3DERR_INVALIDCALL;
    // A file that cannot be read gives D3DERR_NOTAVAILABLE; one that is read but is no known
    // picture gives D3DXERR_INVALIDDATA.
    if (!ReadLooseFile(path, &bytes)) return D3DERR_NOTAVAILABLE;
    return D3DXGetImageInfoFromFileInMemory(bytes.data(), UINT(bytes.size()), info);
}

HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* dst, const PALETTEENTRY*,
                                        const RECT* dstRect, const void* data, UINT size,
                                        const RECT* srcRect, DWORD, D3DCOLOR colorKey,
                                        D3DXIMAGE_INFO* infoOut) {
    if (!dst || !data) return D3DERR_INVALIDCALL;
    D3DXIMAGE_INFO info;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!ReadImageHeader(bytes, size, &info)) return D3DXERR_INVALIDDATA;
    IDirect3DSurface9::Impl& s = *dst->impl();
    const RECT to = dstRect ? *dstRect : WholeRect(s.width, s.height);
    const RECT from = srcRect ? *srcRect : WholeRect(info.Width, info.Height);
    // Both rectangles are checked against the header's size before the costly decoding.
    if (!RectInside(to, s.width, s.height) || !RectInside(from, info.Width, info.Height))
        return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels;
    if (!DecodeImage(bytes, size, info, &pixels)) return D3DXERR_INVALIDDATA;
    // The swap replaces the surface's memory, so it is ruled out during a lock, whose pointer
    // would dangle, and for a texture's surface, whose pixels belong to the texture. A colour key
    // or a differing size needs the pixel by pixel copy.
    if (!s.parent && !s.locked && colorKey == 0 && s.width == info.Width && s.height == info.Height &&
        !dstRect && !srcRect) {
        // The whole picture into a plain surface of its size: the decoded pixels become its own.
        s.own.swap(pixels);
    } else {
        CopyPixels(pixels.data(), info.Width, from, s.Pixels(), s.width, to, colorKey);
    }
    // Written without a lock, so the texture has to be told here that its renderer copies are out
    // of date.
    if (s.parent) s.parent->impl()->MarkChanged();
    if (infoOut) *infoOut = info;
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* dst, const PALETTEENTRY*, const RECT* dstRect,
                                   IDirect3DSurface9* src, const PALETTEENTRY*, const RECT* srcRect,
                                   DWORD, D3DCOLOR colorKey) {
    if (!dst || !src) return D3DERR_INVALIDCALL;
    IDirect3DSurface9::Impl& d = *dst->impl();
    IDirect3DSurface9::Impl& s = *src->impl();
    const RECT to = dstRect ? *dstRect : WholeRect(d.width, d.height);
    const RECT from = srcRect ? *srcRect : WholeRect(s.width, s.height);
    if (!RectInside(to, d.width, d.height) || !RectInside(from, s.width, s.height))
        return D3DERR_INVALIDCALL;
    // Copying within one pixel store is refused, for instance between two surfaces of the same
    // texture: CopyPixels reads while it writes, and memcpy does not allow overlap.
    if (d.Pixels() == s.Pixels()) return D3DERR_INVALIDCALL;
    CopyPixels(s.Pixels(), s.width, from, d.Pixels(), d.width, to, colorKey);
    if (d.parent) d.parent->impl()->MarkChanged();
    return D3D_OK;
}

// The level count, filters and palette are ignored.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                            UINT width, UINT height, UINT, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD, DWORD,
                                            D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                            IDirect3DTexture9** texture) {
    return CreateTextureFromMemory(device, data, size, width, height, usage, format, pool,
                                   colorKey, info, texture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width,
                                     UINT height, UINT, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD, DWORD, D3DCOLOR colorKey,
                                     D3DXIMAGE_INFO* info, PALETTEENTRY*,
                                     IDirect3DTexture9** texture) {
    // Cleared here because a file that cannot be read returns before CreateTextureFromMemory would
    // do it.
    if (texture) *texture = nullptr;
    std::string bytes;
    if (!ReadLooseFile(path, &bytes)) return D3DERR_NOTAVAILABLE;
    return CreateTextureFromMemory(device, bytes.data(), UINT(bytes.size()), width, height, usage,
                                   format, pool, colorKey, info, texture);
}

}  // namespace platform
