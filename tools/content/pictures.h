#pragma once
// Pictures made at test time, of exact sizes and pixel formats, and their files: PNG (with or
// without alpha) and JPEG through SDL2_image, TGA and BMP written here.

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Pixels as 0xAARRGGBB, row after row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void Set(int x, int y, uint32_t argb) { pixels[size_t(y) * size_t(width) + size_t(x)] = argb; }
};

Picture SolidPicture(int width, int height, uint32_t argb);
// Four quadrants: top-left, top-right, bottom-left, bottom-right (halves by integer division).
Picture QuadrantPicture(int width, int height, uint32_t topLeft, uint32_t topRight,
                        uint32_t bottomLeft, uint32_t bottomRight);
// An opaque ring of this colour between the two radii about the centre; inside and outside are
// transparent (alpha 0, black).
Picture RingPicture(int size, float innerRadius, float outerRadius, uint32_t argb);
// The rectangle [left, right) x [top, bottom) made transparent black.
void PunchHole(Picture* picture, int left, int top, int right, int bottom);

// PNG of colour type 6 (RGBA, 8 bits) or 2 (RGB, 8 bits; alpha dropped). Empty on failure.
std::string EncodePng(const Picture& picture, bool withAlpha);
// Baseline JPEG (alpha dropped); empty on failure.
std::string EncodeJpeg(const Picture& picture, int quality = 95);
// Uncompressed true-colour TGA of 24 or 32 bits (8 alpha bits), stored top row first.
std::string EncodeTga(const Picture& picture, int bitsPerPixel);
// BMP of 24 bits, or of 32 bits with an alpha mask (a version-4 header) or without one.
std::string EncodeBmp(const Picture& picture, int bitsPerPixel, bool alphaMask = false);

}  // namespace content
