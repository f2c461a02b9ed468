/*
 * Fills and empties a tile set, works out the grid of square tiles that covers a picture, and
 * reports why a picture did not open. LoadArchiveTexture goes from the file cache through the
 * decoder to the set's first texture, and both of its failing steps end in ReportPictureFailure.
 * The grid rule is plain arithmetic and needs no device.
 */
#include "engine/objects/tile_set.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/system.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"

using namespace platform;

void TileSet::Release() {
    for (int i = 0; i < count && i < kTileSetCapacity; ++i) textures[i].reset();
    count = 0;
    alpha.reset();
    picture.reset();
}

TileGrid ComputeTileGrid(uint32_t width, uint32_t height, uint32_t maxWidth, uint32_t maxHeight) {
    TileGrid grid;
    uint64_t tile = 32;
    // A 1500x300 picture with a maximum of 1024 doubles the tile from 32 to 1024 and stops there,
    // which gives 2 columns and 1 row.
    while ((tile < width || tile < height) && tile < maxWidth && tile < maxHeight) {
        tile *= 2;
        // With a maximum of 600 a 1000x1000 picture would step from 512 to 1024, so the tile
        // becomes 600 and the grid 2x2.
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

void ReportPictureFailure(const char* path) {
    if (!path || !path[0] || !g_pd3dDevice) return;
    const char* why = "not a PNG, JPEG, TGA or BMP picture the game can read";
    if (!g_pFileCache || !g_pFileCache->FileExists(path)) {
        std::optional<std::string> loose = platform::ResolvePath(path);
        if (!loose) why = "not found";
        else if (!platform::IsRegularFile(*loose)) why = "not a regular file";
    }
    platform::ReportFailure("open picture", path, why);
}

bool LoadArchiveTexture(TileSet* set, const char* path, D3DXIMAGE_INFO* info) {
    // A set that already has textures is refused here without a report.
    if (!set || set->count != 0 || !path || !g_pFileCache) return false;
    int32_t size = 0;
    PackedFilePtr file(g_pFileCache->ReadFile(path, &size));
    if (!file || size <= 0) {
        ReportPictureFailure(path);
        return false;
    }
    IDirect3DTexture9* texture = nullptr;
    const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        g_pd3dDevice, file.get(), UINT(size), 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
        D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0, info, nullptr, &texture);
    if (result != D3D_OK || !texture) {
        ReportPictureFailure(path);
        return false;
    }
    set->textures[0].reset(texture);
    set->count = 1;
    return true;
}
