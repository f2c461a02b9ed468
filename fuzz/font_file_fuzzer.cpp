// Font files as the game uses them: the input is registered as an in-memory font, and every
// face it gives is made into fonts (SDL_ttf on FreeType) that measure a line and draw it on a
// headless device, so glyph loading, hinting and rendering all see the bytes.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game/game_state.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/headless_device.h"
#include "platform/device.h"
#include "platform/font.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/win_main.h"
#include "tools/content/dejavu_fonts.h"

namespace {

constexpr const char* kLine = "Marsh \xC9t\xE9 \x80 gyQ|";
constexpr size_t kMostFaces = 4;

void Use(platform::Font& font) {
    platform::TextExtent extent = font.Measure(kLine);
    FUZZ_CHECK(extent.width >= 0 && extent.height >= 0);
    FUZZ_CHECK(font.Measure("").width == 0);
    FUZZ_CHECK(font.PixelHeight() >= 1);
    if (g_pd3dDevice->BeginScene() != platform::D3D_OK) return;
    font.Begin();
    font.DrawLine(10, 10, 0xFFFFFFFF, kLine);
    font.DrawLine(-20, 700, 0x80FF0000, kLine);
    font.End();
    g_pd3dDevice->EndScene();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MakeHeadlessDevice();
    platform::ClearFontRegistryForTests();
    const int faces = platform::AddFontMemResource(data, size);
    FUZZ_CHECK(faces >= 0);
    std::vector<platform::RegisteredFace> registered = platform::RegisteredFontFaces();
    FUZZ_CHECK(registered.size() == size_t(faces));
    if (registered.size() > kMostFaces) registered.resize(kMostFaces);
    struct Ask {
        int height, weight;
        bool italic;
    };
    for (const platform::RegisteredFace& face : registered) {
        const std::string name = platform::Utf8ToCp1252(face.family);
        for (Ask ask : {Ask{-16, 400, false}, Ask{40, 700, true}}) {
            std::unique_ptr<platform::Font> font =
                platform::Font::Create(g_pd3dDevice, ask.height, ask.weight, ask.italic, name.c_str());
            if (font) Use(*font);
        }
    }
    platform::ClearFontRegistryForTests();
    return 0;
}

namespace {

void Put16(std::string* out, uint32_t v) {
    out->push_back(char(v >> 8 & 0xFF));
    out->push_back(char(v & 0xFF));
}

void Put32(std::string* out, uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

// A whole TrueType font of a few hundred bytes: "A" to "Z" are the same square, every other
// character is the empty glyph 0. Small enough for the fuzzer to change meaningfully.
std::string TinyFont(const std::string& family, bool bold, bool italic) {
    constexpr uint16_t kGlyphs = 27;
    std::string head;
    Put32(&head, 0x00010000);  // version
    Put32(&head, 0x00010000);  // revision
    Put32(&head, 0);           // checksum adjustment
    Put32(&head, 0x5F0F3CF5);  // magic
    Put16(&head, 0x000B);      // flags
    Put16(&head, 1000);        // units per em
    head.append(16, '\0');     // created, modified
    for (uint32_t v : {0u, 0u, 600u, 700u}) Put16(&head, v);  // bounds
    Put16(&head, (bold ? 1 : 0) | (italic ? 2 : 0));          // mac style
    Put16(&head, 8);           // smallest readable size
    Put16(&head, 2);           // direction hint
    Put16(&head, 0);           // short offsets
    Put16(&head, 0);           // glyph data format

    std::string hhea;
    Put32(&hhea, 0x00010000);
    Put16(&hhea, 800);
    Put16(&hhea, uint16_t(-200));
    Put16(&hhea, 0);
    Put16(&hhea, 700);  // widest advance
    for (int i = 0; i < 3; ++i) Put16(&hhea, 0);
    Put16(&hhea, 1);  // caret rise
    for (int i = 0; i < 7; ++i) Put16(&hhea, 0);
    Put16(&hhea, kGlyphs);

    std::string maxp;
    Put32(&maxp, 0x00010000);
    Put16(&maxp, kGlyphs);
    Put16(&maxp, 4);  // points
    Put16(&maxp, 1);  // contours
    for (int i = 0; i < 2; ++i) Put16(&maxp, 0);
    Put16(&maxp, 2);  // zones
    for (int i = 0; i < 8; ++i) Put16(&maxp, 0);

    std::string os2;
    Put16(&os2, 0);                     // version
    Put16(&os2, 600);                   // average width
    Put16(&os2, bold ? 700 : 400);      // weight
    Put16(&os2, 5);                     // width class
    Put16(&os2, 0);                     // embedding
    for (int i = 0; i < 11; ++i) Put16(&os2, 0);  // sub- and superscripts, strikeout, class
    os2.append(10, '\0');               // panose
    os2.append(16, '\0');               // unicode ranges
    os2 += "MOOR";
    Put16(&os2, (italic ? 1 : 0) | (bold ? 0x20 : 0) | (!bold && !italic ? 0x40 : 0));
    Put16(&os2, 0x20);
    Put16(&os2, 0x5A);
    Put16(&os2, 800);
    Put16(&os2, uint16_t(-200));
    Put16(&os2, 0);
    Put16(&os2, 900);  // Windows ascent
    Put16(&os2, 250);  // Windows descent

    std::string name;
    std::string strings;
    std::vector<std::pair<uint16_t, std::string>> names = {
        {1, family}, {2, bold ? "Bold" : "Regular"}, {4, family}};
    Put16(&name, 0);
    Put16(&name, uint16_t(names.size()));
    Put16(&name, uint16_t(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        std::string utf16;
        for (char c : text) Put16(&utf16, uint8_t(c));
        for (uint32_t v : {3u, 1u, 0x409u, uint32_t(id), uint32_t(utf16.size()),
                           uint32_t(strings.size())})
            Put16(&name, v);
        strings += utf16;
    }
    name += strings;

    std::string cmap;
    Put16(&cmap, 0);
    Put16(&cmap, 1);
    Put16(&cmap, 3);
    Put16(&cmap, 1);
    Put32(&cmap, 12);
    // Format 4 with two segments: "A".."Z" to glyphs 1..26, and the closing 0xFFFF.
    Put16(&cmap, 4);
    Put16(&cmap, 16 + 8 * 2);
    Put16(&cmap, 0);
    for (uint32_t v : {4u, 4u, 1u, 0u}) Put16(&cmap, v);  // 2 x segments, search range...
    Put16(&cmap, 0x5A);
    Put16(&cmap, 0xFFFF);
    Put16(&cmap, 0);
    Put16(&cmap, 0x41);
    Put16(&cmap, 0xFFFF);
    Put16(&cmap, uint16_t(1 - 0x41));
    Put16(&cmap, 1);
    Put16(&cmap, 0);
    Put16(&cmap, 0);

    std::string hmtx;
    for (uint16_t g = 0; g < kGlyphs; ++g) {
        Put16(&hmtx, g == 0 ? 500 : 700);
        Put16(&hmtx, g == 0 ? 0 : 50);
    }

    std::string square;
    Put16(&square, 1);  // contours
    for (uint32_t v : {50u, 0u, 650u, 700u}) Put16(&square, v);
    Put16(&square, 3);  // last point of the contour
    Put16(&square, 0);  // no instructions
    for (int i = 0; i < 4; ++i) square.push_back(char(0x01));  // on-curve, 16-bit deltas
    for (int dx : {50, 0, 600, 0}) Put16(&square, uint16_t(int16_t(dx)));
    for (int dy : {0, 700, 0, -700}) Put16(&square, uint16_t(int16_t(dy)));
    std::string glyf, loca;
    Put16(&loca, 0);
    for (uint16_t g = 1; g < kGlyphs; ++g) {
        glyf += square;
        Put16(&loca, uint16_t(glyf.size() / 2));
    }
    Put16(&loca, uint16_t(glyf.size() / 2));

    std::string post;
    Put32(&post, 0x00030000);
    Put32(&post, italic ? uint32_t(-12) << 16 : 0);
    Put16(&post, uint16_t(-100));
    Put16(&post, 50);
    post.append(20, '\0');

    const std::vector<std::pair<const char*, std::string*>> tables = {
        {"OS/2", &os2}, {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
        {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}, {"name", &name}, {"post", &post}};
    std::string font;
    Put32(&font, 0x00010000);
    Put16(&font, uint16_t(tables.size()));
    for (uint32_t v : {128u, 3u, 32u}) Put16(&font, v);
    uint32_t offset = uint32_t(12 + 16 * tables.size());
    std::string body;
    for (const auto& [tag, bytes] : tables) {
        font += tag;
        Put32(&font, 0);
        Put32(&font, offset + uint32_t(body.size()));
        Put32(&font, uint32_t(bytes->size()));
        body += *bytes;
        body.append((4 - body.size() % 4) % 4, '\0');
    }
    return font + body;
}

}  // namespace

void fuzz::MakeSeeds(SeedSink& seeds) {
    seeds.Add("tiny_regular.ttf", TinyFont("Fuzz Sans", false, false));
    seeds.Add("tiny_bold_italic.ttf", TinyFont("Fuzz Sans", true, true));
    // A real face, for the tables the small one leaves out (kerning, hinting programs).
    if (std::optional<std::string> mono = content::ReadDejaVuFont(content::DEJAVU_SANS_MONO))
        seeds.Add(content::DEJAVU_SANS_MONO, *mono);
}
