/*
 * Drives the real game for a test, from writing its archives to sending input and reading back
 * state. Scenes, chapter rows, sounds and pictures are collected first, and Start writes them all
 * before the game runs, so later additions do not reach the archives. After that, time passes only
 * through Frame, and input goes through the harness as window messages. Both spies are read after
 * each of these steps, because they see only what is queued or listed at that moment.
 */
#include "tests/support/puzzle_kit/puzzle_game.h"

#include <cmath>
#include <map>

#include "engine/game/chapter_tables.h"
#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/random.h"
#include "shell/text_util.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/ogg_tone.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace puzzle_kit {

namespace {

constexpr int kToneRate = 22050;
constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};  // a window, the game's cursor
constexpr uint32_t kBannerColour = 0xFFC09030u;

}  // namespace

PuzzleGame::PuzzleGame() = default;

// Members are destroyed after this body, so the game stops while the spies and content still
// exist. It also runs when Start failed or was never called.
PuzzleGame::~PuzzleGame() { m_game.Stop(); }

// A deque keeps earlier references valid as more scenes are added at the end.
PuzzleScene& PuzzleGame::AddScene(std::string name, std::string controllerLine) {
    return m_scenes.emplace_back(std::move(name), std::move(controllerLine));
}

void PuzzleGame::AddSound(const std::string& path, double seconds) {
    m_soundFiles.emplace_back(path, seconds);
}

void PuzzleGame::AddSounds(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) AddSound(path);
}

void PuzzleGame::AddInterfacePicture(const std::string& path, content::Picture picture) {
    m_interfacePictures.emplace_back(path, std::move(picture));
}

void PuzzleGame::WriteContent() {
    // Each picture goes into the archive of its top folder ("ui\art\frame.png" into "ui").
    std::map<std::string, content::ArchiveBuilder> archives;
    // References into a std::map survive later insertions, so this one holds while picture folders
    // add archives below.
    content::ArchiveBuilder& scenes = archives["scenes"];
    for (const PuzzleScene& scene : m_scenes) {
        scenes.Add(content::ScenePath(scene.Name()), scene.FileBytes());
        for (auto& [path, png] : scene.PictureFiles()) {
            const size_t slash = path.find('\\');
            archives[slash == std::string::npos ? "scenes" : path.substr(0, slash)].Add(path, png);
        }
    }
    for (const auto& [folder, archive] : archives) m_game.WriteArchive(folder, archive);

    content::ArchiveBuilder sounds;
    for (const auto& [path, seconds] : m_soundFiles) {
        // Rounded, since the product may fall just under a whole number: 3.0 s gives 66150 frames.
        const int frames = int(std::lround(seconds * kToneRate));
        sounds.Add(path, content::MakeOggTone(frames, 1, kToneRate, 440.0));
    }
    m_game.WriteArchive("sounds", sounds);

    content::ArchiveBuilder text;
    text.Add("text\\interface.txt",
             "key\ttext\tcorrection\r\ntitle\t" + std::string(kTitle) + "\r\npause1\tPaused\r\n"
             "pause2\tClick to continue\r\n");
    // The first scene added becomes the target of the chapter's start event.
    text.Add(content::NodeTablePath(1),
             m_chapter.Text(m_scenes.empty() ? std::string() : m_scenes.front().Name()));
    m_game.WriteArchive("text", text);

    content::ArchiveBuilder interface;
    interface.Add(kBannerPicture,
                  content::EncodePng(content::SolidPicture(200, 60, kBannerColour), true));
    for (const auto& [path, picture] : m_interfacePictures)
        interface.Add(path, content::EncodePng(picture, true));
    m_game.WriteArchive("interface", interface);

    m_game.WriteOptions(kTitle, kWindowOptions);
}

// The order matters: content must be on disk before the game opens it, and the start-up script
// must end before the chapter is started.
bool PuzzleGame::Start(uint32_t seed) {
    WriteContent();
    if (!m_game.Start()) return false;
    // The start-up's splash is no scene of these games: its script ends with the screen.
    if (m_game.FramesUntilIdle(600, kQuickFrameMs) < 0) return false;
    // Seeded after start-up and before the chapter, so numbers drawn during start-up cannot shift
    // those the first scene gets.
    Seed(seed);
    Script("node 1");
    // Settling alone could leave another scene open, so the name is checked too.
    return Settle(kQuickFrameMs) && !m_scenes.empty() && g_pCurrentScene &&
           StrStrNoCase(g_pCurrentScene->m_sceneName.c_str(), m_scenes.front().Name().c_str());
}

// Waits first, so that the scene change is not queued behind a script still running.
bool PuzzleGame::Visit(const std::string& scene, uint32_t frameMs) {
    if (!Settle(frameMs)) return false;
    Script("scene change " + scene);
    // The backslash and extension bound the name, so "chain" does not match "oldchain.mor".
    return Settle(frameMs) && g_pCurrentScene &&
           StrStrNoCase(g_pCurrentScene->m_sceneName.c_str(), ("\\" + scene + ".mor").c_str());
}

void PuzzleGame::Seed(uint32_t seed) { GameSeedRandom(seed); }

CPuzzle* PuzzleGame::Controller() const {
    return g_pCurrentScene ? g_pCurrentScene->m_controller.get() : nullptr;
}

CGameObject* PuzzleGame::Object(const std::string& name) const {
    return g_pCurrentScene ? g_pCurrentScene->FindObject(name.c_str(), 0, 0) : nullptr;
}

void PuzzleGame::Watch() {
    m_scripts.Watch();
    m_sounds.Watch();
}

void PuzzleGame::Frame(uint32_t ms) {
    m_game.Frame(ms);
    Watch();
}

void PuzzleGame::Frames(int count, uint32_t ms) {
    for (int i = 0; i < count; ++i) Frame(ms);
}

void PuzzleGame::Seconds(float seconds, uint32_t frameMs) {
    // A frame of 0 ms would never advance the count, and the loop below would not end.
    if (frameMs == 0) return;
    // Whole frames only, so the time may overshoot: 0.05 s in 16 ms frames runs four of them, 64
    // ms.
    for (uint32_t passed = 0; float(passed) < seconds * 1000.0f; passed += frameMs) Frame(frameMs);
}

// The scene, event loop and interface may each be absent, which counts as not settled. A scene
// still fading in does too.
bool PuzzleGame::Settled() const {
    return g_pCurrentScene && !g_pCurrentScene->m_fadingIn && g_pEventLoop &&
           !g_pEventLoop->IsBusy() && g_pInterface && g_pInterface->IsInputAllowed();
}

bool PuzzleGame::Settle(uint32_t frameMs, int maxFrames) {
    // Tested before each frame, so a settled game spends no time here; the check after the loop
    // covers the last frame. The defaults allow 1200 * 16 ms = 19.2 s of game time.
    for (int i = 0; i < maxFrames; ++i) {
        if (Settled()) return true;
        Frame(frameMs);
    }
    return Settled();
}

void PuzzleGame::Move(float x, float y) {
    m_game.MoveMouse(x, y);
    Watch();
}

void PuzzleGame::Click(float x, float y) {
    m_game.MoveMouse(x, y);
    m_game.Send(platform::WM_LBUTTONDOWN);
    // Read between the two halves as well, so a command queued by the press is seen even if the
    // release clears it.
    Watch();
    m_game.Send(platform::WM_LBUTTONUP);
    Watch();
}

// Leaves the button down until Release is called; moves in between are a drag.
void PuzzleGame::Press(float x, float y) {
    m_game.MoveMouse(x, y);
    m_game.Send(platform::WM_LBUTTONDOWN);
    Watch();
}

void PuzzleGame::Release(float x, float y) {
    m_game.MoveMouse(x, y);
    m_game.Send(platform::WM_LBUTTONUP);
    Watch();
}

void PuzzleGame::RightClick(float x, float y) {
    m_game.MoveMouse(x, y);
    m_game.Send(platform::WM_RBUTTONDOWN);
    m_game.Send(platform::WM_RBUTTONUP);
    Watch();
}

void PuzzleGame::Char(char character) {
    // Through unsigned char, or a character above 127 could be sign-extended: 0xE9 must arrive as
    // 233, not as a huge value.
    m_game.Send(platform::WM_CHAR, platform::WPARAM(static_cast<unsigned char>(character)));
    Watch();
}

void PuzzleGame::Key(platform::WPARAM key, bool repeat) {
    m_game.Send(platform::WM_KEYDOWN, key, repeat ? platform::KEY_REPEAT_BIT : 0);
    Watch();
    // A repeat stands for a key still held, so no key-up follows it.
    if (repeat) return;
    m_game.Send(platform::WM_KEYUP, key, 0);
    Watch();
}

void PuzzleGame::Action(const std::string& word, const std::string& argument) {
    // The result is not checked: the action is queued even when the wait runs out of frames.
    Settle();
    Script(argument.empty() ? "action " + word : "action " + word + " " + argument);
}

void PuzzleGame::Script(const std::string& script) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script.c_str(), nullptr);
    // Read before the frame runs, since a short command may leave the queue within it.
    Watch();
    // No time passes: what runs, runs at the moment the script starts.
    Frame(0);
}

uint32_t PuzzleGame::Pixel(int x, int y) const {
    std::vector<uint32_t> pixels;
    // The rectangle's right and bottom edges are exclusive, so this reads one pixel.
    if (!g_pd3dDevice || !g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels) ||
        pixels.empty())
        return 0xFFFFFFFFu;
    // With the alpha byte dropped, no real colour can equal the 0xFFFFFFFF returned on failure.
    return pixels[0] & 0xFFFFFFu;
}

int16_t PuzzleGame::Tag(const std::string& name) const { return GetNodeTag(name.c_str()); }

}  // namespace puzzle_kit
