#pragma once
// For the platform layer: picture files read as D3DX reads them. The header alone gives the size
// and the file's own pixel format; decoding gives 32-bit pixels (0xAARRGGBB values), opaque
// where the file's format has no alpha.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/texture.h"

namespace platform {

// False for data that is no PNG, JPEG, BMP or TGA, a header cut short, a zero size, or a
// picture beyond MAX_PICTURE_SIDE or MAX_PICTURE_PIXELS.
bool ReadImageHeader(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info);
// The whole picture, info.Width x info.Height pixels row after row from the top; false when the
// file cannot be decoded or decodes to another size.
bool DecodeImage(const uint8_t* data, size_t size, const D3DXIMAGE_INFO& info,
                 std::vector<uint32_t>* pixels);
// True for the formats that carry alpha (a picture in any other decodes opaque).
bool FormatHasAlpha(D3DFORMAT format);

}  // namespace platform
