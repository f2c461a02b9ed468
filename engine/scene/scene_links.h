#pragma once
// What a scene asks of components that are built after it: the in-game bar, the conversation
// player, the tutorial and the movie player. Each
// component fills its links when it is created and clears them when it goes; an unset link
// answers as if the component did not exist.

#include <cstdint>
#include <functional>
#include <memory>

class CScene;

// The movie player a scene owns while a movie plays in it.
class SceneMovie {
public:
    virtual ~SceneMovie() = default;
    virtual void Play(const char* file, bool loop) = 0;
    // True when the movie has finished.
    virtual bool Update(float seconds) = 0;
    virtual void Draw() = 0;
    virtual void OnDeviceLost() = 0;
    virtual void OnDeviceReset() = 0;
};

struct SceneLinks {
    // The in-game bar exists: it draws over the interface scene. Unset: no bar.
    std::function<void(CScene* scene)> drawBar;
    // The bar's tab (0 inventory, 1 books). Unset: 0.
    std::function<int()> barTab;
    // Drawn over the interface scene before the bar, each when its component exists.
    std::function<void()> drawConversation;
    std::function<void()> drawTutorial;
    // A new movie player. Unset (or null returned): no movie plays.
    std::function<std::unique_ptr<SceneMovie>()> createMovie;
};
extern SceneLinks g_sceneLinks;
