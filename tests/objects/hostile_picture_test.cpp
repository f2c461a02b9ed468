/*
 * Feeds the image code pictures whose headers promise something the data does not hold, and checks
 * that they are refused both by the decoder and by sprites loading them from a pack. Byte strings
 * are built by hand or by damaging a valid file, packed after the device has started, and then
 * loaded by name. A refused picture must leave the sprite without tiles and still drawable. One
 * test uses a sound picture to check that many sprites share its textures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/obj_sprite.h"
#include "platform/image_decoder.h"
#include "platform/texture.h"
#include "tests/objects/objects_fixture.h"
#include "tools/content/pictures.h"

namespace objects_test {
namespace {

using namespace platform;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A JPEG start and frame header (16 x 16, three components) that passes the header check,
// followed by text another decoder would draw.
std::string JpegHeaderThenSvg() {
    const uint8_t header[21] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10,
                                0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    // The length is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(header), sizeof header) +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
           "<rect width=\"16\" height=\"16\" fill=\"red\"/></svg>";
}

// The 18-byte header of an uncompressed 32-bit TGA and nothing after it.
std::string BareTga(uint16_t width, uint16_t height) {
    // The string is filled with zeros first, so the fields not set below read as zero. Sizes go
    // low byte first: 16384 is 0x4000 and becomes 00 40.
    std::string t(18, '\0');
    t[2] = 2;
    t[12] = char(width & 0xFF);
    t[13] = char(width >> 8);
    t[14] = char(height & 0xFF);
    t[15] = char(height >> 8);
    t[16] = 32;
    t[17] = 8;
    return t;
}

// A PNG signature and header chunk claiming the size, then a little data.
std::string BarePng(uint32_t width, uint32_t height) {
    // The counts 16 here and 5 below keep the zero bytes inside the literals. Sizes go high byte
    // first, the reverse of the TGA.
    std::string p("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) p += char((v >> shift) & 0xFF);
    p += std::string("\x08\x06\0\0\0", 5);
    p += std::string(4 + 1024, '\0');
    return p;
}

// Header and pixels are read in two steps, because DecodeImage needs the info that the header
// check fills in. False does not tell which step failed, so tests that care also call
// ReadImageHeader themselves.
bool Decodes(const std::string& bytes) {
    D3DXIMAGE_INFO info;
    if (!ReadImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &info)) return false;
    PixelBuffer pixels;
    return DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info, &pixels);
}

class HostilePictureTest : public SpriteDeviceTest {};

TEST_F(HostilePictureTest, OnlyTheDecoderOfTheFormatTheHeaderNamesRuns) {
    const std::string svg = JpegHeaderThenSvg();
    D3DXIMAGE_INFO info;
    ASSERT_TRUE(ReadImageHeader(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), &info));
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_FALSE(Decodes(svg));

    StartDevice();
    Pack({{"scenes\\trick.jpg", svg}});
    CObjSprite s;
    s.Show();
    EXPECT_FALSE(s.SetImage("scenes\\trick.jpg"));
    // Drawing after a failed SetImage is part of the test: it must add nothing. The pixel at (8,8)
    // lies inside the red square, so it would turn red if the SVG had been drawn.
    s.Draw();
    EXPECT_EQ(Pixel(8, 8), 0xFF000000u);
}

TEST_F(HostilePictureTest, ClaimedSizesBeyondWhatTheFileOrATileSetCanHoldAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        bool headerPasses;
    };
    std::string shortBmp = content::EncodeBmp(content::SolidPicture(3000, 2, kBlue), 24);
    // 3000 is 0x0BB8, stored as B8 0B. The two higher height bytes are already zero, because the
    // encoded picture had two rows.
    shortBmp[22] = char(3000 & 0xFF);  // height 3000 with two rows stored
    shortBmp[23] = char(3000 >> 8);
    // The first two claim 67,108,864 pixels each and stop at the header. The others are small
    // enough to pass it, so they must be refused by comparing the claim with the data: 2000 x 2000
    // at four bytes needs 16,000,000 bytes, and the file has 18.
    const Case cases[] = {
        {"18-byte TGA claiming 16384 x 4096", BareTga(16384, 4096), false},
        {"PNG claiming 8192 x 8192", BarePng(8192, 8192), false},
        {"18-byte TGA claiming 2000 x 2000", BareTga(2000, 2000), true},
        {"1 KB PNG claiming 4000 x 4000", BarePng(4000, 4000), true},
        {"BMP claiming more rows than it stores", shortBmp, true},
    };
    StartDevice();
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) files.push_back({std::string("scenes\\") + c.name + ".pic", c.bytes});
    Pack(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXIMAGE_INFO info;
        EXPECT_EQ(ReadImageHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &info),
                  c.headerPasses);
        EXPECT_FALSE(Decodes(c.bytes));
        CObjSprite s;
        EXPECT_FALSE(s.SetImage((std::string("scenes\\") + c.name + ".pic").c_str()));
        // A sprite may have no tile set at all or an empty one; both count as nothing loaded.
        EXPECT_EQ(s.m_tileSet ? s.m_tileSet->count : 0, 0);
    }
}

TEST_F(HostilePictureTest, SpritesOfOnePictureShareItsTexturesAndDrawTheSamePixels) {
    StartDevice();
    const content::Picture back = content::QuadrantPicture(1024, 768, kRed, kBlue, 0xFF00FF00, 0xFFFFFFFF);
    Pack({{"scenes\\test\\back.jpg", content::EncodeJpeg(back, 95)}});
    std::vector<std::unique_ptr<CObjSprite>> sprites;
    for (int i = 0; i < 999; ++i) {
        sprites.push_back(std::make_unique<CObjSprite>());
        // The names alternate between upper and lower case, so sharing works only if the lookup
        // ignores case.
        ASSERT_TRUE(sprites.back()->SetImage(i % 2 ? "scenes\\test\\back.jpg" : "SCENES\\TEST\\BACK.JPG"));
    }
    IDirect3DTexture9* first = sprites[0]->m_tileSet->textures[0].get();
    for (const auto& s : sprites) {
        EXPECT_EQ(s->m_tileSet->textures[0].get(), first);
        EXPECT_EQ(s->m_imageWidth, 1024);
        EXPECT_EQ(s->m_tileSet->count, 1);
    }
    // Destroys 998 sprites that used the same textures. The one left must still draw, so a texture
    // has to live as long as its last user.
    sprites.resize(1);
    sprites[0]->Show();
    sprites[0]->Draw();
    // One point well inside each quadrant, away from the borders where JPEG blurs colours. The
    // tolerance of 8 per channel allows for the lossy encoding, and alpha is not compared.
    for (auto [x, y, colour] : {std::tuple{100, 100, kRed}, {900, 100, kBlue}, {100, 700, 0xFF00FF00u},
                                {900, 700, 0xFFFFFFFFu}}) {
        const uint32_t p = Pixel(x, y);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((p >> shift) & 0xFF), int((colour >> shift) & 0xFF), 8) << x << "," << y;
    }
}

// Found by fuzzing: a PNG whose data ends inside a chunk kept the reader parsing the same chunk
// header over and over (a minute for 48 pixels).
TEST_F(HostilePictureTest, APngThatEndsInsideAChunkEndsItsDecode) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(
        std::string(MOORFEN_SOURCE_DIR) + "/tests/reliability/cases/png_short_reads.png", &bytes));
    D3DXIMAGE_INFO info;
    // The header has to pass, so that the refusal below comes from DecodeImage. If the endless
    // parsing returned, the test would hang rather than report a failed check.
    ASSERT_TRUE(ReadImageHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &info));
    EXPECT_EQ(info.Width * info.Height, 48u);
    EXPECT_FALSE(Decodes(bytes));
}

}  // namespace
}  // namespace objects_test
