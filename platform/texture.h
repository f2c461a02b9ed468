#pragma once
// Pictures and textures in the shape of the Direct3D 9 and D3DX calls that load them: image
// information read from a file's header, decoding (PNG, JPEG, TGA, BMP), CPU surfaces, and
// textures that keep their pixels in memory (Direct3D's managed pool), so they can be locked,
// read back, and made again when the renderer is recreated.
//
// Pixels in memory are always 32 bits in B, G, R, A byte order (A8R8G8B8), whatever format a
// surface or texture reports; a picture without alpha reads as opaque. Mipmaps are not made:
// every texture has one level.

#include <cstdint>
#include <functional>

#include "platform/device.h"
#include "platform/win_types.h"

namespace platform {

enum D3DPOOL : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

// File formats beside the ones the device names, as image information reports them.
inline constexpr D3DFORMAT D3DFMT_A4R4G4B4 = D3DFORMAT(26);
inline constexpr D3DFORMAT D3DFMT_X4R4G4B4 = D3DFORMAT(30);
inline constexpr D3DFORMAT D3DFMT_A16B16G16R16 = D3DFORMAT(36);
inline constexpr D3DFORMAT D3DFMT_A8P8 = D3DFORMAT(40);
inline constexpr D3DFORMAT D3DFMT_P8 = D3DFORMAT(41);
inline constexpr D3DFORMAT D3DFMT_L8 = D3DFORMAT(50);
inline constexpr D3DFORMAT D3DFMT_A8L8 = D3DFORMAT(51);
inline constexpr D3DFORMAT D3DFMT_L16 = D3DFORMAT(81);

enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
};

struct D3DXIMAGE_INFO {
    UINT Width = 0;
    UINT Height = 0;
    UINT Depth = 1;
    UINT MipLevels = 1;
    D3DFORMAT Format = D3DFMT_UNKNOWN;  // the file's own pixel format
    D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_BMP;
};

struct D3DLOCKED_RECT {
    int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    UINT Width = 0;
    UINT Height = 0;
};

struct PALETTEENTRY;  // palettes are never passed: always null

inline constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;         // size from the file, power of two
inline constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;  // size from the file as it is
inline constexpr DWORD D3DX_FILTER_NONE = 1;
inline constexpr DWORD D3DX_FILTER_POINT = 2;
inline constexpr DWORD D3DX_FILTER_LINEAR = 3;
inline constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
inline constexpr DWORD D3DX_FILTER_BOX = 5;
inline constexpr DWORD D3DLOCK_READONLY = 0x00000010;
inline constexpr HRESULT D3DXERR_INVALIDDATA = HRESULT(0x88760B59u);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);

// Pictures larger than this on a side, or with more pixels, are refused before decoding. 16 M
// pixels (64 MB decoded) is four times the largest texture of a 2048 device, far beyond any
// picture a 1024 x 768 game shows, and keeps a hostile header from claiming gigabytes.
inline constexpr UINT MAX_PICTURE_SIDE = 16384;
inline constexpr uint64_t MAX_PICTURE_PIXELS = uint64_t(16) << 20;

// Fills width x height pixels (0xAARRGGBB, row after row) of a texture that keeps no copy.
using TextureRestore = std::function<bool(uint32_t* pixels)>;

class IDirect3DSurface9 {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT GetDesc(D3DSURFACE_DESC* desc);
    // The whole surface or a rectangle inside it; one lock at a time.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    struct Impl;
    Impl* impl() { return impl_; }

private:
    friend struct TextureAccess;
    explicit IDirect3DSurface9(Impl* impl) : impl_(impl) {}
    ~IDirect3DSurface9();
    ULONG refs_ = 1;
    Impl* impl_;
};

class IDirect3DTexture9 {
public:
    ULONG AddRef();
    ULONG Release();
    DWORD GetLevelCount();
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc);
    // A surface that writes through to the texture's pixels.
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    // Unlocking after a lock without D3DLOCK_READONLY sends the pixels to the renderer again
    // before the next draw.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);

    struct Impl;
    Impl* impl() { return impl_; }

private:
    friend struct TextureAccess;
    explicit IDirect3DTexture9(Impl* impl) : impl_(impl) {}
    ~IDirect3DTexture9();
    ULONG refs_ = 1;
    Impl* impl_;
};

// A CPU surface (the device's off-screen plain surface); the pool is kept as given.
HRESULT CreateOffscreenPlainSurface(IDirect3DDevice9* device, UINT width, UINT height,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DSurface9** surface);
// A transparent black texture, no larger than the device's maximum texture size. Textures in
// the default pool do not survive a reset (the device refuses to reset while one is alive);
// the others do. Each texture holds a reference to its device.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels,
                          DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture);

// A managed A8R8G8B8 texture of exactly width x height, made from pixels whose rows lie pitch
// pixels apart and sent to the renderer at once. It keeps no copy: restore gives the pixels
// again when something needs them (a lock, another blend variant, a replaced renderer). Without
// a renderer or a restore it keeps a copy like any other texture.
HRESULT CreateUploadedTexture(IDirect3DDevice9* device, UINT width, UINT height,
                              const uint32_t* pixels, UINT pitch, TextureRestore restore,
                              IDirect3DTexture9** texture);

// Size and pixel format from the file's header alone (PNG, JPEG, TGA, BMP).
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);
// The path is a content path (backslashes, any letter case; see ResolvePath).
HRESULT D3DXGetImageInfoFromFileA(const char* path, D3DXIMAGE_INFO* info);

// Decodes a picture into a rectangle of the surface (null: all of it) from a rectangle of the
// picture (null: all of it); rectangles of different sizes are stretched by nearest pixel.
// A non-zero colour key makes pixels of that colour (alpha 255 compared) transparent black.
HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* dst, const PALETTEENTRY* dstPalette,
                                        const RECT* dstRect, const void* data, UINT size,
                                        const RECT* srcRect, DWORD filter, D3DCOLOR colorKey,
                                        D3DXIMAGE_INFO* info);
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* dst, const PALETTEENTRY* dstPalette,
                                   const RECT* dstRect, IDirect3DSurface9* src,
                                   const PALETTEENTRY* srcPalette, const RECT* srcRect,
                                   DWORD filter, D3DCOLOR colorKey);

// A texture holding a whole picture. Width and height 0 or D3DX_DEFAULT take the file's size
// rounded up to a power of two, D3DX_DEFAULT_NONPOW2 the file's size; the picture is stretched
// to the texture. D3DFMT_UNKNOWN reports the file's own format. info (optional) describes the
// file.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                            UINT width, UINT height, UINT mipLevels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
// The same for a loose file named by a content path.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width,
                                     UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** texture);

}  // namespace platform
