/*
 * Keeps decoded pictures as SDL textures and draws them into an offscreen target that is then
 * copied to the window. Open must succeed before Load, Frame or Finish, which use its renderer and
 * target. Load appends to the list that Frame walks and Clear empties, and Finish waits for the
 * drawing that Frame merely submits.
 */
#include "bench/support/bare_pictures.h"
#include "bench/support/bare_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace bench {

namespace {

struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

struct Placed {
    std::unique_ptr<SDL_Texture, TextureFree> texture;
    SDL_FRect rect{};
    double angle = 0.0;
};

// The stream reads the file's bytes in place, so they must outlive the call. The image reader
// leaves the stream open, hence the close here. The suffix test is case-sensitive, and a path that
// fails it goes to the JPEG reader.
SDL_Surface* Decode(const std::string& path, const std::string& file) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), int(file.size()));
    if (!rw) return nullptr;
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    SDL_Surface* surface = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

struct BarePictures::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::vector<Placed> placed;
    bool videoUp = false;

    ~Impl() {
        // Textures must go before their renderer: SDL frees a renderer's textures along with it,
        // and the vector's own cleanup would run after this body, on dead pointers.
        placed.clear();
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

BarePictures::BarePictures() : m(std::make_unique<Impl>()) {}
BarePictures::~BarePictures() = default;

bool BarePictures::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    m->videoUp = true;
    return OpenBareWindow(&m->window, &m->renderer, &m->target);
}

// Stops at the first picture that fails, and those loaded before it stay in the list. Surplus
// entries of the longer vector are ignored.
bool BarePictures::Load(const std::vector<HeavySprite>& sprites, const std::vector<std::string>& files) {
    for (size_t i = 0; i < sprites.size() && i < files.size(); ++i) {
        const HeavySprite& s = sprites[i];
        SDL_Surface* surface = Decode(s.path, files[i]);
        if (!surface) return false;
        Placed p;
        p.texture.reset(SDL_CreateTextureFromSurface(m->renderer, surface));
        SDL_FreeSurface(surface);
        if (!p.texture) return false;
        SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture.get(), SDL_ScaleModeLinear);
        // A picture 100 wide at x 10 with scale 0.5 gets w 50 and a left edge of 10 + 50 - 25 =
        // 35.
        const float w = float(s.width) * s.scale, h = float(s.height) * s.scale;
        // Scaled pictures stay centred on their unscaled centre, as the game draws them.
        p.rect = {s.x + float(s.width / 2) - w / 2.0f, s.y + float(s.height / 2) - h / 2.0f, w, h};
        p.angle = s.rollDegrees;
        m->placed.push_back(std::move(p));
    }
    return true;
}

void BarePictures::Frame() {
    SDL_SetRenderTarget(m->renderer, m->target);
    SDL_SetRenderDrawColor(m->renderer, 0, 0, 0, 255);
    SDL_RenderClear(m->renderer);
    // Pictures turn about their top left corner; a null origin would make SDL turn them about
    // their centre.
    const SDL_FPoint origin{0.0f, 0.0f};
    for (const Placed& p : m->placed)
        SDL_RenderCopyExF(m->renderer, p.texture.get(), nullptr, &p.rect, p.angle, &origin, SDL_FLIP_NONE);
    SDL_SetRenderTarget(m->renderer, nullptr);
    SDL_RenderCopy(m->renderer, m->target, nullptr, nullptr);
    SDL_RenderPresent(m->renderer);
}

void BarePictures::Finish() {
    SDL_SetRenderTarget(m->renderer, m->target);
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    // Reading a pixel back flushes SDL's queued commands and returns once they are drawn. The
    // value itself is discarded.
    SDL_RenderReadPixels(m->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_SetRenderTarget(m->renderer, nullptr);
}

void BarePictures::Clear() { m->placed.clear(); }

}  // namespace bench
