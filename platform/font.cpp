#include "platform/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "platform/device.h"
#include "platform/font_registry.h"
#include "platform/sdl_device.h"
#include "platform/system.h"

namespace platform {

namespace {

constexpr int kDefaultPixelHeight = 16;
constexpr int kMaxPixelHeight = 512;
// Glyphs further right than this from a line's start are never composed: no texture could hold
// them and the screen is far narrower.
constexpr int kMaxLineWidth = 4096;
// Lines not drawn in this many batches are dropped; text lists draw theirs every frame.
constexpr uint64_t kKeepBatches = 2;
// Beyond these the cache starts again (after dropping what the last batches did not draw).
constexpr size_t kMaxCachedLines = 512;
constexpr int64_t kMaxCachedPixels = int64_t(8) << 20;
// A glyph whose ink reaches further than this many ems from its pen position is damage (a real
// face stays within about one): it takes its advance but draws nothing, rather than a surface
// of gigabytes. A line larger than the cache holds draws nothing either.
constexpr int kMaxGlyphReachEms = 4;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { if (s) SDL_FreeSurface(s); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { if (t) SDL_DestroyTexture(t); }
};
struct TtfFontDeleter {
    void operator()(TTF_Font* f) const {
        if (f) {
            TTF_CloseFont(f);
            TTF_Quit();
        }
    }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// The code point of each Windows-1252 byte, through the one conversion the platform has.
const std::array<uint32_t, 256>& CodePoints() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            char c = char(b);
            std::string u = Cp1252ToUtf8(std::string_view(&c, 1));
            const auto* p = reinterpret_cast<const unsigned char*>(u.data());
            uint32_t cp = '?';
            if (u.size() == 1) cp = p[0];
            else if (u.size() == 2) cp = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
            else if (u.size() == 3) cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            t[size_t(b)] = cp;
        }
        return t;
    }();
    return table;
}

bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

int RoundUnits(int units, int ppem, int unitsPerEm) {
    return int(std::lround(double(units) * ppem / unitsPerEm));
}

}  // namespace

struct Font::Impl {
    struct Glyph {
        int advance = 0;
        bool ink = false;
        bool rendered = false;
        SurfacePtr surface;  // white, coverage as alpha
        int originX = 0;     // the pen position and baseline inside the surface
        int originY = 0;
    };
    struct Line {
        TexturePtr texture;  // null for a line without ink
        SDL_Rect box{};      // relative to the top-left of the line's cell
        uint64_t lastUse = 0;
    };

    IDirect3DDevice9* device = nullptr;
    std::shared_ptr<const std::string> bytes;
    std::unique_ptr<TTF_Font, TtfFontDeleter> ttf;
    SfntFace face;
    bool synthBold = false;
    bool synthItalic = false;
    int ppem = 0;
    int cellHeight = 0;
    int ascent = 0;     // ours: the Windows cell's
    int ttfAscent = 0;  // the renderer's: where SDL_ttf puts the baseline in its surfaces
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<std::string, Line> lines;
    SDL_Renderer* linesRenderer = nullptr;
    uint32_t linesGeneration = 0;
    int64_t cachedPixels = 0;
    uint64_t batch = 0;
    bool lost = false;

    ~Impl() {
        DropLines();
        glyphs.clear();
        ttf.reset();
        if (device) device->Release();
    }

    Glyph& GlyphOf(uint32_t cp) {
        auto [it, added] = glyphs.try_emplace(cp);
        Glyph& g = it->second;
        if (added) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(ttf.get(), cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
                const int reach = kMaxGlyphReachEms * ppem + 64;
                auto within = [reach](int v) { return v >= -reach && v <= reach; };
                g.advance = std::max(advance, 0);
                g.ink = maxx > minx && maxy > miny && within(minx) && within(maxx) &&
                        within(miny) && within(maxy);
                // SDL_ttf shifts a glyph right or down inside its surface when it would
                // otherwise start left of the pen or above the ascent.
                g.originX = std::max(0, -minx);
                g.originY = std::max(0, maxy - ttfAscent) + ttfAscent;
            }
        }
        return g;
    }

    SDL_Surface* SurfaceOf(uint32_t cp) {
        Glyph& g = GlyphOf(cp);
        if (!g.ink) return nullptr;
        if (!g.rendered) {
            g.rendered = true;
            g.surface.reset(TTF_RenderGlyph32_Blended(ttf.get(), cp, SDL_Color{255, 255, 255, 255}));
            if (g.surface) SDL_SetSurfaceBlendMode(g.surface.get(), SDL_BLENDMODE_BLEND);
        }
        return g.surface.get();
    }

    // The device's renderer now. Textures of a renderer that is gone went with it: they are
    // forgotten, not destroyed.
    SDL_Renderer* SyncRenderer() {
        SDL_Renderer* renderer = device ? SdlRendererOf(device) : nullptr;
        uint32_t generation = device ? SdlRendererGeneration(device) : 0;
        if (renderer && renderer == linesRenderer && generation == linesGeneration) return renderer;
        for (auto& [text, line] : lines) static_cast<void>(line.texture.release());
        ClearLines();
        linesRenderer = renderer;
        linesGeneration = generation;
        return renderer;
    }

    void DropLines() {
        SyncRenderer();
        ClearLines();
    }

    void ClearLines() {
        lines.clear();
        cachedPixels = 0;
    }

    static int64_t PixelsOf(const Line& line) { return int64_t(line.box.w) * line.box.h; }

    void Trim() {
        for (auto it = lines.begin(); it != lines.end();) {
            if (it->second.lastUse + kKeepBatches < batch) {
                cachedPixels -= PixelsOf(it->second);
                it = lines.erase(it);
            } else {
                ++it;
            }
        }
    }

    Line Compose(SDL_Renderer* renderer, std::string_view text) {
        struct Placed {
            SDL_Surface* surface;
            SDL_Rect at;
        };
        std::vector<Placed> placed;
        SDL_Rect box{};
        bool any = false;
        int pen = 0;
        for (char c : text) {
            auto b = static_cast<unsigned char>(c);
            if (IsControl(b)) continue;
            if (pen > kMaxLineWidth) break;
            uint32_t cp = CodePoints()[b];
            SDL_Surface* s = SurfaceOf(cp);
            Glyph& g = GlyphOf(cp);
            if (s) {
                SDL_Rect at{pen - g.originX, ascent - g.originY, s->w, s->h};
                placed.push_back({s, at});
                if (!any) box = at;
                else SDL_UnionRect(&box, &at, &box);
                any = true;
            }
            pen += g.advance;
        }
        Line line;
        if (!any || int64_t(box.w) * box.h > kMaxCachedPixels) return line;
        SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!canvas) return line;
        // Transparent white, so blending white glyphs over it keeps the colour white.
        SDL_FillRect(canvas.get(), nullptr, 0x00FFFFFFu);
        for (Placed& p : placed) {
            SDL_Rect dst{p.at.x - box.x, p.at.y - box.y, p.at.w, p.at.h};
            SDL_BlitSurface(p.surface, nullptr, canvas.get(), &dst);
        }
        line.texture.reset(SDL_CreateTextureFromSurface(renderer, canvas.get()));
        if (line.texture) SDL_SetTextureBlendMode(line.texture.get(), SDL_BLENDMODE_BLEND);
        line.box = box;
        return line;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Create(IDirect3DDevice9* device, int height, int weight, bool italic,
                                   const char* face) {
    std::string family = Cp1252ToUtf8(face ? face : "");
    MatchedFace match = MatchFontFace(family, weight, italic);
    if (!match.bytes) return nullptr;

    auto impl = std::make_unique<Impl>();
    impl->bytes = match.bytes;
    impl->face = match.info;
    const SfntFace& f = impl->face;
    const int cellUnits = f.cellAscent + f.cellDescent;
    int ppem = height < 0 ? -height : height > 0 ? int(std::lround(double(height) * f.unitsPerEm / cellUnits))
                                                 : kDefaultPixelHeight;
    impl->ppem = std::clamp(ppem, 1, kMaxPixelHeight);

    if (TTF_Init() != 0) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(impl->bytes->data(), int(std::min<size_t>(impl->bytes->size(), INT_MAX)));
    // At 72 dots per inch a point is a pixel: the size asked is the em height in pixels.
    TTF_Font* ttf = rw ? TTF_OpenFontIndexRW(rw, 1, impl->ppem, f.index) : nullptr;
    if (!ttf) {
        TTF_Quit();
        return nullptr;
    }
    impl->ttf.reset(ttf);
    TTF_SetFontKerning(ttf, 0);
    TTF_SetFontHinting(ttf, TTF_HINTING_NORMAL);
    impl->synthBold = weight >= 600 && f.weight < 600;
    impl->synthItalic = italic && !f.italic;
    TTF_SetFontStyle(ttf, (impl->synthBold ? TTF_STYLE_BOLD : 0) | (impl->synthItalic ? TTF_STYLE_ITALIC : 0));
    impl->ascent = RoundUnits(f.cellAscent, impl->ppem, f.unitsPerEm);
    impl->cellHeight = impl->ascent + RoundUnits(f.cellDescent, impl->ppem, f.unitsPerEm);
    impl->ttfAscent = TTF_FontAscent(ttf);
    if (device) {
        device->AddRef();
        impl->device = device;
    }
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

TextExtent Font::Measure(std::string_view text) {
    if (text.empty()) return {};
    long long width = 0;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (!IsControl(b)) width += impl_->GlyphOf(CodePoints()[b]).advance;
    }
    return {int(std::min<long long>(width, INT_MAX)), impl_->cellHeight};
}

void Font::DrawLine(int x, int y, uint32_t colour, std::string_view text) {
    Impl& d = *impl_;
    if (d.lost || !d.device || text.empty()) return;
    SDL_Renderer* renderer = d.SyncRenderer();
    if (!renderer) return;
    auto found = d.lines.find(std::string(text));
    if (found == d.lines.end()) {
        Impl::Line made = d.Compose(renderer, text);
        auto full = [&] {
            return d.lines.size() >= kMaxCachedLines || d.cachedPixels + Impl::PixelsOf(made) > kMaxCachedPixels;
        };
        if (full()) d.Trim();
        if (full()) d.ClearLines();
        d.cachedPixels += Impl::PixelsOf(made);
        found = d.lines.emplace(std::string(text), std::move(made)).first;
    }
    Impl::Line& line = found->second;
    line.lastUse = d.batch;
    if (!line.texture) return;
    SDL_SetTextureColorMod(line.texture.get(), Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour));
    SDL_SetTextureAlphaMod(line.texture.get(), Uint8(colour >> 24));
    SDL_Rect dst{x + line.box.x, y + line.box.y, line.box.w, line.box.h};
    SDL_RenderCopy(renderer, line.texture.get(), nullptr, &dst);
}

void Font::Begin() {
    ++impl_->batch;
    impl_->SyncRenderer();
    impl_->Trim();
}

void Font::End() {}

void Font::OnLostDevice() {
    impl_->DropLines();
    impl_->lost = true;
}

void Font::OnResetDevice() { impl_->lost = false; }

const std::string& Font::Family() const { return impl_->face.family; }
int Font::FaceWeight() const { return impl_->face.weight; }
bool Font::FaceItalic() const { return impl_->face.italic; }
bool Font::SyntheticBold() const { return impl_->synthBold; }
bool Font::SyntheticItalic() const { return impl_->synthItalic; }
int Font::PixelHeight() const { return impl_->ppem; }
int Font::CellHeight() const { return impl_->cellHeight; }
int Font::Ascent() const { return impl_->ascent; }
size_t Font::CachedLines() const {
    size_t n = 0;
    for (const auto& [text, line] : impl_->lines) n += line.texture ? 1 : 0;
    return n;
}

}  // namespace platform
