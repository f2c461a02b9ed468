/*
 * Keeps the stack of scenes, bottom first, and decides which one is current. The list owns the
 * scenes; g_pCurrentScene merely points into it and has to be changed before its scene is deleted.
 * Closing does not delete: a closing scene stays in the list, updated and drawn, until it reports
 * itself closed, and Update then takes it out.
 */
#include "engine/scene/scene_manager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system.h"
#include "shell/app_loop.h"
#include "shell/file_cache.h"
#include "shell/text_util.h"

CSceneManager* g_pSceneManager = nullptr;
CScene* g_pCurrentScene = nullptr;

namespace {

// Fills path even when the file is not found, so the failure report can name it. A null name fails
// without a report and leaves path untouched.
bool SceneFileExists(const char* name, char* path, size_t pathSize) {
    if (!name) return false;
    CSceneManager::ScenePath(name, path, pathSize);
    if (g_pFileCache && g_pFileCache->FileExists(path)) return true;
    platform::ReportFailure("open scene", path, "not found in the archives");
    return false;
}

}  // namespace

CSceneManager::CSceneManager() { g_pSceneManager = this; }

CSceneManager::~CSceneManager() {
    // The current scene is cleared first, so nothing that runs while the scenes are destroyed can
    // reach one through it. The manager's own pointer stays set until they are gone.
    g_pCurrentScene = nullptr;
    for (std::unique_ptr<CScene>& scene : m_scenes) scene.reset();
    m_scenes.clear();
    if (g_pSceneManager == this) g_pSceneManager = nullptr;
}

void CSceneManager::ScenePath(const char* name, char* out, size_t outSize) {
    FixedText<kSceneNameLength + 1> whole(name ? name : "");
    char folder[kSceneNameLength + 1];
    CopyText(folder, sizeof folder, whole.c_str());
    if (char* cut = std::strchr(folder, '_')) *cut = '\0';
    std::snprintf(out, outSize, "scenes\\%s\\%s.mor", folder, whole.c_str());
}

CScene* CSceneManager::GetScene(size_t index) const {
    return index < m_scenes.size() ? m_scenes[index].get() : nullptr;
}

bool CSceneManager::OpenScene(const char* name, const char* argument) {
    char path[80];
    if (!SceneFileExists(name, path, sizeof path)) return false;
    // A scene whose script opens itself again would stack copies until memory ran out.
    size_t open = 0;
    // Scenes that are fading out do not count, so ChangeScene can open its scene right after
    // closing a full stack.
    for (const std::unique_ptr<CScene>& scene : m_scenes)
        if (!scene->IsClosing() && !scene->IsClosed()) ++open;
    if (open >= kMaxOpenScenes) {
        platform::ReportFailure("open scene", path,
                                std::to_string(kMaxOpenScenes) + " scenes are open already");
        return false;
    }
    auto scene = std::make_unique<CScene>();
    // One deeper than the scene it covers; with no current scene the new one keeps its initial
    // depth.
    if (g_pCurrentScene) scene->m_depth = int16_t(g_pCurrentScene->m_depth + 1);
    scene->Load(path);
    scene->m_argument = argument ? argument : "";
    // Set before Start, so whatever Start runs already finds the new scene as current. The local
    // pointer is empty after the move below, hence the call through the global.
    g_pCurrentScene = scene.get();
    m_scenes.push_back(std::move(scene));
    g_pCurrentScene->Start(1, 1);
    ResetFrameTimer();
    return true;
}

// Walks up from the bottom, remembering the last scene that is neither closing nor closed. With A
// open, B closing and C on top, the answer for C is A. Null also when the scene is not in the
// list.
CScene* CSceneManager::OpenSceneBelow(const CScene* scene) const {
    CScene* below = nullptr;
    for (const std::unique_ptr<CScene>& entry : m_scenes) {
        if (entry.get() == scene) return below;
        if (!entry->IsClosing() && !entry->IsClosed()) below = entry.get();
    }
    return nullptr;
}

bool CSceneManager::CloseScene() {
    CScene* current = g_pCurrentScene;
    if (!current) return false;
    // The bottom scene, and a scene over scenes that are all closing, has none to take over.
    CScene* below = OpenSceneBelow(current);
    if (!below) return false;
    current->Close(1, 1);
    // The scene below takes over at once, while the closed one may still be fading above it.
    g_pCurrentScene = below;
    below->Resume();
    return true;
}

void CSceneManager::StartMovieScene(const char* argument) {
    auto scene = std::make_unique<CScene>();
    scene->m_depth = 0;
    scene->m_showInterface = 0;
    scene->m_dimBackground = 0;
    scene->m_movieScene = 1;
    // A null path reads no file but still creates the empty object list, so the flags set above
    // stand and the name has to be given by hand.
    scene->Load(nullptr);
    scene->m_argument = argument ? argument : "";
    scene->m_sceneName = kMovieSceneName;
    g_pCurrentScene = scene.get();
    m_scenes.push_back(std::move(scene));
    g_pCurrentScene->Start(1, 1);
}

// A null name asks for the movie scene, which needs no file check. A missing file returns false
// with the old scenes still running.
bool CSceneManager::ChangeScene(const char* name, const char* argument) {
    // The new scene's file is checked before anything closes.
    char path[80];
    if (name && !SceneFileExists(name, path, sizeof path)) return false;
    if (g_pCurrentScene) {
        CloseAll(1, 0);
        g_pCurrentScene = nullptr;
    }
    if (!name) {
        StartMovieScene(argument);
        return true;
    }
    return OpenScene(name, argument);
}

void CSceneManager::CloseAll(uint8_t fade, uint8_t notify) {
    // Closing scenes included: their fade-out starts again from the top.
    for (const std::unique_ptr<CScene>& scene : m_scenes) {
        if (!scene->IsClosed()) scene->Close(fade, notify);
    }
    // The pointer is dropped only if its scene really began to close.
    if (g_pCurrentScene && (g_pCurrentScene->IsClosing() || g_pCurrentScene->IsClosed()))
        g_pCurrentScene = nullptr;
}

void CSceneManager::Update(float seconds) {
    // Scenes opened during this update start with the next frame.
    const size_t count = m_scenes.size();
    // The second test guards against a list that shrinks while a scene updates.
    for (size_t i = 0; i < count && i < m_scenes.size(); ++i)
        if (!m_scenes[i]->IsClosed()) m_scenes[i]->Update(seconds);
    // Removal waits until the loop is over, so no scene is deleted inside its own Update and no
    // index shifts.
    RemoveClosedScene();
}

void CSceneManager::Draw() {
    // Bottom to top, so later scenes cover earlier ones.
    for (size_t i = 0; i < m_scenes.size(); ++i)
        if (!m_scenes[i]->IsClosed()) m_scenes[i]->Draw();
}

// Searches from the top. A scene that is still fading out counts, so it keeps the interface until
// it is closed.
CScene* CSceneManager::GetInterfaceScene() {
    for (size_t i = m_scenes.size(); i > 0; --i) {
        CScene* scene = m_scenes[i - 1].get();
        if (scene->m_showInterface && !scene->IsClosed()) return scene;
    }
    return nullptr;
}

void CSceneManager::OnDeviceLost() {
    for (const std::unique_ptr<CScene>& scene : m_scenes) scene->OnDeviceLost();
}

void CSceneManager::OnDeviceReset() {
    for (const std::unique_ptr<CScene>& scene : m_scenes) scene->OnDeviceReset();
}

// Takes out at most one scene per call; further closed ones wait for later frames, skipped by
// Update and Draw.
void CSceneManager::RemoveClosedScene() {
    for (size_t i = 0; i < m_scenes.size(); ++i) {
        if (!m_scenes[i]->IsClosed()) continue;
        // Moved to a local so that the scene is destroyed on return, after the list is whole again
        // and the current pointer no longer refers to it.
        std::unique_ptr<CScene> closed = std::move(m_scenes[i]);
        m_scenes.erase(m_scenes.begin() + std::ptrdiff_t(i));
        if (g_pCurrentScene == closed.get()) g_pCurrentScene = nullptr;
        return;
    }
}
