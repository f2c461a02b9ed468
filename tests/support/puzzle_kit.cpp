/*
 * A small playable game is put together from described scenes, pieces, sounds and chapter rows,
 * then started on a GameHarness and played by mouse, keys and script commands. The building calls
 * only collect data; Start writes it all into archives, so they must come before it. From then on
 * the playing methods end in Watch, where two spies compare the script queue and the sound list
 * with their last reading and log what is new. Settle links the steps of a test by running frames
 * until the scene accepts input again.
 */
#include "tests/support/puzzle_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/game/chapter_tables.h"
#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "platform/window.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/ogg_tone.h"
#include "tools/content/scene_writer.h"

namespace puzzle_kit {

namespace {

// Used both for counting samples and for encoding them, so a tone lasts the seconds asked for.
constexpr int kToneRate = 22050;
// The ten bytes not listed are zero and fill up the 16 that WriteOptions writes.
constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 1, 5, 1};
constexpr uint32_t kBannerColour = 0xFFC09030u;

// The form ScriptSpy::Count is asked for: the word and its non-empty arguments, one space between
// them.
std::string CommandText(const ScriptCommand& c) {
    std::string text = c.word.c_str();
    for (const char* arg : {c.arg1.c_str(), c.arg2.c_str(), c.arg3.c_str(), c.arg4.c_str()})
        if (arg[0]) text += std::string(" ") + arg;
    return text;
}

}  // namespace

Piece::Piece(Kind kind, std::string imagePath) : m_kind(kind) {
    m_record.name = std::move(imagePath);
    // Hot spots stand in the foreground, as the scene files put them.
    if (kind == HOT_SPOT) m_record.z = 5000.0f;
}

// Depth is set too, so this replaces the 5000 that a hot spot starts with.
Piece& Piece::At(float x, float y, float depth) {
    m_record.x = x;
    m_record.y = y;
    m_record.z = depth;
    return *this;
}

// Picture and Pixels fill the same member, so the later call wins. A piece with neither adds no
// image file.
Piece& Piece::Picture(int width, int height, uint32_t argb) {
    m_picture = content::SolidPicture(width, height, argb);
    return *this;
}

Piece& Piece::Pixels(content::Picture picture) {
    m_picture = std::move(picture);
    return *this;
}

Piece& Piece::Hit(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_record.left = left;
    m_record.top = top;
    m_record.right = right;
    m_record.bottom = bottom;
    return *this;
}

Piece& Piece::Polygon(std::vector<content::RecordPoint> points) {
    m_record.polygon = std::move(points);
    return *this;
}

Piece& Piece::Script(std::string script) {
    m_record.event = std::move(script);
    return *this;
}

Piece& Piece::Label(std::string label) {
    m_record.description = std::move(label);
    return *this;
}

Piece& Piece::Visible(std::string condition) {
    m_record.visibleCondition = std::move(condition);
    return *this;
}

Piece& Piece::Roll(float radians) {
    m_record.roll = radians;
    return *this;
}

// Kept outside the record because it belongs to the hot spot's own block; FileBytes does not write
// it for a sprite.
Piece& Piece::ClickSound(std::string file) {
    m_clickSound = std::move(file);
    return *this;
}

PuzzleScene::PuzzleScene(std::string name, std::string controllerLine)
    : m_name(std::move(name)), m_controllerLine(std::move(controllerLine)) {}

PuzzleScene& PuzzleScene::ShowInterface(bool show) {
    m_showInterface = show;
    return *this;
}

// The piece returned is the one the scene keeps, so calls chained on it change what FileBytes
// writes.
Piece& PuzzleScene::Sprite(const std::string& imagePath) {
    return m_pieces.emplace_back(Piece::SPRITE, imagePath);
}

Piece& PuzzleScene::HotSpot(const std::string& name) {
    return m_pieces.emplace_back(Piece::HOT_SPOT, name);
}

std::string PuzzleScene::FileBytes() const {
    content::SceneWriter writer;
    writer.SceneName(content::ScenePath(m_name)).ShowInterface(m_showInterface ? 1 : 0);
    if (!m_controllerLine.empty()) writer.Controller(m_controllerLine);
    // Pieces are written in the order they were added.
    for (const Piece& piece : m_pieces) {
        if (piece.kind() == Piece::SPRITE) {
            writer.Sprite(piece.record());
        } else {
            content::HotSpotBlock block;
            block.clickSound = piece.clickSound();
            writer.HotSpot(piece.record(), {}, block);
        }
    }
    return writer.Done().Bytes();
}

// A picture is stored under its piece's name, which is also the path the scene's record gives, so
// the two cannot drift apart.
std::vector<std::pair<std::string, std::string>> PuzzleScene::PictureFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const Piece& piece : m_pieces)
        if (piece.picture())
            files.emplace_back(piece.record().name, content::EncodePng(*piece.picture(), true));
    return files;
}

PuzzleChapter& PuzzleChapter::Tag(std::string name) {
    m_tags.push_back(std::move(name));
    return *this;
}

PuzzleChapter& PuzzleChapter::Event(std::string name, std::string script) {
    m_events.emplace_back(std::move(name), std::move(script));
    return *this;
}

PuzzleChapter& PuzzleChapter::Captions(std::string key, std::string first, std::string second) {
    m_captions.push_back({std::move(key), std::move(first), std::move(second)});
    return *this;
}

PuzzleChapter& PuzzleChapter::Line(std::string conversation, std::string text) {
    m_lines.emplace_back(std::move(conversation), std::move(text));
    return *this;
}

std::string PuzzleChapter::Text(const std::string& startScene) const {
    content::ChapterTableWriter table;
    // The start event carries the game into its first scene: "gate" gives the script "scene change
    // gate". Start depends on this when it runs "node 1".
    table.Section("events").Event("start", "scene change " + startScene);
    for (const auto& [name, script] : m_events) table.Event(name, script);
    table.Section("tags");
    for (const std::string& tag : m_tags) table.Tag(tag);
    table.Section("dialogue");
    for (const auto& [conversation, text] : m_lines) table.Line(conversation, "01", "warden", text);
    table.Section("puzzles");
    for (const auto& row : m_captions) table.Puzzle(row[0], "", 0, row[1], row[2]);
    return table.Text();
}

// Entries pair address and text, so two equal commands waiting together stay apart. The address is
// only compared, never followed, since a command from the last reading may be gone. Without an
// event loop the reading is empty.
void ScriptSpy::Watch() {
    std::vector<std::pair<const ScriptCommand*, std::string>> now;
    if (g_pEventLoop)
        for (size_t i = 0; i < g_pEventLoop->GetQueueLength(); ++i) {
            const ScriptCommand* command = g_pEventLoop->GetQueuedCommand(i);
            now.emplace_back(command, CommandText(*command));
        }
    // The queue is first in, first out: the longest end of the last reading that begins the
    // queue now is what is left of it, and everything behind that is new. A cleared queue
    // leaves nothing of it.
    size_t kept = 0;
    // If A B C was read last and the queue is now B C D, the full three do not match, but the end
    // B C does. Two are kept and only D is logged.
    for (size_t from = 0; from < m_queue.size(); ++from) {
        const size_t rest = m_queue.size() - from;
        // The size test comes first because std::equal would otherwise read past the end of the
        // new list.
        if (rest <= now.size() &&
            std::equal(m_queue.begin() + long(from), m_queue.end(), now.begin())) {
            kept = rest;
            break;
        }
    }
    for (size_t i = kept; i < now.size(); ++i) m_seen.push_back(now[i].second);
    m_queue = std::move(now);
}

// Counts exact, case-sensitive matches over everything logged so far.
int ScriptSpy::Count(const std::string& command) const {
    return int(std::count(m_seen.begin(), m_seen.end(), command));
}

// A sound is logged once, however many readings it lasts. The name is part of the key, so a
// different file at a reused address still counts as new. With no sound manager the list of live
// sounds empties.
void SoundSpy::Watch() {
    std::set<std::pair<const CSound*, std::string>> now;
    for (int i = 0; g_pSoundManager && i < g_pSoundManager->GetSoundCount(); ++i) {
        const CSound* sound = g_pSoundManager->GetSound(i);
        if (!sound) continue;
        std::pair<const CSound*, std::string> key(sound, sound->GetName());
        // The list is in creation order: a sound it did not hold at the last reading is new.
        if (!m_live.count(key)) m_heard.push_back(key.second);
        now.insert(std::move(key));
    }
    m_live = std::move(now);
}

// Letter case is ignored here, unlike in ScriptSpy::Count.
int SoundSpy::Count(const std::string& file) const {
    int count = 0;
    for (const std::string& heard : m_heard)
        if (CompareNoCase(heard.c_str(), file.c_str()) == 0) ++count;
    return count;
}

void SoundSpy::Quiet() {
    if (!g_pSoundManager) return;
    // Logs sounds that started since the last reading before they are stopped.
    Watch();
    // Stopping a sound can shift the list, so the scan starts again from the front after each one.
    // The loop ends when a full pass finds no sound on the effects channel.
    for (bool stopped = true; stopped;) {
        stopped = false;
        for (int i = 0; i < g_pSoundManager->GetSoundCount(); ++i) {
            const CSound* sound = g_pSoundManager->GetSound(i);
            if (!sound || sound->GetChannel() != SOUND_EFFECTS) continue;
            // The name is copied first, because it may go away with the sound being stopped.
            g_pSoundManager->StopSound(std::string(sound->GetName()).c_str());
            stopped = true;
            break;
        }
    }
    // With nothing remembered, the same file played again counts as new even at the same address.
    // Sounds on other channels that are still listed are logged again at the next reading.
    m_live.clear();
}

PuzzleGame::PuzzleGame() = default;

// Stops the game while the spies and the content still exist; the harness's own destructor then
// has nothing left to stop.
PuzzleGame::~PuzzleGame() { m_game.Stop(); }

// The first scene added is the one the game starts in.
PuzzleScene& PuzzleGame::AddScene(std::string name, std::string controllerLine) {
    return m_scenes.emplace_back(std::move(name), std::move(controllerLine));
}

void PuzzleGame::AddSound(const std::string& path, double seconds) {
    m_soundFiles.emplace_back(path, seconds);
}

void PuzzleGame::AddSounds(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) AddSound(path);
}

void PuzzleGame::WriteContent() {
    content::ArchiveBuilder scenes;
    for (const PuzzleScene& scene : m_scenes) {
        scenes.Add(content::ScenePath(scene.Name()), scene.FileBytes());
        for (auto& [path, png] : scene.PictureFiles()) scenes.Add(path, png);
    }
    m_game.WriteArchive("scenes", scenes);

    content::ArchiveBuilder sounds;
    for (const auto& [path, seconds] : m_soundFiles) {
        // Rounded to whole samples: 0.25 seconds at 22050 is 5512.5 and becomes 5513.
        const int frames = int(std::lround(seconds * kToneRate));
        sounds.Add(path, content::MakeOggTone(frames, 1, kToneRate, 440.0));
    }
    m_game.WriteArchive("sounds", sounds);

    content::ArchiveBuilder text;
    text.Add("text\\interface.txt",
             "key\ttext\tcorrection\r\ntitle\t" + std::string(kTitle) + "\r\npause1\tPaused\r\n"
             "pause2\tClick to continue\r\n");
    // With no scenes the start event names none, and Start returns false at its last check.
    text.Add(content::NodeTablePath(1),
             m_chapter.Text(m_scenes.empty() ? std::string() : m_scenes.front().Name()));
    m_game.WriteArchive("text", text);

    content::ArchiveBuilder interface;
    interface.Add(kBannerPicture,
                  content::EncodePng(content::SolidPicture(200, 60, kBannerColour), true));
    m_game.WriteArchive("interface", interface);

    // The save folder is named after the title, so this must be the same title as in the interface
    // text above.
    m_game.WriteOptions(kTitle, kWindowOptions);
}

bool PuzzleGame::Start(uint32_t seed) {
    WriteContent();
    if (!m_game.Start()) return false;
    // The start-up's splash is no scene of these games: its script ends with the screen.
    if (m_game.FramesUntilIdle(600, kQuickFrameMs) < 0) return false;
    // Seeded after the splash and before the first scene, so random draws made during start-up do
    // not change what the scene gets.
    Seed(seed);
    Script("node 1");
    return Settle(kQuickFrameMs) && !m_scenes.empty() && g_pCurrentScene &&
           StrStrNoCase(g_pCurrentScene->m_sceneName.c_str(), m_scenes.front().Name().c_str());
}

bool PuzzleGame::Visit(const std::string& scene, uint32_t frameMs) {
    // Lets earlier scripts and fades finish, so the scene change does not queue behind them.
    if (!Settle(frameMs)) return false;
    Script("scene change " + scene);
    // The backslash and extension make the whole file name match: "gate" is not taken for
    // "oldgate".
    return Settle(frameMs) && g_pCurrentScene &&
           StrStrNoCase(g_pCurrentScene->m_sceneName.c_str(), ("\\" + scene + ".mor").c_str());
}

void PuzzleGame::Seed(uint32_t seed) { GameSeedRandom(seed); }

// The scene owns the controller, so the pointer is good only until the scene changes.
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

// Reading after every frame matters: a command or sound that comes and goes between two readings
// is not logged.
void PuzzleGame::Frame(uint32_t ms) {
    m_game.Frame(ms);
    Watch();
}

void PuzzleGame::Frames(int count, uint32_t ms) {
    for (int i = 0; i < count; ++i) Frame(ms);
}

void PuzzleGame::Seconds(float seconds, uint32_t frameMs) {
    // A step of zero would never reach the end of the loop.
    if (frameMs == 0) return;
    // Rounds up to whole frames: 0.1 seconds in steps of 16 ms runs 7 frames, 112 ms in all.
    for (uint32_t passed = 0; float(passed) < seconds * 1000.0f; passed += frameMs) Frame(frameMs);
}

// An idle script engine is not enough: the scene must have finished fading in and the interface
// must allow input, or a click could be lost.
bool PuzzleGame::Settled() const {
    return g_pCurrentScene && !g_pCurrentScene->m_fadingIn && g_pEventLoop &&
           !g_pEventLoop->IsBusy() && g_pInterface && g_pInterface->IsInputAllowed();
}

bool PuzzleGame::Settle(uint32_t frameMs, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a settled game loses no time; the test after the loop
        // covers the last frame.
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
    // Read between press and release, so what the press queues is logged before the release can
    // change the queue. No frame runs in a click.
    Watch();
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
    // Going through unsigned char stops sign extension: the byte 0xE9 arrives as 233 and not as a
    // huge value.
    m_game.Send(platform::WM_CHAR, platform::WPARAM(static_cast<unsigned char>(character)));
    Watch();
}

void PuzzleGame::Action(const std::string& word, const std::string& argument) {
    // Script does not wait by itself, so the game is settled first. Action("press", "3") then runs
    // "action press 3".
    Settle();
    Script(argument.empty() ? "action " + word : "action " + word + " " + argument);
}

void PuzzleGame::Script(const std::string& script) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script.c_str(), nullptr);
    // Read before the frame, because a command that finishes within it would be gone from the
    // queue afterwards.
    Watch();
    // No time passes: what runs, runs at the moment the script starts.
    Frame(0);
}

int16_t PuzzleGame::Tag(const std::string& name) const { return GetNodeTag(name.c_str()); }

}  // namespace puzzle_kit
