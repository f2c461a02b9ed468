#include "platform/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace platform {

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

bool ReadPngHeader(const uint8_t* d, size_t size, D3DXIMAGE_INFO* info) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 26 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return false;
    info->Width = Be32(d + 16);
    info->Height = Be32(d + 20);
    const uint8_t depth = d[24], type = d[25];
    switch (type) {
        case 0: info->Format = depth == 16 ? D3DFMT_L16 : D3DFMT_L8; break;
        case 2: info->Format = depth == 16 ? D3DFMT_A16B16G16R16 : D3DFMT_X8R8G8B8; break;
        case 3: info->Format = D3DFMT_P8; break;
        case 4: info->Format = depth == 16 ? D3DFMT_A16B16G16R16 : D3DFMT_A8L8; break;
        case 6: info->Format = depth == 16 ? D3DFMT_A16B16G16R16 : D3DFMT_A8R8G8B8; break;
        default: return false;
    }
    info->ImageFileFormat = D3DXIFF_PNG;
    return true;
}

bool ReadJpegHeader(const uint8_t* d, size_t size, D3DXIMAGE_INFO* info) {
    if (size < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (d[at] != 0xFF) return false;
        const uint8_t marker = d[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
        const size_t length = Be16(d + at + 2);
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            if (at + 10 > size) return false;
            info->Height = Be16(d + at + 5);
            info->Width = Be16(d + at + 7);
            info->Format = d[at + 9] == 1 ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
            info->ImageFileFormat = D3DXIFF_JPG;
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool ReadBmpHeader(const uint8_t* d, size_t size, D3DXIMAGE_INFO* info) {
    if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t headerSize = Le32(d + 14);
    uint32_t bits = 0, compression = 0, alphaMask = 0, greenMask = 0;
    if (headerSize == 12) {
        info->Width = Le16(d + 18);
        info->Height = Le16(d + 20);
        bits = Le16(d + 24);
    } else if (headerSize >= 40) {
        if (size < 54) return false;
        const int32_t w = int32_t(Le32(d + 18)), h = int32_t(Le32(d + 22));
        if (w <= 0 || h == 0 || h == INT32_MIN) return false;
        info->Width = uint32_t(w);
        info->Height = uint32_t(h < 0 ? -h : h);  // negative: stored top row first
        bits = Le16(d + 28);
        compression = Le32(d + 30);
        const bool masksAfterHeader = headerSize == 40 && (compression == 3 || compression == 6);
        const size_t masks = 54;  // right after the 40-byte part, in every header version
        if ((headerSize >= 52 || masksAfterHeader) && size >= masks + 8) greenMask = Le32(d + masks + 4);
        const bool hasAlphaMask = headerSize >= 56 || (headerSize == 40 && compression == 6);
        if (hasAlphaMask && size >= masks + 16) alphaMask = Le32(d + masks + 12);
    } else {
        return false;
    }
    switch (bits) {
        case 32: info->Format = alphaMask ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8; break;
        case 24: info->Format = D3DFMT_R8G8B8; break;
        case 16:
            info->Format = alphaMask ? D3DFMT_A1R5G5B5
                           : greenMask == 0x07E0 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
            break;
        case 8: case 4: case 1: info->Format = D3DFMT_P8; break;
        default: return false;
    }
    info->ImageFileFormat = D3DXIFF_BMP;
    return true;
}

// TGA has no signature: the header must make sense.
bool ReadTgaHeader(const uint8_t* d, size_t size, D3DXIMAGE_INFO* info) {
    if (size < 18) return false;
    const uint8_t mapType = d[1], type = d[2], bits = d[16], alphaBits = d[17] & 0x0F;
    if (mapType > 1) return false;
    info->Width = Le16(d + 12);
    info->Height = Le16(d + 14);
    switch (type) {
        case 1: case 9:
            if (mapType != 1 || bits != 8) return false;
            info->Format = D3DFMT_P8;
            break;
        case 2: case 10:
            if (bits == 32) info->Format = alphaBits == 8 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            else if (bits == 24) info->Format = D3DFMT_R8G8B8;
            else if (bits == 16 || bits == 15) info->Format = alphaBits == 1 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
            else return false;
            break;
        case 3: case 11:
            if (bits != 8) return false;
            info->Format = D3DFMT_L8;
            break;
        default: return false;
    }
    info->ImageFileFormat = D3DXIFF_TGA;
    return true;
}

// A read-only stream over a file's bytes. A read past the end fills the rest of what was asked
// with 0xFF: SDL_image's PNG reader ignores short reads and would parse the last chunk header
// again and again, while a chunk length of 0xFFFFFFFF is refused at once.
struct ByteStream {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

ByteStream* StreamOf(SDL_RWops* rw) { return static_cast<ByteStream*>(rw->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* rw) { return Sint64(StreamOf(rw)->size); }

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    ByteStream& s = *StreamOf(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.at) : Sint64(s.size);
    const Sint64 to = base + offset;
    if (to < 0 || to > Sint64(s.size)) return -1;
    s.at = size_t(to);
    return to;
}

size_t StreamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    ByteStream& s = *StreamOf(rw);
    if (size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    const size_t wanted = size * count, got = std::min(wanted, s.size - s.at);
    std::memcpy(out, s.data + s.at, got);
    std::memset(static_cast<uint8_t*>(out) + got, 0xFF, wanted - got);
    s.at += got;
    return got / size;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int StreamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* OpenStream(ByteStream* stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = stream;
    return rw;
}

// Each format's own loader: SDL_image's general loaders sniff the data and would run any
// decoder it has (SVG, TIFF, ...), whatever our header check found.
SDL_Surface* LoadWithOwnLoader(D3DXIMAGE_FILEFORMAT format, SDL_RWops* rw) {
    switch (format) {
        case D3DXIFF_PNG: return IMG_LoadPNG_RW(rw);
        case D3DXIFF_JPG: return IMG_LoadJPG_RW(rw);
        case D3DXIFF_BMP: return IMG_LoadBMP_RW(rw);
        case D3DXIFF_TGA: return IMG_LoadTGA_RW(rw);
    }
    return nullptr;
}

// False when the file is too short to hold the picture its header claims, so that no decoder
// allocates a picture for it. Only bounds that hold for every valid file: stored rows, and
// deflate's best ratio (under 1032 to 1) for PNG. JPEG and run-length BMP have no such bound.
bool CanHoldPicture(const uint8_t* d, size_t size, const D3DXIMAGE_INFO& info) {
    const uint64_t pixels = uint64_t(info.Width) * info.Height;
    switch (info.ImageFileFormat) {
        case D3DXIFF_PNG: {
            static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
            const uint64_t bits = pixels * d[24] * kChannels[d[25] <= 6 ? d[25] : 0];
            return uint64_t(size) >= bits / 8 / 1032;
        }
        case D3DXIFF_TGA: {
            const uint8_t type = d[2], bits = d[16];
            const uint64_t bytesPerPixel = (bits + 7u) / 8u;
            const uint64_t mapBytes = d[1] == 1 ? uint64_t(Le16(d + 5)) * ((d[7] + 7u) / 8u) : 0;
            const uint64_t start = 18 + uint64_t(d[0]) + mapBytes;
            // A run-length packet is a count byte and one pixel for up to 128 pixels.
            const uint64_t data = type >= 9 ? (pixels + 127) / 128 * (1 + bytesPerPixel) : pixels * bytesPerPixel;
            return uint64_t(size) >= start + data;
        }
        case D3DXIFF_BMP: {
            if (Le32(d + 14) == 12) {
                const uint64_t row = (uint64_t(info.Width) * Le16(d + 24) + 31) / 32 * 4;
                return uint64_t(size) >= uint64_t(Le32(d + 10)) + row * info.Height;
            }
            const uint32_t compression = Le32(d + 30);
            if (compression != 0 && compression != 3 && compression != 6) return true;
            const uint64_t row = (uint64_t(info.Width) * Le16(d + 28) + 31) / 32 * 4;
            return uint64_t(size) >= uint64_t(Le32(d + 10)) + row * info.Height;
        }
        case D3DXIFF_JPG: return true;
    }
    return false;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

bool FormatHasAlpha(D3DFORMAT format) {
    // A palette may hold transparent entries.
    for (D3DFORMAT withAlpha : {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A16B16G16R16,
                                D3DFMT_A8P8, D3DFMT_P8, D3DFMT_A8L8})
        if (format == withAlpha) return true;
    return false;
}

bool ReadImageHeader(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info) {
    if (!data || !info) return false;
    D3DXIMAGE_INFO found;
    const bool known = ReadPngHeader(data, size, &found) || ReadJpegHeader(data, size, &found) ||
                       ReadBmpHeader(data, size, &found) || ReadTgaHeader(data, size, &found);
    if (!known || found.Width == 0 || found.Height == 0) return false;
    if (found.Width > MAX_PICTURE_SIDE || found.Height > MAX_PICTURE_SIDE ||
        uint64_t(found.Width) * found.Height > MAX_PICTURE_PIXELS)
        return false;
    *info = found;
    return true;
}

namespace {

// R, G, B, A bytes or R, G, B bytes into 0xAARRGGBB values, opaque where the file's format has
// no alpha.
void ConvertRows(uint32_t format, bool opaque, const uint8_t* src, size_t pitch, size_t w, size_t h,
                 uint32_t* out) {
    const uint32_t alphaOr = opaque ? 0xFF000000u : 0u;
    for (size_t y = 0; y < h; ++y, out += w) {
        const uint8_t* row = src + y * pitch;
        if (format == SDL_PIXELFORMAT_RGB24) {
            for (size_t x = 0; x < w; ++x, row += 3)
                out[x] = 0xFF000000u | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
        } else {
            for (size_t x = 0; x < w; ++x, row += 4)
                out[x] = (uint32_t(row[3]) << 24 | alphaOr) | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
        }
    }
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, const D3DXIMAGE_INFO& info, PixelBuffer* pixels) {
    if (!data || !pixels || size > size_t(INT32_MAX)) return false;
    D3DXIMAGE_INFO checked;
    // Only the picture the header check gives, and only when the file can hold it.
    if (!ReadImageHeader(data, size, &checked) || checked.Width != info.Width ||
        checked.Height != info.Height || checked.ImageFileFormat != info.ImageFileFormat ||
        !CanHoldPicture(data, size, checked))
        return false;
    ByteStream stream{data, size, 0};
    SDL_RWops* rw = OpenStream(&stream);
    if (!rw) return false;
    SurfacePtr decoded(LoadWithOwnLoader(info.ImageFileFormat, rw));
    SDL_RWclose(rw);
    if (!decoded) return false;
    if (UINT(decoded->w) != info.Width || UINT(decoded->h) != info.Height) return false;
    // Palettes and colour keys need the surface conversion; other rows go straight from the
    // decoder's rows into ours in one conversion.
    SDL_Surface* rows = decoded.get();
    SurfacePtr argb;
    if (SDL_ISPIXELFORMAT_INDEXED(rows->format->format) || SDL_HasColorKey(rows)) {
        argb.reset(SDL_ConvertSurfaceFormat(rows, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb || UINT(argb->w) != info.Width || UINT(argb->h) != info.Height) return false;
        rows = argb.get();
    }
    const size_t w = info.Width, h = info.Height;
    // Not cleared: the conversion writes every pixel.
    pixels->data = std::make_unique_for_overwrite<uint32_t[]>(w * h);
    pixels->size = w * h;
    if (SDL_LockSurface(rows) != 0) return false;
    const uint32_t rowFormat = rows->format->format;
    const bool opaque = !FormatHasAlpha(info.Format);
    bool done = false;
    if (rowFormat == SDL_PIXELFORMAT_RGBA32 || rowFormat == SDL_PIXELFORMAT_RGB24) {
        // The decoders' usual rows, by a plain loop: SDL's general converter is slower.
        ConvertRows(rowFormat, opaque, static_cast<const uint8_t*>(rows->pixels),
                    size_t(rows->pitch), w, h, pixels->data.get());
        done = true;
    } else {
        done = SDL_ConvertPixels(int(w), int(h), rowFormat, rows->pixels, rows->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, pixels->data.get(), int(w * 4)) == 0;
        // Rarer formats (grey, 16-bit, palettes) need the alpha set apart.
        if (done && opaque)
            for (size_t i = 0; i < w * h; ++i) pixels->data[i] |= 0xFF000000u;
    }
    SDL_UnlockSurface(rows);
    if (!done) *pixels = PixelBuffer();
    return done;
}

bool DecodeImage(const uint8_t* data, size_t size, const D3DXIMAGE_INFO& info,
                 std::vector<uint32_t>* pixels) {
    PixelBuffer decoded;
    if (!pixels || !DecodeImage(data, size, info, &decoded)) return false;
    pixels->assign(decoded.data.get(), decoded.data.get() + decoded.size);
    return true;
}

}  // namespace platform
