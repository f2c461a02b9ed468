#include "engine/objects/tile_set.h"

#include <algorithm>

void TileSet::Release() {
    for (int i = 0; i < count && i < kTileSetCapacity; ++i) {
        if (textures[i]) textures[i]->Release();
        textures[i] = nullptr;
    }
    count = 0;
}

TileGrid ComputeTileGrid(uint32_t width, uint32_t height, uint32_t maxWidth, uint32_t maxHeight) {
    TileGrid grid;
    uint64_t tile = 32;
    while ((tile < width || tile < height) && tile < maxWidth && tile < maxHeight) {
        tile *= 2;
        if (tile > maxWidth || tile > maxHeight) {
            tile = std::min(maxWidth, maxHeight);
            break;
        }
    }
    grid.tile = uint32_t(tile);
    grid.columns = width / grid.tile + (width % grid.tile ? 1 : 0);
    grid.rows = height / grid.tile + (height % grid.tile ? 1 : 0);
    return grid;
}
