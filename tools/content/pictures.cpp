/*
 * Makes pictures in memory and encodes them as image files held in strings. The pattern functions
 * start from SolidPicture and then set single ARGB pixels. PNG and JPEG go through an SDL surface
 * into SDL_image, which writes to a string by way of a custom SDL stream, while TGA and BMP are
 * put together byte by byte with ByteWriter. An encoder that refuses its input or fails returns an
 * empty string.
 */
#include "tools/content/pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "tools/content/byte_writer.h"

namespace content {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr ToSurface(const Picture& picture) {
    // The pixel count must match the size, or the row copies below would read past the vector.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
        return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    // SDL may pad its rows, so the pitch in bytes can be more than width * 4 and each row is
    // copied by itself. Both sides hold a pixel as one 32-bit ARGB number, so no conversion is
    // needed.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    picture.pixels.data() + size_t(y) * size_t(picture.width), size_t(picture.width) * 4);
    return s;
}

// An SDL stream that appends what is written to a string.
SDL_RWops* StringWriter(std::string* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Only the pointer is kept, so the string must outlive the stream.
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 { return Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size()); };
    // Writes always append, so the position is the string's size. Asking for it with an offset of
    // 0 from the current place or the end works; any real move gives -1.
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        const Sint64 end = Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? end : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts items, not bytes: size 4 and count 3 append 12 bytes and return 3.
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

// The cast keeps the low 8 bits: 0xFF204060 shifted by 16 is 0xFF20, which becomes 0x20.
uint8_t Channel(uint32_t argb, int shift) { return uint8_t(argb >> shift); }

}  // namespace

Picture SolidPicture(int width, int height, uint32_t argb) {
    Picture p;
    p.width = width;
    p.height = height;
    // A negative size counts as 0 here, since turned into size_t it would ask for a huge vector.
    p.pixels.assign(size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0), argb);
    return p;
}

Picture QuadrantPicture(int width, int height, uint32_t topLeft, uint32_t topRight,
                        uint32_t bottomLeft, uint32_t bottomRight) {
    Picture p = SolidPicture(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Halving rounds down, so an odd size gives the extra column or row to the right or
            // bottom: width 5 splits into 2 and 3.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            p.Set(x, y, bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft));
        }
    return p;
}

Picture RingPicture(int size, float innerRadius, float outerRadius, uint32_t argb) {
    Picture p = SolidPicture(size, size, 0);
    const float centre = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances run from pixel centres, hence the 0.5. At size 4 the centre is 2.0, and
            // pixel (0, 1) lies hypot(1.5, 0.5), about 1.58, away. Both radii belong to the ring.
            const float d = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            if (d >= innerRadius && d <= outerRadius) p.Set(x, y, argb);
        }
    return p;
}

void PunchHole(Picture* picture, int left, int top, int right, int bottom) {
    // The right and bottom edges are exclusive and the area is cut to the picture: left -3 and
    // right 2 clear columns 0 and 1.
    for (int y = top < 0 ? 0 : top; y < bottom && y < picture->height; ++y)
        for (int x = left < 0 ? 0 : left; x < right && x < picture->width; ++x) picture->Set(x, y, 0);
}

std::string EncodePng(const Picture& picture, bool withAlpha) {
    SurfacePtr s = ToSurface(picture);
    if (!s) return {};
    if (!withAlpha) {
        // The copy is made from the old surface before reset frees it. RGB24 has no alpha, so the
        // PNG gets none either.
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGB24, 0));
        if (!s) return {};
    }
    std::string out;
    SDL_RWops* rw = StringWriter(&out);
    // The 1 hands the stream over to SDL_image, which closes it, so it isn't freed here.
    if (!rw || IMG_SavePNG_RW(s.get(), rw, 1) != 0) return {};
    return out;
}

std::string EncodeJpeg(const Picture& picture, int quality) {
    SurfacePtr s = ToSurface(picture);
    if (!s) return {};
    std::string out;
    SDL_RWops* rw = StringWriter(&out);
    if (!rw || IMG_SaveJPG_RW(s.get(), rw, 1, quality) != 0) return {};
    return out;
}

std::string EncodeTga(const Picture& picture, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return {};
    ByteWriter out;
    out.U8(0).U8(0).U8(2);                        // no id, no colour map, true colour
    out.I16(0).I16(0).U8(0);                      // colour map spec
    out.I16(0).I16(0);                            // origin
    out.I16(int16_t(picture.width)).I16(int16_t(picture.height));
    out.U8(uint8_t(bitsPerPixel));
    out.U8(uint8_t((bitsPerPixel == 32 ? 8 : 0) | 0x20));  // alpha bits; top row first
    // TGA stores a pixel as blue, green, red and, at 32 bits, alpha.
    for (uint32_t p : picture.pixels) {
        out.U8(Channel(p, 0)).U8(Channel(p, 8)).U8(Channel(p, 16));
        if (bitsPerPixel == 32) out.U8(Channel(p, 24));
    }
    return out.Bytes();
}

std::string EncodeBmp(const Picture& picture, int bitsPerPixel, bool alphaMask) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return {};
    // Only the longer header has room for an alpha mask. Without it a 32-bit file still carries
    // the alpha bytes, but no mask names them.
    const bool v4 = bitsPerPixel == 32 && alphaMask;
    const uint32_t headerSize = v4 ? 108 : 40;
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9, and (9 + 3) / 4 *
    // 4 = 12.
    const uint32_t rowBytes = (uint32_t(picture.width) * uint32_t(bitsPerPixel) / 8 + 3) / 4 * 4;
    // The file header is 14 bytes: two letters and three 32-bit numbers.
    const uint32_t pixelOffset = 14 + headerSize;
    const uint32_t fileSize = pixelOffset + rowBytes * uint32_t(picture.height);
    ByteWriter out;
    out.U8('B').U8('M').U32(fileSize).U32(0).U32(pixelOffset);
    out.U32(headerSize).I32(picture.width).I32(picture.height).I16(1).I16(int16_t(bitsPerPixel));
    // Compression 3 tells the reader to use the channel masks that follow; 0 means plain pixels.
    out.U32(v4 ? 3 : 0).U32(rowBytes * uint32_t(picture.height)).I32(2835).I32(2835).U32(0).U32(0);
    if (v4) {
        out.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF).U32(0xFF000000);
        out.U32(0x73524742);  // "sRGB"
        // These 48 bytes bring the header to its stated 108: 40 + 16 for the masks + 4 for the
        // colour space + 48.
        for (int i = 0; i < 12; ++i) out.U32(0);  // end points and gamma
    }
    for (int y = picture.height - 1; y >= 0; --y) {  // bottom row first
        size_t written = 0;
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.At(x, y);
            out.U8(Channel(p, 0)).U8(Channel(p, 8)).U8(Channel(p, 16));
            written += 3;
            if (bitsPerPixel == 32) {
                out.U8(Channel(p, 24));
                ++written;
            }
        }
        for (; written < rowBytes; ++written) out.U8(0);
    }
    return out.Bytes();
}

}  // namespace content
