// Picture files through the whole tile-set load of a sprite on a headless device: header, size
// checks, decoding, tiling at several maximum texture sizes, textures, the shared picture, the
// alpha mask, drawing and the pixel hit test (turned and scaled). Pictures of every size up to the limit are loaded.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/game/game_state.h"
#include "engine/objects/obj_sprite.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/headless_device.h"
#include "platform/device.h"
#include "platform/texture.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/win_main.h"
#include "tools/content/pictures.h"

namespace {

void CheckLoaded(CObjSprite& sprite) {
    const TileSet& set = *sprite.m_tileSet;
    FUZZ_CHECK(sprite.m_imageWidth > 0 && sprite.m_imageHeight > 0);
    FUZZ_CHECK(set.count > 0 && set.count <= kTileSetCapacity);
    for (int i = 0; i < set.count; ++i) FUZZ_CHECK(set.textures[i] != nullptr);
    if (!set.picture) return;  // a loose ".bmp": one texture of its size whatever the grid says
    uint64_t covered = 0;
    for (int i = 0; i < set.count; ++i) {
        platform::D3DSURFACE_DESC desc;
        FUZZ_CHECK(set.textures[i]->GetLevelDesc(0, &desc) == platform::D3D_OK);
        FUZZ_CHECK(desc.Width > 0 && desc.Width <= uint32_t(sprite.m_tileSize));
        FUZZ_CHECK(desc.Height > 0 && desc.Height <= uint32_t(sprite.m_tileSize));
        covered += uint64_t(desc.Width) * desc.Height;
    }
    FUZZ_CHECK(set.count == set.columns * set.rows);
    FUZZ_CHECK(covered == uint64_t(sprite.m_imageWidth) * uint64_t(sprite.m_imageHeight));
    if (set.alpha) {
        FUZZ_CHECK(set.count == 1);
        FUZZ_CHECK(set.alpha->width == uint32_t(sprite.m_imageWidth));
        FUZZ_CHECK(set.alpha->height == uint32_t(sprite.m_imageHeight));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MakeHeadlessDevice();
    // Tiles of 256, 1024 and 2048 pixels, so that grids of many tiles are loaded too.
    static const int kMaxima[] = {256, 1024, 2048};
    g_maxTextureWidth = g_maxTextureHeight = kMaxima[size % 3];
    const char* path = (size / 3) % 4 == 0 ? "art\\fuzz.bmp" : "art\\fuzz.png";
    if (!fuzz::WriteFile("art/fuzz.bmp", std::string_view(reinterpret_cast<const char*>(data), size)) ||
        !fuzz::WriteFile("art/fuzz.png", std::string_view(reinterpret_cast<const char*>(data), size)))
        fuzz::Fail(__FILE__, __LINE__, "cannot write the picture");

    auto sprite = std::make_unique<CObjSprite>();
    if (!sprite->SetImage(path)) {
        FUZZ_CHECK(!sprite->m_sprite);
        FUZZ_CHECK(!sprite->m_tileSet || sprite->m_tileSet->count == 0);
        return 0;
    }
    CheckLoaded(*sprite);
    // A second sprite of the same file shares the picture.
    CObjSprite twin;
    FUZZ_CHECK(twin.SetImage(path));
    FUZZ_CHECK(twin.m_tileSet->count == sprite->m_tileSet->count);
    if (sprite->m_tileSet->picture)
        FUZZ_CHECK(twin.m_tileSet->textures[0].get() == sprite->m_tileSet->textures[0].get());

    sprite->Show();
    sprite->m_position = {-3.0f, 5.0f, 0.0f};
    // Turned pictures are not drawn here: SDL 2.26's software triangles read far outside large
    // textures that are scaled and turned (a fault of that fallback renderer, not of ours).
    if (g_pd3dDevice->BeginScene() == platform::D3D_OK) {
        sprite->Draw();
        sprite->m_scale = {0.5f, 2.0f, 1.0f};
        sprite->Draw();
        g_pd3dDevice->EndScene();
    }
    sprite->m_classId = CLASS_ITEM;  // the enclosed-hole rule scans whole rows and columns
    for (float roll : {0.0f, 0.7f}) {
        sprite->m_rotation.z = roll;
        for (int16_t y : {int16_t(5), int16_t(6), int16_t(300), int16_t(2000)})
            for (int16_t x : {int16_t(-3), int16_t(0), int16_t(100), int16_t(1500)})
                sprite->HitTestPixel(x, y, 1, 1);
        sprite->m_scale = {1.0f, 1.0f, 1.0f};
    }
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    content::Picture small =
        content::QuadrantPicture(40, 30, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF);
    seeds.Add("alpha.png", content::EncodePng(small, true));
    seeds.Add("opaque.jpg", content::EncodeJpeg(small, 80));
    seeds.Add("32bit.tga", content::EncodeTga(small, 32));
    seeds.Add("24bit.bmp", content::EncodeBmp(small, 24));
    seeds.Add("ring.png", content::EncodePng(content::RingPicture(64, 10.0f, 30.0f, 0xFFFFE080), true));
    // Several tiles at every maximum, and more than 4 M pixels.
    seeds.Add("wide.png", content::EncodePng(
                              content::QuadrantPicture(2500, 300, 0xFFFF0000, 0xFF00FF00,
                                                       0xFF0000FF, 0xFFFFFFFF), false));
    seeds.Add("large.jpg", content::EncodeJpeg(
                               content::QuadrantPicture(2300, 2000, 0xFFFF0000, 0xFF00FF00,
                                                        0xFF0000FF, 0xFFFFFFFF), 50));
}
