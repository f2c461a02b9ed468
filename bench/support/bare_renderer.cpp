/*
 * Draws a whole scene with plain SDL calls: pictures, then texts, then particle quads, into a
 * target that is copied to the window. Open prepares the textures and vertices once, so that Frame
 * does nothing but draw. The quads come from SnapshotParticles, which reads the live emitters of
 * the current scene and must therefore run while that scene is still up. The environment set by
 * PrepareHeadless has to be in place before SDL picks its drivers.
 */
#include "bench/support/bare_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/objects/base_emitter.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tools/content/dejavu_fonts.h"

namespace bench {

namespace {

struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureFree>;

// The angle is in degrees, as SDL takes it, unlike the particles' angle, which is in radians.
struct Placed {
    TexturePtr texture;
    SDL_FRect rect;
    double angle = 0.0;
};

// Sampled as the engine samples: pictures and texts linear, particles nearest.
TexturePtr FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                       SDL_ScaleMode scale = SDL_ScaleModeLinear) {
    // Takes ownership of the surface and frees it whether or not a texture comes of it. A null
    // surface gives a null texture, so callers can pass a failed render straight in and test the
    // result alone.
    if (!surface) return nullptr;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), scale);
    }
    return texture;
}

}  // namespace

void PrepareHeadless() {
    // The final 0 keeps a value that is already set, so a driver chosen in the environment wins
    // over these defaults.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MOORFEN_HEADLESS", "1", 0);
}

struct BareRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    TexturePtr particle;
    std::vector<Placed> placed;
    // One vertex list for each emitter, six vertices to a quad, already in screen coordinates.
    std::vector<std::vector<SDL_Vertex>> quads;

    ~Impl() {
        // The textures are released by hand because the members' own destructors run after this
        // body, when the renderer that owns them is gone.
        placed.clear();
        particle.reset();
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The three pointers must be null on entry, since the search below stops as soon as a renderer is
// set. On failure, whatever was already made stays in them for the caller to destroy.
bool OpenBareWindow(SDL_Window** window, SDL_Renderer** renderer, SDL_Texture** target) {
    *window = SDL_CreateWindow("bare", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    if (!*window) return false;
    // SDL is asked for its OpenGL driver by index; without one the open fails instead of falling
    // back to another driver.
    for (int i = 0; i < SDL_GetNumRenderDrivers() && !*renderer; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0)
            *renderer = SDL_CreateRenderer(*window, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!*renderer) return false;
    SDL_RenderSetLogicalSize(*renderer, 1024, 768);
    *target = SDL_CreateTexture(*renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1024, 768);
    return *target != nullptr;
}

BareRenderer::BareRenderer() : m(std::make_unique<Impl>()) {}
BareRenderer::~BareRenderer() = default;

bool BareRenderer::Open(const HeavyScene& scene, const std::vector<std::vector<BareQuad>>& particles) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return false;
    if (!OpenBareWindow(&m->window, &m->renderer, &m->target)) return false;
    SDL_SetTextureScaleMode(m->target, SDL_ScaleModeLinear);

    for (const auto* list : {&scene.sprites, &scene.bar}) {
        for (const HeavySprite& s : *list) {
            const content::Picture picture = scene.PictureOf(s);
            // This surface only borrows the picture's pixels. The duplicate owns its copy and is
            // freed by FromSurface, while the borrowing one is freed here.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
                picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
            Placed p;
            p.texture = FromSurface(m->renderer, SDL_DuplicateSurface(surface));
            SDL_FreeSurface(surface);
            if (!p.texture) return false;
            const float w = float(s.width) * s.scale, h = float(s.height) * s.scale;
            // Scaled pictures stay centred on their unscaled centre, as the game draws them.
            p.rect = {s.x + float(s.width / 2) - w / 2.0f, s.y + float(s.height / 2) - h / 2.0f, w, h};
            p.angle = s.rollDegrees;
            m->placed.push_back(std::move(p));
        }
    }
    if (auto bytes = content::ReadDejaVuFont(content::DEJAVU_SANS)) {
        // SDL_ttf closes the stream with the font (the 1), but the stream reads from bytes, so the
        // font must be closed before bytes leaves scope. If the font data cannot be read, the
        // scene opens without texts.
        TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, 12);
        if (!font) return false;
        for (const HeavyText& t : scene.texts) {
            Placed p;
            p.texture = FromSurface(m->renderer, TTF_RenderUTF8_Blended(font, t.text.c_str(), {255, 255, 255, 255}));
            // A text that yields no texture is left out; a picture that yields none fails the
            // whole open.
            if (!p.texture) continue;
            int w = 0, h = 0;
            SDL_QueryTexture(p.texture.get(), nullptr, nullptr, &w, &h);
            p.rect = {float(t.x), float(t.y), float(w), float(h)};
            m->placed.push_back(std::move(p));
        }
        TTF_CloseFont(font);
    }
    // All particles share this one 16 by 16 texture; the pitch of 64 is 16 pixels of 4 bytes.
    content::Picture spark = content::RingPicture(16, 2.0f, 7.5f, 0xFFFFE080);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(spark.pixels.data(), 16, 16, 32, 64,
                                                              SDL_PIXELFORMAT_ARGB8888);
    m->particle = FromSurface(m->renderer, SDL_DuplicateSurface(surface), SDL_ScaleModeNearest);
    SDL_FreeSurface(surface);
    for (const auto& list : particles) {
        std::vector<SDL_Vertex> vertices;
        for (const BareQuad& q : list) {
            // Two triangles, 0-1-2 and 0-2-3, cover the quad. The u and v tables follow the corner
            // order that SnapshotParticles writes: top left, top right, bottom right, bottom left.
            static const int corner[6] = {0, 1, 2, 0, 2, 3};
            static const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
            // Alpha is expected within 0 to 1, as a larger value would wrap in the byte; 0.5
            // becomes 128.
            const Uint8 a = Uint8(std::lround(q.alpha * 255.0f));
            for (int c : corner)
                vertices.push_back({{q.x[c], q.y[c]}, {255, 255, 255, a}, {u[c], v[c]}});
        }
        m->quads.push_back(std::move(vertices));
    }
    return true;
}

void BareRenderer::Frame() {
    SDL_SetRenderTarget(m->renderer, m->target);
    SDL_SetRenderDrawColor(m->renderer, 0, 0, 0, 255);
    SDL_RenderClear(m->renderer);
    for (const Placed& p : m->placed) {
        const SDL_FPoint origin{0.0f, 0.0f};
        if (p.angle != 0.0)
            SDL_RenderCopyExF(m->renderer, p.texture.get(), nullptr, &p.rect, p.angle, &origin, SDL_FLIP_NONE);
        else
            SDL_RenderCopyF(m->renderer, p.texture.get(), nullptr, &p.rect);
    }
    // Each emitter's quads go out in a single call, after the pictures and texts and so on top of
    // them. Emitters without live particles have empty lists.
    for (const auto& vertices : m->quads)
        if (!vertices.empty())
            SDL_RenderGeometry(m->renderer, m->particle.get(), vertices.data(), int(vertices.size()), nullptr, 0);
    SDL_SetRenderTarget(m->renderer, nullptr);
    // The window is cleared before the copy, as the engine's present clears it.
    SDL_RenderClear(m->renderer);
    SDL_RenderCopy(m->renderer, m->target, nullptr, nullptr);
    SDL_RenderPresent(m->renderer);
}

// Gives one list for each emitter slot, in order, and an empty one where the emitter is null or
// inactive. Without a current scene the result itself is empty.
std::vector<std::vector<BareQuad>> SnapshotParticles() {
    std::vector<std::vector<BareQuad>> out;
    if (!g_pCurrentScene) return out;
    const CEmitterList& list = g_pCurrentScene->m_emitters;
    for (int i = 0; i < list.Count(); ++i) {
        const CBaseEmitter* e = list.At(i);
        std::vector<BareQuad> quads;
        if (e && e->m_active) {
            // A negative live count is taken as 0, and the count is capped at the array's size so
            // the loop cannot run past its end.
            const size_t n = std::min(size_t(std::max(e->m_liveCount, 0)), e->m_particles.size());
            for (size_t k = 0; k < n; ++k) {
                const EmitterParticle& p = e->m_particles[k];
                const float half = p.size * p.scale / 2.0f;
                // c and s are the half side turned by the angle. With half 4 at (100, 50), angle 0
                // puts corner 0 at (96, 46); a quarter turn gives c 0 and s 4 and moves it to
                // (104, 46).
                const float c = std::cos(p.angle) * half, s = std::sin(p.angle) * half;
                const platform::D3DXVECTOR2 at = CBaseEmitter::OrthoToScreen(p.position);
                BareQuad q{};
                const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
                for (int j = 0; j < 4; ++j) {
                    q.x[j] = at.x + dx[j] * c - dy[j] * s;
                    q.y[j] = at.y + dx[j] * s + dy[j] * c;
                }
                q.alpha = p.alpha;
                quads.push_back(q);
            }
        }
        out.push_back(std::move(quads));
    }
    return out;
}

}  // namespace bench
