#pragma once
// The puzzle test kit: a puzzle scene and its chapter built in memory and written as the game's
// own content, the real game started headless in that scene, a fake clock stepped frame by
// frame, and mouse moves, clicks, characters and actions sent the way a player's reach the
// game (window messages into the interface, "action" commands through the script engine).
// Two spies watch the real game from outside: every command the script engine queued and every
// sound the sound service opened.

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/game_harness.h"
#include "tools/content/object_record_writer.h"
#include "tools/content/pictures.h"

class CSound;
struct ScriptCommand;

namespace puzzle_kit {

inline constexpr const char* kTitle = "Moorfen Puzzles";
inline constexpr uint32_t kPieceColour = 0xFF8090A0u;
// Long enough that no sound ends by itself while a test runs.
inline constexpr double kSoundSeconds = 3.0;
// A frame long enough to wait quickly, short enough for every fade and turn to show it.
inline constexpr uint32_t kQuickFrameMs = 100;

// One object of a puzzle scene: a sprite (with a picture of its own when given a size or
// pixels) or a hot spot. Setters return the piece, for chains of them.
class Piece {
public:
    enum Kind { SPRITE, HOT_SPOT };

    Piece(Kind kind, std::string imagePath);

    Piece& At(float x, float y, float depth);
    // A solid picture of this size, which the game loads and takes its image size from.
    Piece& Picture(int width, int height, uint32_t argb = kPieceColour);
    // A picture of these pixels (for pixel hit tests and draw checks).
    Piece& Pixels(content::Picture picture);
    Piece& Hit(int32_t left, int32_t top, int32_t right, int32_t bottom);
    Piece& Polygon(std::vector<content::RecordPoint> points);
    // The click script.
    Piece& Script(std::string script);
    // The description, which is also a hot spot's label.
    Piece& Label(std::string label);
    Piece& Visible(std::string condition);
    // Hidden by its visibility condition ("0") whenever the scene refreshes its objects.
    Piece& Hidden() { return Visible("0"); }
    Piece& Roll(float radians);
    Piece& ClickSound(std::string file);

    Kind kind() const { return m_kind; }
    const content::ObjectRecord& record() const { return m_record; }
    const std::optional<content::Picture>& picture() const { return m_picture; }
    const std::optional<std::string>& clickSound() const { return m_clickSound; }

private:
    Kind m_kind;
    content::ObjectRecord m_record;
    std::optional<content::Picture> m_picture;
    std::optional<std::string> m_clickSound;
};

// A scene with a controller line; its file goes to "scenes\<folder>\<name>.mor".
class PuzzleScene {
public:
    PuzzleScene(std::string name, std::string controllerLine);

    PuzzleScene& ShowInterface(bool show);
    // Objects in scene order. Image paths are content paths ("scenes\test\chain1.png").
    Piece& Sprite(const std::string& imagePath);
    Piece& HotSpot(const std::string& name);

    const std::string& Name() const { return m_name; }
    std::string FileBytes() const;
    // (content path, PNG bytes) of every piece's picture.
    std::vector<std::pair<std::string, std::string>> PictureFiles() const;

private:
    std::string m_name;
    std::string m_controllerLine;
    bool m_showInterface = true;
    std::deque<Piece> m_pieces;  // references handed out stay valid
};

// Chapter 1's table: its "start" event opens the first scene of the game.
class PuzzleChapter {
public:
    PuzzleChapter& Tag(std::string name);
    PuzzleChapter& Event(std::string name, std::string script);
    // A puzzle row: the captions of the controller with this key.
    PuzzleChapter& Captions(std::string key, std::string first, std::string second = {});
    PuzzleChapter& Line(std::string conversation, std::string text);

    std::string Text(const std::string& startScene) const;

private:
    std::vector<std::string> m_tags;
    std::vector<std::pair<std::string, std::string>> m_events;
    std::vector<std::vector<std::string>> m_captions;
    std::vector<std::pair<std::string, std::string>> m_lines;
};

// Every command the script engine queued, as "word arg1 arg2 ...", in order. The queue is
// read after every step; a command queued and finished within one step (an event's "tag"
// started in the frame that queued it) is not seen, so completions are best shown by the
// tags their events set.
class ScriptSpy {
public:
    void Watch();
    void Clear() { m_seen.clear(); }
    const std::vector<std::string>& Commands() const { return m_seen; }
    int Count(const std::string& command) const;
    bool Saw(const std::string& command) const { return Count(command) > 0; }

private:
    std::vector<std::pair<const ScriptCommand*, std::string>> m_queue;
    std::vector<std::string> m_seen;
};

// Every sound the sound service opened, by file name, in order, read from its list of sounds
// after every step.
class SoundSpy {
public:
    void Watch();
    void Clear() { m_heard.clear(); }
    const std::vector<std::string>& Sounds() const { return m_heard; }
    int Count(const std::string& file) const;
    // Stops every effect still sounding, as time would end them: a channel holds ten sounds,
    // and a test that plays more in a moment of real time would find it full.
    void Quiet();

private:
    std::set<std::pair<const CSound*, std::string>> m_live;
    std::vector<std::string> m_heard;
};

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
    void Char(char character);
    // Waits until the player could act, then queues "action <word> <argument>" as a hot
    // spot's script would and runs the one frame, of no time, in which it reaches the
    // controller.
    void Action(const std::string& word, const std::string& argument = {});
    // Queues a script and runs one frame of no time.
    void Script(const std::string& script);
    // The script engine's queue now, the running command first.
    std::vector<std::string> Queue() const { return m_game.QueuedCommands(); }

    int16_t Tag(const std::string& name) const;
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
    ScriptSpy m_scripts;
    SoundSpy m_sounds;
};

}  // namespace puzzle_kit
