/*
 * Turns a content path into textures that several tile sets can share, decoding a picture only
 * when no live copy is held. LoadSharedPicture reads the file, builds a key, looks in a table of
 * weak pointers and, on a miss, checks the header, decodes, cuts the pixels into pieces and
 * uploads them. The file is read before the lookup because its size is part of the key, so a hit
 * saves the decoding and the upload. Each texture gets a callback that reads and decodes the file
 * again to restore its piece.
 */
#include "engine/objects/tile_set_cache.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/image_decoder.h"
#include "platform/system.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"

using namespace platform;

namespace {

// data points into packed or into loose, whichever was filled, so it is valid only while this
// object stays in place and that member is unchanged.
struct PictureBytes {
    PackedFilePtr packed;
    std::string loose;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The archives first, then a whole loose file.
bool ReadPictureBytes(const std::string& path, PictureBytes* out) {
    int32_t size = 0;
    out->packed.reset(g_pFileCache ? g_pFileCache->ReadFile(path.c_str(), &size) : nullptr);
    if (out->packed) {
        out->data = out->packed.get();
        // A file the archives return with no bytes still counts as found, with size 0: the disk is
        // not tried, and the header check has to refuse it.
        out->size = size_t(std::max(size, 0));
        return true;
    }
    std::optional<std::string> resolved = ResolvePath(path);
    if (!resolved || !IsRegularFile(*resolved) || !ReadWholeFile(*resolved, &out->loose)) return false;
    out->data = reinterpret_cast<const uint8_t*>(out->loose.data());
    out->size = out->loose.size();
    return true;
}

// One piece of the picture again, for a texture that keeps no copy of its pixels.
bool RestorePiece(const std::string& path, const RECT& piece, uint32_t* out) {
    PictureBytes bytes;
    D3DXIMAGE_INFO info;
    PixelBuffer pixels;
    // The file is read anew, so its size is checked against the piece before the copy; a smaller
    // picture would make the loop below read past the decoded rows.
    if (!ReadPictureBytes(path, &bytes) || !ReadImageHeader(bytes.data, bytes.size, &info) ||
        UINT(piece.right) > info.Width || UINT(piece.bottom) > info.Height ||
        !DecodeImage(bytes.data, bytes.size, info, &pixels))
        return false;
    const size_t w = size_t(piece.right - piece.left);
    // The output rows are packed without gaps. For the piece from 1024 to 1500 of a 1500-wide
    // picture, each row starts at y * 1500 + 1024 and copies 476 pixels, 1904 bytes.
    for (int32_t y = piece.top; y < piece.bottom; ++y, out += w)
        std::memcpy(out, pixels.data.get() + size_t(y) * info.Width + size_t(piece.left), w * 4);
    return true;
}

// Null when every pixel is opaque.
std::shared_ptr<const AlphaMask> MaskOf(const uint32_t* pixels, uint32_t width, uint32_t height) {
    auto mask = std::make_shared<AlphaMask>();
    mask->width = width;
    mask->height = height;
    const size_t stride = (size_t(width) + 7) / 8;
    mask->bits.assign(stride * height, 0);
    bool seeThrough = false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * width;
        uint8_t* out = mask->bits.data() + size_t(y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            // The top byte is alpha, and any value above 0 sets the bit, so a picture that is only
            // half transparent gets no mask. Pixel 10 of a row is bit 2 of byte 1, the order
            // AlphaMask::Opaque reads.
            if (row[x] >> 24) out[x / 8] |= uint8_t(1u << (x % 8));
            else seeThrough = true;
        }
    }
    return seeThrough ? mask : nullptr;
}

// The maximum size is in the key because it decides the grid, and the device because textures
// belong to the device that made them. "Art\Door.PNG" with 5000 bytes and a maximum of 2048 gives
// "art\door.png|5000|2048x2048|" and the device address.
std::string CacheKey(const std::string& path, size_t size, uint32_t maxWidth, uint32_t maxHeight) {
    std::string key;
    key.reserve(path.size() + 48);
    for (char c : path) key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;  // lookups ignore case
    key += '|' + std::to_string(size) + '|' + std::to_string(maxWidth) + 'x' + std::to_string(maxHeight) +
           '|' + std::to_string(reinterpret_cast<uintptr_t>(g_pd3dDevice));
    return key;
}

// Weak pointers keep no picture alive; an entry whose picture has gone stays until it is
// overwritten or swept.
std::unordered_map<std::string, std::weak_ptr<const SharedPicture>>& Held() {
    static std::unordered_map<std::string, std::weak_ptr<const SharedPicture>> held;
    return held;
}

void Remember(const std::string& key, const std::shared_ptr<const SharedPicture>& picture) {
    auto& held = Held();
    static size_t sweepAt = 64;
    // Sweeping waits for the table to double, so its cost is spread over many loads: with 50 live
    // entries left the next sweep comes at 100, with 20 left at 64.
    if (held.size() >= sweepAt) {
        std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<size_t>(64, held.size() * 2);
    }
    held[key] = picture;
}

}  // namespace

std::shared_ptr<const SharedPicture> LoadSharedPicture(const char* path, uint32_t maxWidth,
                                                       uint32_t maxHeight, int room) {
    if (!path || !path[0] || !g_pd3dDevice || room <= 0) return nullptr;
    const std::string name = path;
    PictureBytes bytes;
    if (!ReadPictureBytes(name, &bytes)) return nullptr;
    const std::string key = CacheKey(name, bytes.size, maxWidth, maxHeight);
    if (auto it = Held().find(key); it != Held().end()) {
        // An expired entry falls through to a fresh load. A held picture with too many tiles gives
        // null, since loading it again would yield the same grid.
        if (std::shared_ptr<const SharedPicture> held = it->second.lock())
            return held->tiles.size() <= size_t(room) ? held : nullptr;
    }

    D3DXIMAGE_INFO info;
    if (!ReadImageHeader(bytes.data, bytes.size, &info)) return nullptr;
    const TileGrid grid = ComputeTileGrid(info.Width, info.Height, maxWidth, maxHeight);
    // The set has room for 17 tiles: a larger grid is no picture, refused before decoding.
    if (uint64_t(grid.columns) * grid.rows > uint64_t(room) || grid.tile == 0) return nullptr;
    PixelBuffer pixels;
    if (!DecodeImage(bytes.data, bytes.size, info, &pixels)) return nullptr;
    // The file's bytes are let go before the uploads, as the decoded pixels are all that is needed
    // from here on.
    bytes = PictureBytes();

    auto picture = std::make_shared<SharedPicture>();
    picture->info = info;
    picture->grid = grid;
    const uint32_t tile = grid.tile;
    for (uint32_t row = 0; row < grid.rows; ++row) {
        for (uint32_t column = 0; column < grid.columns; ++column) {
            const uint32_t left = column * tile, top = row * tile;
            const RECT piece{int32_t(left), int32_t(top), int32_t(std::min(left + tile, info.Width)),
                             int32_t(std::min(top + tile, info.Height))};
            // Straight from the decoded rows to the renderer: no tile buffer, no padding.
            IDirect3DTexture9* texture = nullptr;
            // The source pitch is the whole picture's width, not the piece's. The callback copies
            // name and piece because both locals end before the texture does.
            if (CreateUploadedTexture(
                    g_pd3dDevice, UINT(piece.right - piece.left), UINT(piece.bottom - piece.top),
                    pixels.data.get() + size_t(top) * info.Width + left, info.Width,
                    [name, piece](uint32_t* out) { return RestorePiece(name, piece, out); },
                    &texture) != D3D_OK)
                return nullptr;  // half a picture is no picture: the tiles made go with it
            picture->tiles.emplace_back(texture);
        }
    }
    if (grid.columns == 1 && grid.rows == 1 && FormatHasAlpha(info.Format))
        picture->alpha = MaskOf(pixels.data.get(), info.Width, info.Height);
    // Stored only once complete, so a failed load leaves no entry behind and the next call tries
    // again.
    Remember(key, picture);
    return picture;
}
