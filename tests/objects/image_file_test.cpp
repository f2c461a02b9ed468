/*
 * Checks what the image reader reports from a header and what it decodes, for PNG, JPEG, TGA and
 * BMP. Small pictures are encoded in memory, their headers are read into an info record, and that
 * record is passed on to DecodeImage, so the header step must come first. Bare PNG headers cover
 * pixel formats and sizes without needing picture data, and broken inputs must be refused at the
 * step that can notice them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/texture.h"
#include "tools/content/pictures.h"

namespace {

using namespace platform;

constexpr uint32_t kSeeThroughRed = 0x40FF0000;  // alpha 64
constexpr uint32_t kBlue = 0xFF0000FF;

// 3 x 2: a translucent red pixel at the top left, blue elsewhere.
content::Picture Sample() {
    content::Picture p = content::SolidPicture(3, 2, kBlue);
    p.Set(0, 0, kSeeThroughRed);
    return p;
}

// The expected format describes how the file stores its pixels, not the decoded result, which is
// 32-bit for each case. keepsAlpha tells whether the translucent pixel survives or becomes opaque.
struct FileCase {
    const char* name;
    std::string bytes;
    D3DFORMAT format;
    D3DXIMAGE_FILEFORMAT fileFormat;
    bool keepsAlpha;
};

TEST(ImageFileTest, HeadersGiveSizeAndTheFilesOwnFormat) {
    const content::Picture sample = Sample();
    const FileCase cases[] = {
        {"png rgba", content::EncodePng(sample, true), D3DFMT_A8R8G8B8, D3DXIFF_PNG, true},
        {"png rgb", content::EncodePng(sample, false), D3DFMT_X8R8G8B8, D3DXIFF_PNG, false},
        {"jpeg", content::EncodeJpeg(sample), D3DFMT_X8R8G8B8, D3DXIFF_JPG, false},
        {"tga 32", content::EncodeTga(sample, 32), D3DFMT_A8R8G8B8, D3DXIFF_TGA, true},
        {"tga 24", content::EncodeTga(sample, 24), D3DFMT_R8G8B8, D3DXIFF_TGA, false},
        {"bmp 24", content::EncodeBmp(sample, 24), D3DFMT_R8G8B8, D3DXIFF_BMP, false},
        {"bmp 32", content::EncodeBmp(sample, 32), D3DFMT_X8R8G8B8, D3DXIFF_BMP, false},
        {"bmp 32 with alpha", content::EncodeBmp(sample, 32, true), D3DFMT_A8R8G8B8, D3DXIFF_BMP, true},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        D3DXIMAGE_INFO info;
        // ASSERT, not EXPECT: decoding below relies on the info filled in here.
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(c.bytes.data(), UINT(c.bytes.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, 3u);
        EXPECT_EQ(info.Height, 2u);
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.ImageFileFormat, c.fileFormat);

        std::vector<uint32_t> pixels;
        ASSERT_TRUE(DecodeImage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), info, &pixels));
        ASSERT_EQ(pixels.size(), 6u);
        // A file without alpha decodes opaque, whatever bytes it stores there.
        EXPECT_EQ(pixels[0] >> 24, c.keepsAlpha ? 64u : 255u);
        // JPEG is lossy, so its colours are not compared exactly. For the others, index 0 is the
        // top left and 5 the bottom right, which catches rows decoded upside down and swapped red
        // and blue.
        if (c.fileFormat != D3DXIFF_JPG) {
            EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
            EXPECT_EQ(pixels[5], kBlue);
        }
    }
}

std::string PngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t type) {
    std::string h = "\x89PNG\r\n\x1a\n";
    h += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) h += char(uint8_t(v >> shift));
    h += char(depth);
    h += char(type);
    // The seven zeros complete the header chunk: its last three fields and a checksum that is not
    // computed. Header reading must therefore not insist on a valid checksum.
    h += std::string(7, '\0');
    return h;
}

TEST(ImageFileTest, PngColourTypesHaveTheirOwnFormats) {
    struct Case { uint8_t depth, type; D3DFORMAT format; };
    // Colour type and depth together select the format: type 6 gives a different one at 16 bits
    // than at 8. The header alone is enough, as no pixel data follows.
    for (Case c : {Case{8, 6, D3DFMT_A8R8G8B8}, Case{16, 6, D3DFMT_A16B16G16R16},
                   Case{8, 2, D3DFMT_X8R8G8B8}, Case{8, 3, D3DFMT_P8}, Case{8, 0, D3DFMT_L8},
                   Case{8, 4, D3DFMT_A8L8}}) {
        const std::string h = PngHeader(40, 30, c.depth, c.type);
        D3DXIMAGE_INFO info;
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(h.data(), UINT(h.size()), &info), D3D_OK);
        EXPECT_EQ(info.Format, c.format) << int(c.type) << "/" << int(c.depth);
    }
}

TEST(ImageFileTest, DataThatIsNoPictureIsRefused) {
    const std::string png = content::EncodePng(Sample(), true);
    const std::string tga = content::EncodeTga(Sample(), 32);
    std::string badTgaType = tga;
    // Starting from a valid file and changing one field makes sure that this field causes the
    // refusal.
    badTgaType[2] = 7;
    std::string zeroWide = tga;
    zeroWide[12] = zeroWide[13] = 0;
    // Twenty bytes of PNG end after the width and before the height. 20000 x 10 is only 200,000
    // pixels, so a side can be too long by itself. The four JPEG bytes are a start and an end with
    // no frame between them, so there is no size to read.
    const std::string cases[] = {
        "", "hello, world", png.substr(0, 20), PngHeader(0, 10, 8, 6), PngHeader(10, 0, 8, 6),
        PngHeader(20000, 10, 8, 6), PngHeader(16384, 16384, 8, 6), PngHeader(10, 10, 8, 5),
        badTgaType, zeroWide, std::string("\xFF\xD8\xFF\xD9", 4), std::string("BM\0\0", 4),
    };
    for (const std::string& bytes : cases) {
        D3DXIMAGE_INFO info;
        EXPECT_NE(D3DXGetImageInfoFromFileInMemory(bytes.data(), UINT(bytes.size()), &info), D3D_OK)
            << bytes.size() << " bytes";
    }
}

TEST(ImageFileTest, APictureCutShortDoesNotDecode) {
    const std::string png = content::EncodePng(content::SolidPicture(64, 64, kBlue), true);
    D3DXIMAGE_INFO info;
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), UINT(png.size()), &info), D3D_OK);
    std::vector<uint32_t> pixels;
    // The info comes from the complete file, so only the pixel data is at fault here. A partly
    // decoded picture must be reported as failure, not returned as a success with missing rows.
    const std::string cut = png.substr(0, png.size() / 2);
    EXPECT_FALSE(DecodeImage(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), info, &pixels));
}

}  // namespace
