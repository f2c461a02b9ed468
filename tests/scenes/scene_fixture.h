#pragma once
// Shared pieces of the scene tests: a temporary game folder whose archives hold the test's scene
// files and pictures, fixtures with the game state and the script engine (with or without a
// headless device), and recording objects and controllers that log what the scene calls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/game_state.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_commands.h"
#include "platform/device_testing.h"
#include "shell/file_cache.h"
#include "tests/support/device_fixture.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace scenes_test {

// Files of the game folder, packed into "data/<top folder>.dat" by Commit.
class SceneContent {
public:
    SceneContent() {
        ::setenv("HOME", m_folder.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
    }
    ~SceneContent() { m_cache.reset(); }

    void Add(const std::string& path, std::string bytes) {
        m_archives[path.substr(0, path.find('\\'))].Add(path, std::move(bytes));
    }
    void AddScene(const std::string& name, const content::SceneWriter& scene) {
        Add(content::ScenePath(name), scene.Bytes());
    }
    void AddPicture(const std::string& path, int width, int height,
                    uint32_t argb = 0xFF808080, bool alpha = true) {
        Add(path, content::EncodePng(content::SolidPicture(width, height, argb), alpha));
    }
    // Writes the archives and opens a fresh file cache on them.
    void Commit() {
        m_cache.reset();
        for (const auto& [folder, archive] : m_archives)
            ASSERT_TRUE(m_folder.WriteArchive(folder, archive.Build()));
        m_cache = std::make_unique<CFileCache>();
    }
    const TempWorkFolder& Folder() const { return m_folder; }

private:
    TempWorkFolder m_folder;
    std::map<std::string, content::ArchiveBuilder> m_archives;
    std::unique_ptr<CFileCache> m_cache;
};

// The game state and the script engine in a fresh game folder.
class SceneTest : public testing::Test {
protected:
    void TearDown() override {
        waitScenes_.reset();
        g_pCurrentScene = nullptr;
    }

    // A running "scene" command that only a scene's completion ends: it opens a scene of its
    // own, which never finishes its fade since nothing updates the manager that holds it. The
    // current scene stays what it was.
    void WaitForSceneCommand() {
        if (!waitScenes_) {
            content::SceneWriter wait;
            wait.SceneName(content::ScenePath("test_wait")).Done();
            content_.AddScene("test_wait", wait);
            content_.Commit();
            waitScenes_ = std::make_unique<CSceneManager>();
        }
        CScene* current = g_pCurrentScene;
        loop_.QueueCommand("scene", "open", "test_wait", nullptr, nullptr);
        loop_.SpawnNextEvent();
        g_pCurrentScene = current;
    }

    // A scene loaded from the committed content.
    std::unique_ptr<CScene> Load(const std::string& name) {
        auto scene = std::make_unique<CScene>();
        char path[80];
        CSceneManager::ScenePath(name.c_str(), path, sizeof path);
        scene->Load(path);
        return scene;
    }

    SceneContent content_;
    CGameState state_;
    CEventLoop loop_;
    std::unique_ptr<CSceneManager> waitScenes_;
};

// The same with a headless window and device, for pictures and drawing.
class SceneDeviceTest : public device_test::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        content_ = std::make_unique<SceneContent>();
        loop_ = std::make_unique<CEventLoop>();
        ASSERT_TRUE(Start(false));
    }
    void TearDown() override {
        g_pCurrentScene = nullptr;
        loop_.reset();
        content_.reset();
        DeviceTest::TearDown();
    }

    std::unique_ptr<CScene> Load(const std::string& name) {
        auto scene = std::make_unique<CScene>();
        char path[80];
        CSceneManager::ScenePath(name.c_str(), path, sizeof path);
        scene->Load(path);
        return scene;
    }

    std::unique_ptr<SceneContent> content_;
    std::unique_ptr<CEventLoop> loop_;
};

using Log = std::vector<std::string>;

// Logs its draws (with the alpha drawn) and updates; a plain base object of any class id.
class RecordingObject : public CGameObject {
public:
    RecordingObject(Log* log, std::string name, float depth, uint32_t classId = CLASS_NONE)
        : m_log(log) {
        m_name = name;
        m_position.z = depth;
        m_classId = classId;
        m_visible = 1;
    }
    void Draw() override { m_log->push_back("draw " + std::string(m_name.c_str())); }
    void Update(float) override { m_log->push_back("update " + std::string(m_name.c_str())); }
    bool HitTestPixel(int16_t x, int16_t y, uint8_t, uint8_t) override { return HitTest(x, y, 1); }

    Log* m_log;
};

// A sprite whose pixel test is its hit rectangle, for the item search.
class RectSprite : public CObjSprite {
public:
    bool HitTestPixel(int16_t x, int16_t y, uint8_t, uint8_t) override { return HitTest(x, y, 1); }
};

// Logs every hook the scene calls.
class RecordingController : public CPuzzle {
public:
    explicit RecordingController(Log* log) : m_log(log) {}
    void Update(float seconds) override {
        m_log->push_back("controller update");
        CPuzzle::Update(seconds);
    }
    void PreDraw() override { m_log->push_back("PreDraw"); }
    void DrawUnderObjects() override { m_log->push_back("DrawUnderObjects"); }
    void DrawUnderForeground() override { m_log->push_back("DrawUnderForeground"); }
    void EndUnderForeground() override {
        m_log->push_back("EndUnderForeground");
        CPuzzle::EndUnderForeground();
    }
    void DrawOverlay() override { m_log->push_back("DrawOverlay"); }
    void DrawTop() override { m_log->push_back("DrawTop"); }
    bool IsCapturingInput() override { return m_capturing; }
    bool TestAction(const char* word, const char*) override { return m_answer == word; }

    Log* m_log;
    bool m_capturing = false;
    std::string m_answer;
};

// Appends an object to a scene's list (making the list when the scene has none).
template <class T>
T* AddObject(CScene& scene, std::unique_ptr<T> object) {
    if (!scene.m_objects) scene.m_objects = std::make_unique<CObjectFactory>();
    T* raw = object.get();
    scene.m_objects->m_objects.push_back(std::move(object));
    return raw;
}

}  // namespace scenes_test
