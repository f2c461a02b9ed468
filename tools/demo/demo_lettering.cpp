/*
 * Renders words with SDL_ttf and lays them over a picture, using the rendering only as a mask of
 * how much ink each pixel gets. The font file is read into memory once and kept for later calls,
 * while the opened font and the surfaces are released at the end of each call. Every failure
 * returns before the picture is touched.
 */
#include "tools/demo/demo_lettering.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "tools/content/dejavu_fonts.h"

namespace demo {
namespace {

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

}  // namespace

bool LetterPicture(content::Picture* picture, const std::string& text, int points, uint32_t argb,
                   std::string* error) {
    // Nothing to draw is a success, even where the font is not installed.
    if (text.empty()) return true;
    // The result of the first read is kept for the whole run, a failed one included.
    static const std::optional<std::string> bytes = content::ReadDejaVuFont(content::DEJAVU_SERIF_BOLD);
    if (!bytes) {
        *error = "DejaVu Serif Bold not found: install fonts-dejavu-core";
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        *error = std::string("TTF_Init: ") + TTF_GetError();
        return false;
    }
    // The stream reads straight from the static bytes, which therefore outlive the font. The 1
    // hands the stream to SDL_ttf to close.
    std::unique_ptr<TTF_Font, FontCloser> font(
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, points));
    if (!font) {
        *error = std::string("cannot open the lettering font: ") + TTF_GetError();
        return false;
    }
    const SDL_Color white{255, 255, 255, 255};
    std::unique_ptr<SDL_Surface, SurfaceFreer> rendered(
        TTF_RenderUTF8_Blended(font.get(), text.c_str(), white));
    if (!rendered) {
        *error = "cannot letter \"" + text + "\": " + TTF_GetError();
        return false;
    }
    // One known layout, with alpha in the top byte, lets the loop below read each pixel as a
    // uint32_t.
    std::unique_ptr<SDL_Surface, SurfaceFreer> glyphs(
        SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!glyphs || SDL_LockSurface(glyphs.get()) != 0) {
        *error = "cannot read the lettering of \"" + text + "\"";
        return false;
    }
    // Text larger than the picture gives negative offsets; the bounds test in the loop then trims
    // the overhang.
    const int left = (picture->width - glyphs->w) / 2;
    const int top = (picture->height - glyphs->h) / 2;
    const float inkAlpha = float(argb >> 24) / 255.0f;
    for (int y = 0; y < glyphs->h; ++y) {
        // Rows are stepped by pitch in bytes, since SDL may pad them beyond the width.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(glyphs->pixels) + size_t(y) * size_t(glyphs->pitch));
        for (int x = 0; x < glyphs->w; ++x) {
            const int px = left + x, py = top + y;
            if (px < 0 || py < 0 || px >= picture->width || py >= picture->height) continue;
            const float coverage = float(row[x] >> 24) / 255.0f * inkAlpha;
            if (coverage <= 0.0f) continue;
            const uint32_t under = picture->At(px, py);
            // A clear pixel has no colour worth mixing, so it takes the ink's colour whole and the
            // coverage becomes its alpha: half-covered opaque ink gives about 128. Mixing here
            // would darken the letters' edges.
            if ((under >> 24) == 0) {
                picture->Set(px, py, uint32_t(coverage * 255.0f + 0.5f) << 24 | (argb & 0xFFFFFF));
                continue;
            }
            auto mix = [&](int shift) {
                const float a = float(under >> shift & 0xFF), b = float(argb >> shift & 0xFF);
                return uint32_t(a + (b - a) * coverage + 0.5f) << shift;
            };
            // The larger alpha wins, so letters on an opaque ground leave it opaque.
            const uint32_t alpha = std::max(under >> 24, uint32_t(coverage * 255.0f + 0.5f));
            picture->Set(px, py, alpha << 24 | mix(16) | mix(8) | mix(0));
        }
    }
    SDL_UnlockSurface(glyphs.get());
    return true;
}

}  // namespace demo
