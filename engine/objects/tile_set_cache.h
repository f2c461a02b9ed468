#pragma once
// Pictures decoded once per file and shared by every tile set that shows them: a scene of many
// sprites on one picture holds its textures once. A picture lives while a tile set holds it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/tile_set.h"
#include "platform/com_ptr.h"
#include "platform/texture.h"

struct SharedPicture {
    platform::D3DXIMAGE_INFO info;
    TileGrid grid;
    // Row after row, each texture the size of its piece of the picture (no padding).
    std::vector<platform::ComPtr<platform::IDirect3DTexture9>> tiles;
    // For one-tile pictures with any pixel that is not opaque (see TileSet::alpha).
    std::shared_ptr<const AlphaMask> alpha;
};

// The picture of a content path (archives first, then the disk), cut by the tile rule with the
// given maximum texture size. Null when the file is missing or no picture, when its grid needs
// more than room tiles or it has more pixels than a picture may (both checked on the header,
// before anything is allocated), or when its textures cannot be made. Content files do not
// change while the game runs: a path of the same size that is already held is not read again.
std::shared_ptr<const SharedPicture> LoadSharedPicture(const char* path, uint32_t maxWidth,
                                                       uint32_t maxHeight, int room);
