#pragma once
// The open scenes as a stack: a base scene at the bottom and pop-ups (close-ups and dialogs)
// above it. Opens a scene by name from its scene file, closes the top scene so that the one
// below takes over, changes the whole stack for a new base scene or the empty movie scene,
// updates and draws every open scene each frame and removes closed scenes, one per frame.
//
// g_pCurrentScene, the scene that receives input, scripts and the per-frame update, is always a
// scene of the list that is neither closing nor closed, or null.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/scene.h"

class CSceneManager;
extern CSceneManager* g_pSceneManager;
extern CScene* g_pCurrentScene;

// Longest scene name and scene argument; longer ones are cut.
inline constexpr size_t kSceneNameLength = 31;

class CSceneManager {
public:
    // Becomes g_pSceneManager.
    CSceneManager();
    // Deletes every scene, first to last; no current scene.
    virtual ~CSceneManager();
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // Most scenes open at once (not closing): a further open is refused.
    static constexpr size_t kMaxOpenScenes = 16;

    // Opens the scene above the current one. False, with nothing changed and no completion
    // sent, when its file does not exist or kMaxOpenScenes are open.
    bool OpenScene(const char* name, const char* argument);
    // The current scene closes and the nearest open scene below it becomes current and resumes.
    // False, with nothing changed, when there is no current scene or none below it to take over.
    bool CloseScene();
    // Every scene closes without completing anything and the new scene opens alone at depth 0;
    // a null name opens the empty movie scene. False, with nothing changed, when the named
    // scene's file does not exist.
    bool ChangeScene(const char* name, const char* argument);
    // Close of every scene not yet closed; a closing scene starts its fade-out again.
    void CloseAll(uint8_t fade, uint8_t notify);
    void Update(float seconds);
    void Draw();
    // The top-most scene that shows the interface and is not closed.
    CScene* GetInterfaceScene();
    void OnDeviceLost();
    void OnDeviceReset();
    // Deletes the lowest closed scene, if any.
    void RemoveClosedScene();

    // "scenes\<name up to its first '_'>\<name>.mor"; a name without '_' is its own folder.
    static void ScenePath(const char* name, char* out, size_t outSize);

    size_t GetSceneCount() const { return m_scenes.size(); }
    CScene* GetScene(size_t index) const;

private:
    // The nearest scene below this one that is neither closing nor closed.
    CScene* OpenSceneBelow(const CScene* scene) const;
    void StartMovieScene(const char* argument);

    std::vector<std::unique_ptr<CScene>> m_scenes;  // bottom first
};
