#pragma once
// One picture as up to 17 square textures, row after row from the top, left to right in a row,
// and the tile-size rule that cuts it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/texture.h"

inline constexpr int kTileSetCapacity = 17;

// Which pixels of a picture are not fully transparent, one bit each, row after row.
struct AlphaMask {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bits;  // (width + 7) / 8 bytes a row

    bool Opaque(uint32_t x, uint32_t y) const {
        return x < width && y < height && (bits[size_t(y) * ((width + 7) / 8) + x / 8] >> (x % 8) & 1) != 0;
    }
};

// Created empty; it holds one reference to each filled texture and lets them go when released
// or deleted.
struct TileSet {
    platform::ComPtr<platform::IDirect3DTexture9> textures[kTileSetCapacity];
    int16_t count = 0;
    int16_t columns = 0;
    int16_t rows = 0;
    // What the pixel hit test reads in place of the first texture's pixels, which are not kept
    // in memory: set for one-tile pictures with alpha; none means every pixel is opaque.
    std::shared_ptr<const AlphaMask> alpha;
    // The shared picture these textures come from, so sprites of the same file share it.
    std::shared_ptr<const void> picture;

    // Releases the textures up to the count; the set is empty again.
    void Release();
};

struct TileGrid {
    uint32_t tile = 32;
    uint32_t columns = 0;
    uint32_t rows = 0;
};

// The picture from the archives only (never the disk) as the empty set's one texture, at the
// file's size rounded up to a power of two and point-filtered, as particles are drawn; info
// (optional) describes the file. False, with the set left empty, when the archives do not hold
// the file or it is no picture.
bool LoadArchiveTexture(TileSet* set, const char* path, platform::D3DXIMAGE_INFO* info);

// The smallest power of two from 32 up that covers the picture, limited by the maximum texture
// width and height (compared as unsigned numbers), and the columns and rows of such tiles that
// cover it.
TileGrid ComputeTileGrid(uint32_t width, uint32_t height, uint32_t maxWidth, uint32_t maxHeight);

// One line on standard error for a picture that could not be loaded, with the likeliest reason.
// Nothing without a device: no picture loads then, and start-up has said why.
void ReportPictureFailure(const char* path);
