#pragma once
// For the platform layer: picture files read as D3DX reads them. The header alone gives the size
// and the file's own pixel format; decoding gives 32-bit pixels (0xAARRGGBB values), opaque
// where the file's format has no alpha.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/texture.h"

namespace platform {

// False for data that is no PNG, JPEG, BMP or TGA, a header cut short, a zero size, or a
// picture beyond MAX_PICTURE_SIDE or MAX_PICTURE_PIXELS.
bool ReadImageHeader(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info);
// Pixels allocated without clearing: whoever fills them writes every one.
struct PixelBuffer {
    std::unique_ptr<uint32_t[]> data;
    size_t size = 0;
};

// The whole picture, info.Width x info.Height pixels row after row from the top, by the reader
// of the format the header names and no other; false when the file cannot be decoded, decodes
// to another size, or is too short to hold the size its header claims (refused before any
// decoder allocates).
bool DecodeImage(const uint8_t* data, size_t size, const D3DXIMAGE_INFO& info, PixelBuffer* pixels);
bool DecodeImage(const uint8_t* data, size_t size, const D3DXIMAGE_INFO& info,
                 std::vector<uint32_t>* pixels);
// True for the formats that carry alpha (a picture in any other decodes opaque).
bool FormatHasAlpha(D3DFORMAT format);

}  // namespace platform
