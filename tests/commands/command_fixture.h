#pragma once
// The real game started headless on a small chapter of our own: tags, items and a book in
// chapter 1, a few sounds, and a named profile. The sound service mixes into a loopback device,
// so a sound ends only when a test mixes it to its end. Frames are a quarter second each.
//
// State() names everything a command may change; Changes() lists what differs between two
// readings, so a test states a command's whole effect, and every effect it did not expect shows.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "shell/win_main.h"
#include "tests/support/game_harness.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/ogg_tone.h"
#include "tools/content/scene_writer.h"

namespace commands_test {

inline constexpr int kRate = 48000;
inline constexpr uint32_t kFrameMs = 250;
inline constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};
inline constexpr const char* kTitle = "Moorfen Commands";

using StateMap = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

class CommandTest : public testing::Test {
protected:
    void SetUp() override {
        WriteContent();
        game_.WriteOptions(kTitle, kWindowOptions);
        ASSERT_TRUE(game_.Start());
        ASSERT_NE(g_pEventLoop, nullptr);
        // The start-up script runs to its end before the test's own scripts.
        for (int i = 0; i < 100 && g_pEventLoop->IsBusy(); ++i) ASSERT_TRUE(game_.Frame(kFrameMs));
        ASSERT_FALSE(g_pEventLoop->IsBusy());
        ASSERT_NE(g_pInterface, nullptr);
        ASSERT_NE(g_pSceneManager, nullptr);
        g_pGameState->options.profile = 0;
        ResetChapter();
    }

    void TearDown() override {
        g_pEventLoop->Clear();
    }

    // One frame of the game; false when the loop has ended.
    bool Frame() { return game_.Frame(kFrameMs); }

    // Every scene closed and the hall opened alone as it is when the player walks in; the
    // screen clear.
    void EnterHall() {
        ASSERT_TRUE(g_pSceneManager->ChangeScene("hall_main", ""));
        for (int i = 0; i < 20 && (g_pSceneManager->GetSceneCount() != 1 || !g_pCurrentScene ||
                                   g_pCurrentScene->m_fadingIn);
             ++i)
            Frame();
        ASSERT_NE(g_pCurrentScene, nullptr);
        ASSERT_EQ(g_pSceneManager->GetSceneCount(), 1u);
        g_pEventLoop->Clear();
        g_pEventLoop->SetThisObject(nullptr);
        g_pInterface->StartFade(SCREEN_FADE_IDLE, nullptr, 1000.0f);
    }

    // Chapter 1 as the player left it: tag t at 3, the map carried, a fresh queue, no sound,
    // and the profile saved so that State() starts from it.
    void ResetChapter() {
        runObject_ = nullptr;
        g_pEventLoop->Clear();
        g_pEventLoop->SetThisObject(nullptr);
        delete g_pSoundManager;
        new CSoundManager();
        ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate));
        PlayerProfile& profile = g_pGameState->profiles[0];
        profile = PlayerProfile{};
        profile.name = "Ann";
        profile.node = 1;
        profile.tagValues[1] = 3;
        profile.itemStates[1] = ITEM_CARRIED;
        LoadNode(1);
        ASSERT_TRUE(g_pGameState->WriteSlot());
    }

    // Runs the script with runObject_ as its object (none unless the test says); the frames
    // until the engine is idle, -1 while it is still busy after the limit, -2 when the game
    // loop ended.
    int Run(const char* script, int limit = 40) {
        g_pEventLoop->RunScript(script, runObject_);
        return FramesUntilIdle(limit);
    }
    int FramesUntilIdle(int limit = 40) { return game_.FramesUntilIdle(limit, kFrameMs); }
    // The running command's word after each of the frames ("-" when none runs).
    Lines Trace(int frames) {
        Lines trace;
        for (int i = 0; i < frames; ++i) {
            Frame();
            const ScriptCommand* running = g_pEventLoop->GetRunningCommand();
            trace.push_back(running ? std::string(running->word) : "-");
        }
        return trace;
    }
    // Mixes the loopback device forward, so sounds play on; the next frame collects their ends.
    void Mix(double seconds) {
        std::vector<float> samples(2 * static_cast<size_t>(seconds * kRate));
        g_pSoundManager->RenderLoopback(samples.data(), static_cast<int>(samples.size() / 2));
    }

    // A left click through the window procedure; the interface offers it to the engine.
    void Click(float x, float y) {
        game_.MoveMouse(x, y);
        game_.Send(platform::WM_LBUTTONDOWN);
    }

    StateMap State() const {
        StateMap state;
        for (const auto& tag : g_nodeTags)
            state["tag " + std::string(tag->name)] = std::to_string(tag->value);
        for (const auto& item : g_inventoryItems)
            state["item " + std::string(item->name)] = std::to_string(item->state);
        PlayerProfile saved;
        std::string bytes;
        if (platform::ReadWholeFile(g_pGameState->SlotPath(0), &bytes) &&
            bytes.size() == kProfileFileSize &&
            DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &saved)) {
            state["saved node"] = std::to_string(saved.node);
            for (const auto& tag : g_nodeTags)
                state["saved tag " + std::string(tag->name)] =
                    std::to_string(saved.tagValues[tag->row]);
            for (const auto& item : g_inventoryItems) {
                bool book = std::string(item->name).rfind("book_", 0) == 0;
                uint8_t value = book ? saved.bookStates[item->row] : saved.itemStates[item->row];
                state["saved item " + std::string(item->name)] = std::to_string(value);
            }
        }
        for (int i = 0; g_pSoundManager && i < g_pSoundManager->GetSoundCount(); ++i) {
            const CSound* sound = g_pSoundManager->GetSound(i);
            std::string key = "sound " + std::string(sound->GetName());
            while (state.count(key)) key += "+";
            state[key] = "ch" + std::to_string(sound->GetChannel()) +
                         (sound->IsLooping() ? " loop" : " once") +
                         (sound->IsPaused() ? " paused" : "");
        }
        state["window"] = g_hWnd ? "open" : "closed";
        if (g_pInGameBar) {
            state["meters"] = "hint " + std::to_string(static_cast<int>(g_pInGameBar->m_hintMeter)) +
                              " skip " + std::to_string(static_cast<int>(g_pInGameBar->m_skipMeter));
        }
        if (g_pInterface) {
            state["screen"] = "mode " + std::to_string(g_pInterface->m_fadeMode) + " alpha " +
                              std::to_string(static_cast<int>(g_pInterface->m_fadeAlpha));
        }
        if (g_pSceneManager) {
            std::string stack;
            for (size_t i = 0; i < g_pSceneManager->GetSceneCount(); ++i) {
                const CScene* scene = g_pSceneManager->GetScene(i);
                stack += (i ? " " : "") + SceneName(scene) + (scene->IsClosed() ? "(closed)" : "") +
                         (scene->IsClosing() ? "(closing)" : "");
            }
            state["scenes"] = stack;
            state["current"] = g_pCurrentScene ? SceneName(g_pCurrentScene) : "none";
        }
        for (size_t i = 0; g_pSceneManager && i < g_pSceneManager->GetSceneCount(); ++i) {
            const CScene* scene = g_pSceneManager->GetScene(i);
            for (const auto& object : scene->m_objects->Objects()) {
                std::string name(object->m_name);
                name = name.substr(name.rfind('\\') + 1);
                state["object " + SceneName(scene) + " " + name] = ObjectState(*object);
            }
        }
        if (!calls_.empty()) {
            std::string joined;
            for (const std::string& call : calls_) joined += (joined.empty() ? "" : "; ") + call;
            state["calls"] = joined;
        }
        return state;
    }

    static std::string SceneName(const CScene* scene) {
        std::string name(scene->m_sceneName);
        name = name.substr(name.rfind('\\') + 1);
        if (name.size() > 4 && name.substr(name.size() - 4) == ".mor") name.resize(name.size() - 4);
        return name;
    }
    static std::string ObjectState(const CGameObject& object) {
        std::string text = object.m_visible ? "shown" : "hidden";
        if (object.m_alpha != 255) text += " alpha " + std::to_string(object.m_alpha);
        if (object.m_fadeState != FADE_NONE)
            text += object.m_fadeState == FADE_IN ? " fading in" : " fading out";
        if (object.m_zoomState != ZOOM_NONE)
            text += object.m_zoomState == ZOOM_IN ? " zooming in" : " zooming out";
        if (object.m_scale.x != 1.0f)
            text += " scale " + std::to_string(object.m_scale.x).substr(0, 5);
        bool moving = object.m_fadeState != FADE_NONE || object.m_zoomState != ZOOM_NONE;
        if (moving && object.m_waiter) text += " for the engine";
        return text;
    }

    // "key: before -> after", with "none" for a key only one side has.
    static Lines Changes(const StateMap& before, const StateMap& after) {
        Lines changes;
        auto describe = [](const StateMap& map, const std::string& key) {
            auto it = map.find(key);
            return it == map.end() ? std::string("none") : it->second;
        };
        StateMap keys = before;
        keys.insert(after.begin(), after.end());
        for (const auto& [key, unused] : keys) {
            std::string a = describe(before, key), b = describe(after, key);
            if (a != b) changes.push_back(key + ": " + a + " -> " + b);
        }
        return changes;
    }

    // One row of a command table: the script, everything it changed, and the frames until the
    // engine was idle again (-1: still waiting after 40 frames). Each row starts from
    // ResetChapter, after its own preparation.
    struct Row {
        const char* script;
        Lines changes;
        int frames;
        std::function<void()> before = nullptr;
    };
    void Check(std::initializer_list<Row> rows) {
        for (const Row& row : rows) {
            ResetChapter();
            calls_.clear();
            if (row.before) row.before();
            StateMap before = State();
            EXPECT_EQ(Run(row.script), row.frames) << row.script;
            EXPECT_EQ(Changes(before, State()), row.changes) << row.script;
        }
    }

    std::vector<std::string> calls_;
    // The object of the scripts Run runs.
    CGameObject* runObject_ = nullptr;

    testing_support::GameHarness game_;

private:
    void WriteContent() {
        using content::ChapterTableWriter;
        std::string node = ChapterTableWriter()
                               .Section("tags")
                               .Tag("s")
                               .Tag("t")
                               .Section("inventory")
                               .Item("key", "Rusty key")
                               .Item("map", "Old map")
                               .Section("events")
                               .Event("start", "tag s 7")
                               .Event("open_box", "tag s 2, sounda door")
                               .Text();
        std::string books =
            ChapterTableWriter().Section("inventory").Item("book_diary", "Diary").Text();
        std::string interfaceTexts = "key\ttext\tcorrection\r\ntitle\t" + std::string(kTitle) +
                                     "\r\npause1\tPaused\r\npause2\tClick to continue\r\n";
        content::ArchiveBuilder text;
        text.Add("text\\interface.txt", interfaceTexts);
        text.Add(content::NodeTablePath(1), node);
        text.Add(content::BOOKS_TABLE_PATH, books);
        game_.WriteArchive("text", text);

        content::ArchiveBuilder sounds;
        const std::pair<const char*, double> tones[] = {
            {"door", 2.0}, {"click", 0.5}, {"wind", 0.25}, {"theme", 0.5}, {"hint", 0.5}};
        for (const auto& [name, seconds] : tones)
            sounds.Add("sounds\\" + std::string(name) + ".ogg",
                       content::MakeOggTone(static_cast<int>(seconds * kRate), 2, kRate, 440.0));
        game_.WriteArchive("sounds", sounds);

        using content::ObjectRecord;
        auto sprite = [](const char* picture, float x, float y, float z,
                         const char* visible = nullptr) {
            ObjectRecord record;
            record.name = std::string("scenes\\hall\\") + picture;
            record.x = x;
            record.y = y;
            record.z = z;
            if (visible) record.visibleCondition = visible;
            return record;
        };
        content::SceneWriter hall;
        hall.SceneName("scenes\\hall\\hall_main.mor")
            .Events({{"", "tag s 4"}})
            .Skips({{"tag t 9", "tag s 1"}, {"", "tag s 9"}})
            .Sprite(sprite("hall_back.png", 0, 0, -5000))
            .Sprite(sprite("door.png", 100, 200, 0))
            .Sprite(sprite("lamp_a.png", 300, 200, 0))
            .Sprite(sprite("lamp_b.png", 400, 200, 0))
            .Sprite(sprite("chest.png", 500, 400, 0, "tag t 5"))
            .Done();
        content::SceneWriter closeup;
        closeup.SceneName("scenes\\hall\\hall_closeup.mor")
            .Sprite(sprite("closeup_back.png", 0, 0, -5000))
            .Done();
        content::ArchiveBuilder scenes;
        scenes.Add(content::ScenePath("hall_main"), hall.Bytes());
        scenes.Add(content::ScenePath("hall_closeup"), closeup.Bytes());
        game_.WriteArchive("scenes", scenes);
    }
};

}  // namespace commands_test
