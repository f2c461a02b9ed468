/*
 * Loads pictures with SetImage from archives and from disk, then looks into the resulting tile
 * set: sizes, tile counts and single texels read through a texture lock. Each test starts the
 * device itself, because the maximum texture size decides how a picture is cut, and packs its own
 * files. Failed loads must leave an object that can still be drawn and asked for hits. The last
 * two tests take a sprite through a device reset, in the order OnDeviceLost, Reset, OnDeviceReset.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/objects/obj_sprite.h"
#include "platform/sdl_device.h"
#include "platform/texture.h"
#include "tests/objects/objects_fixture.h"
#include "tools/content/pictures.h"

namespace objects_test {
namespace {

using namespace platform;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A picture whose every pixel is different, to follow pixels through the tiles.
content::Picture Gradient(int w, int h) {
    content::Picture p = content::SolidPicture(w, h, 0);
    // Red and green hold x and y modulo 256 and blue holds the two quotients, so pixels stay
    // distinct below 4096 each way. (1499, 599) gives red 219, green 87 and blue 5 x 16 + 2 = 82.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, 0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | uint32_t(x / 256 * 16 + y / 256));
    return p;
}

uint32_t TexturePixel(IDirect3DTexture9* texture, int x, int y) {
    D3DLOCKED_RECT locked;
    if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return 0xDEADBEEF;
    uint32_t value;
    // Rows are Pitch bytes apart, which may be more than width x 4, and a pixel is taken to be
    // four bytes, so the texture must have a 32-bit format.
    std::memcpy(&value, static_cast<const uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch) + size_t(x) * 4, 4);
    texture->UnlockRect(0);
    return value;
}

UINT TextureWidth(IDirect3DTexture9* texture) {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    return desc.Width;
}

class SpriteLoadTest : public SpriteDeviceTest {};

TEST_F(SpriteLoadTest, AnArchivePictureFillsOneTileOfItsOwnSize) {
    StartDevice();
    const content::Picture picture = Gradient(100, 60);
    Pack({{"scenes\\test\\grad.png", content::EncodePng(picture, true)}});
    auto s = std::make_unique<CObjSprite>();
    // The archive holds grad.png: the search ignores case, but m_name keeps the spelling asked
    // for.
    ASSERT_TRUE(s->SetImage("scenes\\test\\GRAD.png"));
    EXPECT_STREQ(s->m_name.c_str(), "scenes\\test\\GRAD.png");
    EXPECT_EQ(s->m_imageWidth, 100);
    EXPECT_EQ(s->m_imageHeight, 60);
    EXPECT_EQ(s->m_tileSize, 128);
    EXPECT_EQ(s->m_sourceFormat, D3DFMT_A8R8G8B8);
    ASSERT_NE(s->m_tileSet, nullptr);
    EXPECT_EQ(s->m_tileSet->count, 1);
    EXPECT_EQ(s->m_tileSet->columns, 1);
    EXPECT_EQ(s->m_tileSet->rows, 1);
    IDirect3DTexture9* tile = s->m_tileSet->textures[0].get();
    EXPECT_EQ(TextureWidth(tile), 100u);  // no padding to the tile size
    EXPECT_EQ(TexturePixel(tile, 0, 0), picture.At(0, 0));
    EXPECT_EQ(TexturePixel(tile, 99, 59), picture.At(99, 59));
    EXPECT_NE(s->m_sprite, nullptr);
}

TEST_F(SpriteLoadTest, PicturesTheArchivesLackComeFromTheDiskAndBmpsOnlyFromTheDisk) {
    StartDevice();
    ASSERT_TRUE(folder_->Write("art/Loose.TGA", content::EncodeTga(content::SolidPicture(40, 20, kRed), 32)));
    ASSERT_TRUE(folder_->Write("art/wall.bmp", content::EncodeBmp(content::SolidPicture(70, 30, kBlue), 24)));
    // Packed here but not on disk, so the failing load at the end shows that archives are not
    // searched for BMP files.
    Pack({{"scenes\\packed.bmp", content::EncodeBmp(content::SolidPicture(8, 8, kBlue), 24)}});
    CObjSprite loose, bmp, packedBmp;
    ASSERT_TRUE(loose.SetImage("art\\loose.tga"));
    EXPECT_EQ(loose.m_imageWidth, 40);
    EXPECT_EQ(TexturePixel(loose.m_tileSet->textures[0].get(), 39, 19), kRed);

    ASSERT_TRUE(bmp.SetImage("ART\\WALL.BMP"));
    EXPECT_EQ(bmp.m_tileSet->count, 1);
    EXPECT_EQ(TextureWidth(bmp.m_tileSet->textures[0].get()), 70u);  // the picture's own size
    EXPECT_EQ(bmp.m_sourceFormat, D3DFMT_R8G8B8);
    EXPECT_EQ(bmp.m_tileSize, 128);
    EXPECT_EQ(TexturePixel(bmp.m_tileSet->textures[0].get(), 69, 29), kBlue);

    EXPECT_FALSE(packedBmp.SetImage("scenes\\packed.bmp"));
}

TEST_F(SpriteLoadTest, ALargePictureIsCutIntoTilesRowAfterRow) {
    StartDevice(1024);
    ASSERT_EQ(g_maxTextureWidth, 1024);
    const content::Picture picture = Gradient(1500, 600);
    Pack({{"scenes\\big.png", content::EncodePng(picture, false)}});
    CObjSprite s;
    ASSERT_TRUE(s.SetImage("scenes\\big.png"));
    EXPECT_EQ(s.m_tileSize, 1024);
    // 1500 needs two columns of 1024 and 600 fits one row; picture column 1024 becomes column 0 of
    // the second tile and 1499 becomes 475.
    ASSERT_EQ(s.m_tileSet->count, 2);
    EXPECT_EQ(s.m_tileSet->columns, 2);
    EXPECT_EQ(s.m_tileSet->rows, 1);
    IDirect3DTexture9* second = s.m_tileSet->textures[1].get();
    EXPECT_EQ(TexturePixel(s.m_tileSet->textures[0].get(), 1023, 599), picture.At(1023, 599));
    EXPECT_EQ(TexturePixel(second, 0, 0), picture.At(1024, 0));
    EXPECT_EQ(TexturePixel(second, 475, 599), picture.At(1499, 599));
    EXPECT_EQ(TextureWidth(second), 476u);  // a 476 x 600 piece in a texture of its size
    EXPECT_EQ(TextureWidth(s.m_tileSet->textures[0].get()), 1024u);
}

TEST_F(SpriteLoadTest, APictureNeedingMoreThanSeventeenTilesIsNoPicture) {
    StartDevice(256);
    // With tiles of 256, 1280 x 1024 takes 5 x 4 = 20 tiles and is refused whole, while 1024 x
    // 1024 takes 16 and loads.
    Pack({{"scenes\\huge.png", content::EncodePng(content::SolidPicture(1280, 1024, kGreen), false)},
          {"scenes\\fits.png", content::EncodePng(content::SolidPicture(1024, 1024, kGreen), false)}});
    CObjSprite s;
    EXPECT_FALSE(s.SetImage("scenes\\huge.png"));  // 5 x 4 tiles
    ASSERT_NE(s.m_tileSet, nullptr);
    EXPECT_EQ(s.m_tileSet->count, 0);
    EXPECT_EQ(s.m_imageWidth, 0);
    EXPECT_EQ(s.m_sprite, nullptr);
    EXPECT_TRUE(s.SetImage("scenes\\fits.png"));  // 4 x 4
    EXPECT_EQ(s.m_tileSet->count, 16);
}

TEST_F(SpriteLoadTest, MissingOrDamagedPicturesLeaveTheObjectWithoutTexturesOrSprite) {
    StartDevice();
    std::string cut = content::EncodePng(content::SolidPicture(64, 64, kWhite), true);
    cut.resize(cut.size() / 2);
    Pack({{"scenes\\cut.png", cut}, {"scenes\\text.png", "not a picture at all"}});
    for (const char* path : {"scenes\\none.png", "scenes\\cut.png", "scenes\\text.png", "", "gone.bmp"}) {
        CObjSprite s;
        s.m_hitRect = RECT{0, 0, 10, 10};
        s.Show();
        EXPECT_FALSE(s.SetImage(path)) << path;
        // A failed load may leave no tile set or an empty one; callers have to accept both.
        EXPECT_EQ(s.m_tileSet ? s.m_tileSet->count : 0, 0) << path;
        EXPECT_EQ(s.m_sprite, nullptr) << path;
        s.Draw();
        // Without a picture there are no pixels to hit, yet HitTest still answers from the hit
        // rectangle.
        EXPECT_FALSE(s.HitTestPixel(5, 5, 1, 1)) << path;
        EXPECT_TRUE(s.HitTest(5, 5, 1)) << path;
    }
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
}

TEST_F(SpriteLoadTest, SpritesLetGoForAResetAndTexturesOutliveIt) {
    StartDevice();
    Pack({{"scenes\\q.png", content::EncodePng(content::SolidPicture(16, 16, kGreen), true)}});
    auto s = std::make_unique<CObjSprite>();
    ASSERT_TRUE(s->SetImage("scenes\\q.png"));
    // If the first sprite were kept by mistake, the Reset after OnDeviceLost would still be
    // refused, just as the sprite held here makes the first Reset fail.
    ASSERT_TRUE(s->SetImage("scenes\\q.png"));  // the first sprite is gone
    EXPECT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3DERR_INVALIDCALL);
    s->OnDeviceLost();
    ASSERT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3D_OK);
    s->OnDeviceReset();
    s->Show();
    // SetImage is not called again: the textures themselves have come through the reset.
    s->Draw();
    EXPECT_EQ(Pixel(8, 8), kGreen);
    s.reset();
    EXPECT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3D_OK);
}

TEST_F(SpriteLoadTest, TexturesAreMadeAgainWhenTheSystemReplacesTheRenderer) {
    StartDevice();
    Pack({{"scenes\\q.png", content::EncodePng(content::QuadrantPicture(16, 16, kRed, kGreen, kBlue, kWhite), true)}});
    CObjSprite s;
    ASSERT_TRUE(s.SetImage("scenes\\q.png"));
    s.Show();
    s.Draw();
    const uint32_t generation = SdlRendererGeneration(g_pd3dDevice);
    // The event stands for the system replacing the renderer; TestCooperativeLevel then reports
    // that a reset is due.
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&event);
    ASSERT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    s.OnDeviceLost();
    ASSERT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3D_OK);
    s.OnDeviceReset();
    ASSERT_NE(SdlRendererGeneration(g_pd3dDevice), generation);
    // Wipes what the first draw left, so the colours below can come only from textures made again.
    Clear(0xFF000000);
    s.Draw();
    EXPECT_EQ(Pixel(4, 4), kRed);
    EXPECT_EQ(Pixel(12, 12), kWhite);
}

}  // namespace
}  // namespace objects_test
