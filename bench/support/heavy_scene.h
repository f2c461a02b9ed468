#pragma once
// The heavy scene the frame and memory benchmarks run: a full-screen background, hundreds of
// pictures (plain, scaled, rotated, with alpha), the bar, effect emitters and texts. The same
// description drives the bare SDL loop, so both draw the same pictures at the same places.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_harness.h"
#include "tools/content/pictures.h"

namespace bench {

struct HeavySprite {
    std::string path;     // in the archives
    int width = 0;
    int height = 0;
    float x = 0.0f;       // top-left of the unscaled picture
    float y = 0.0f;
    float scale = 1.0f;
    float rollDegrees = 0.0f;
    bool alpha = false;   // the picture has an alpha channel
};

struct HeavyText {
    std::string text;
    int x = 0;
    int y = 0;
};

struct HeavyEmitter {
    int x = 0;
    int y = 0;
    float radius = 0.0f;
    int maximum = 0;
};

inline constexpr const char* kHeavySceneName = "bench_heavy";
// A scene with no objects, to measure the game without the heavy scene.
inline constexpr const char* kEmptySceneName = "bench_empty";
inline constexpr const char* kParticlePicture = "interface\\bench_spark.png";
inline constexpr const char* kHeavyTitle = "Moorfen Bench";

struct HeavyScene {
    std::vector<HeavySprite> sprites;  // scene objects in drawing order, background first
    std::vector<HeavySprite> bar;      // bar background and the buttons it shows
    std::vector<HeavyText> texts;
    std::vector<HeavyEmitter> emitters;

    // The pixels of every picture: its own content, so each side can decode it.
    content::Picture PictureOf(const HeavySprite& sprite) const;
    // Width x height x 4 of every picture of the scene, bar and particle included.
    uint64_t DecodedBytes() const;
};

HeavyScene MakeHeavyScene(int objects);

// Every archive the game needs to start and change to the heavy scene.
void WriteHeavyContent(testing_support::GameHarness* game, const HeavyScene& scene);
// Starts the game, waits for the heavy scene to be current and faded in, and adds the emitters.
bool EnterHeavyScene(testing_support::GameHarness* game, const HeavyScene& scene);
// Submits the scene's texts for the next frame (owners submit every frame).
void SubmitHeavyTexts(const HeavyScene& scene);
// The encoded file of a picture, as the content holds it.
std::string EncodedPicture(const HeavyScene& scene, const HeavySprite& sprite);

}  // namespace bench
