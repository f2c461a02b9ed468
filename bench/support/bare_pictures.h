#pragma once
// The floor for holding pictures: each encoded file decoded by SDL2_image's reader for its
// format, made a texture on SDL's OpenGL renderer (linear filtering, alpha blending, as the
// engine draws sprites), kept, and drawn at its place into a 1024x768 target that is presented,
// with nothing of the engine around it.

#include <memory>
#include <string>
#include <vector>

#include "bench/support/heavy_scene.h"

namespace bench {

class BarePictures {
public:
    BarePictures();
    ~BarePictures();
    BarePictures(const BarePictures&) = delete;
    BarePictures& operator=(const BarePictures&) = delete;

    // Window, renderer and target.
    bool Open();
    // Decodes each file (files[i] is the encoded picture of sprites[i]) and keeps its texture.
    bool Load(const std::vector<HeavySprite>& sprites, const std::vector<std::string>& files);
    // Draws every kept picture and presents, as the engine's frame does (no waiting).
    void Frame();
    // Waits until the renderer has finished what it was given.
    void Finish();
    // Lets every texture go.
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace bench
