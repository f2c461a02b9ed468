#pragma once
// The floor for a frame: the heavy scene's pictures, texts and particle quads drawn straight
// through SDL's renderer, into a 1024x768 target that is copied to the window and presented,
// with no engine around it.

#include <memory>
#include <string>
#include <vector>

#include "bench/support/heavy_scene.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace bench {

struct BareQuad {
    float x[4];
    float y[4];
    float alpha;
};

// Sets the headless drivers unless the environment already names others.
void PrepareHeadless();

// A 1024x768 window with SDL's OpenGL renderer at the game's logical size and the 1024x768
// target a frame is drawn into, as the engine's device makes them.
bool OpenBareWindow(SDL_Window** window, SDL_Renderer** renderer, SDL_Texture** target);

class BareRenderer {
public:
    BareRenderer();
    ~BareRenderer();
    BareRenderer(const BareRenderer&) = delete;
    BareRenderer& operator=(const BareRenderer&) = delete;

    // Window, renderer and target; then every picture decoded and made a texture.
    bool Open(const HeavyScene& scene, const std::vector<std::vector<BareQuad>>& particles);
    void Frame();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The particles the engine's emitters hold now, one list per emitter, as screen quads.
std::vector<std::vector<BareQuad>> SnapshotParticles();

}  // namespace bench
