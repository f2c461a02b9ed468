#pragma once
// The puzzle test kit: a puzzle scene and its chapter built in memory and written as the game's
// own content, the real game started headless in that scene, a fake clock stepped frame by
// frame, and mouse moves, clicks, characters and actions sent the way a player's reach the
// game (window messages into the interface, "action" commands through the script engine).
// Two spies watch the real game from outside: every command the script engine queued and every
// sound the sound service opened.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/game_harness.h"
#include "tests/support/puzzle_kit/puzzle_chapter.h"
#include "tests/support/puzzle_kit/puzzle_scene.h"
#include "tests/support/puzzle_kit/script_spy.h"
#include "tests/support/puzzle_kit/sound_spy.h"
#include "tools/content/pictures.h"

namespace puzzle_kit {

inline constexpr const char* kTitle = "Moorfen Puzzles";
// Long enough that no sound ends by itself while a test runs.
inline constexpr double kSoundSeconds = 3.0;
// A frame long enough to wait quickly, short enough for every fade and turn to show it.
inline constexpr uint32_t kQuickFrameMs = 100;

class PuzzleGame {
public:
    PuzzleGame();
    ~PuzzleGame();
    PuzzleGame(const PuzzleGame&) = delete;
    PuzzleGame& operator=(const PuzzleGame&) = delete;

    // Content, before Start: the first scene added is where the chapter starts.
    PuzzleScene& AddScene(std::string name, std::string controllerLine);
    PuzzleChapter& Chapter() { return m_chapter; }
    // A tone under this content path ("sounds\click3.ogg") in the sounds archive.
    void AddSound(const std::string& path, double seconds = kSoundSeconds);
    void AddSounds(const std::vector<std::string>& paths);
    // A picture of the interface archive ("interface\uibar.png": the bar then shows).
    void AddInterfacePicture(const std::string& path, content::Picture picture);

    // Writes the content, starts the game, seeds the game's generator, starts chapter 1 and
    // waits in the first scene until the player may click. False when any of it fails.
    bool Start(uint32_t seed = 1);
    // A new visit: "scene change" to the scene (a new scene and controller), then waits.
    bool Visit(const std::string& scene, uint32_t frameMs = 16);
    void Seed(uint32_t seed);

    CScene* Scene() const { return g_pCurrentScene; }
    CPuzzle* Controller() const;
    template <class T>
    T* ControllerAs() const {
        return dynamic_cast<T*>(Controller());
    }
    // The current scene's object holding the name (as scripts find it).
    CGameObject* Object(const std::string& name) const;

    // One frame of ms on the fake clock.
    void Frame(uint32_t ms = 16);
    void Frames(int count, uint32_t ms = 16);
    // Frames of frameMs until at least this much time has passed.
    void Seconds(float seconds, uint32_t frameMs = 16);
    // Frames of frameMs until the script engine is idle and the interface lets the player
    // click; false when that does not happen within the frames. Drawing a frame takes real
    // time: tests that do not look at the timing wait with longer frames.
    bool Settle(uint32_t frameMs = 16, int maxFrames = 1200);
    bool Settled() const;

    void Move(float x, float y);
    // The mouse moves there, then the left button goes down and up.
    void Click(float x, float y);
    void RightClick(float x, float y);
    // The mouse moves there, then the left button goes down (Press) or up (Release): a drag.
    void Press(float x, float y);
    void Release(float x, float y);
    void Char(char character);
    // A key goes down (an auto-repeat when repeat is set), then up unless it is a repeat.
    void Key(platform::WPARAM key, bool repeat = false);
    // Waits until the player could act, then queues "action <word> <argument>" as a hot
    // spot's script would and runs the one frame, of no time, in which it reaches the
    // controller.
    void Action(const std::string& word, const std::string& argument = {});
    // Queues a script and runs one frame of no time.
    void Script(const std::string& script);
    // The script engine's queue now, the running command first.
    std::vector<std::string> Queue() const { return m_game.QueuedCommands(); }

    int16_t Tag(const std::string& name) const;
    // The colour (0xRRGGBB) at the point of the frame drawn last; 0xFFFFFFFF when unreadable.
    uint32_t Pixel(int x, int y) const;
    ScriptSpy& Scripts() { return m_scripts; }
    SoundSpy& Sounds() { return m_sounds; }
    testing_support::GameHarness& Harness() { return m_game; }

private:
    void WriteContent();
    void Watch();

    testing_support::GameHarness m_game;
    std::deque<PuzzleScene> m_scenes;
    PuzzleChapter m_chapter;
    std::vector<std::pair<std::string, double>> m_soundFiles;
    std::vector<std::pair<std::string, content::Picture>> m_interfacePictures;
    ScriptSpy m_scripts;
    SoundSpy m_sounds;
};

}  // namespace puzzle_kit
