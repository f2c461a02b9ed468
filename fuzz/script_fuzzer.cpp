// The script engine on an open scene: the input's first line is a condition, the rest a script
// run with the scene's lamp as its object. The engine, scenes, interface, bar and sound service
// then run frames; the scene stack and the queue must stay bounded however the script loops.
//
// The content (a chapter, two scenes, sounds) is built once with the content library; its events
// include ones that refer to themselves and scenes that open themselves. The scene's music is
// missing: streams have a fuzzer of their own, and decoding one per input would be most of the
// time spent.

#include <cstring>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_conditions.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/app_loop.h"
#include "shell/file_cache.h"
#include "shell/sound_manager.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/ogg_tone.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 120;
constexpr float kFrameSeconds = 0.05f;
// Scenes fading out after a change are still in the list until they are removed, one a frame.
constexpr size_t kMostScenes = 4 * CSceneManager::kMaxOpenScenes;

void WriteContent() {
    using namespace content;
    ChapterTableWriter node;
    node.Section("events")
        .Event("again", "event again")
        .Event("open_room", "scene open fuzz_room")
        .Event("popup", "scene open fuzz_popup")
        .Event("lit", "tag lamp_lit 1, sound click, wait .1")
        .Event("gen_nothing", "tag lamp_lit 0")
        .Section("inventory")
        .Item("key", "a key")
        .Item("lamp", "a lamp")
        .Section("tags")
        .Tag("lamp_lit")
        .Tag("door")
        .Section("dialogue")
        .Line("gen_nothing", "0", "Ann", "Nothing here.")
        .Section("puzzles")
        .Puzzle("puzzle_fuzz", "fuzz", 3, "A puzzle")
        .Section("tutorial")
        .Tutorial("hint", 1, 100, 100, "Press the hint button.");
    fuzz::WriteArchive("text", {{NodeTablePath(1), node.Text()},
                                {GEN_TABLE_PATH, ""},
                                {BOOKS_TABLE_PATH, ""},
                                {"text\\interface.txt",
                                 "key\ttext\r\ntitle\tMoorfen Fuzz\r\nerror1\tError\r\n"}});

    ObjectRecord back;
    back.name = "scenes\\fuzz\\back.png";
    back.z = -5000.0f;
    ObjectRecord lamp;
    lamp.name = "scenes\\fuzz\\lamp.png";
    lamp.description = "lamp";
    lamp.x = 300.0f, lamp.y = 200.0f;
    lamp.left = 280, lamp.top = 180, lamp.right = 340, lamp.bottom = 260;
    lamp.event = "event lit";
    lamp.visibleCondition = "!tag lamp_gone";
    lamp.soundFile = "sounds\\click.ogg";
    ObjectRecord door = lamp;
    door.name = "door";
    door.description = "door";
    door.polygon = {{500, 100}, {600, 100}, {550, 300}};
    ObjectRecord key = lamp;
    key.name = "scenes\\fuzz\\key.png";
    key.description = "key";
    ObjectRecord wave = lamp;
    wave.name = "scenes\\fuzz\\wave01.png";
    wave.description = "wave";
    const std::string picture = EncodePng(SolidPicture(16, 16, 0xFF804020), true);

    SceneWriter room;
    room.SceneName(ScenePath("fuzz_room"))
        .ShowInterface(1)
        .Music({{"", "music\\theme.ogg"}, {"tag lamp_lit", "sounds\\click.ogg"}})
        .Events({{"tag door", "event popup"}, {"", "tag seen"}})
        .Hints({{"!tag lamp_lit", "hint lamp"}})
        .Skips({{"", "tag lamp_lit 1"}})
        .Sprite(back, SpriteBlock{})
        .Sprite(lamp, SpriteBlock{})
        .HotSpot(door, SpriteBlock{}, HotSpotBlock{3, "lamp", "sounds\\click.ogg", "sounds\\click.ogg"})
        .Item(key, SpriteBlock{}, ItemBlock{})
        .Anim(wave, SpriteBlock{}, AnimBlock{})
        .Done();
    // A pop-up whose events open it again and run the scene's events twice over.
    SceneWriter popup;
    popup.SceneName(ScenePath("fuzz_popup"))
        .ShowInterface(0)
        .Events({{"tag door 2", "scene open fuzz_popup"}, {"tag door 3", "event scene, event scene"},
                 {"", "wait .1"}})
        .Sprite(lamp, SpriteBlock{})
        .Done();
    fuzz::WriteArchive("scenes", {{ScenePath("fuzz_room"), room.Bytes()},
                                  {ScenePath("fuzz_popup"), popup.Bytes()},
                                  {back.name, picture},
                                  {lamp.name, picture},
                                  {key.name, picture},
                                  {wave.name, picture}});
    const std::string tone = MakeOggTone(kRate / 10, 2, kRate, 440.0, 0.5f);
    fuzz::WriteArchive("sounds", {{"sounds\\click.ogg", tone}, {"sounds\\hint.ogg", tone}});
}

// The components a running game has, made once; the scene manager is made fresh per input.
void MakeWorld() {
    static bool made = false;
    if (made) return;
    made = true;
    WriteContent();
    new CFileCache();
    new CGameState();
    g_pGameState->ReadOptions();
    new CInGameBar();
    new CInterface();
    new CEventLoop();
    new CSoundManager();
    if (!g_pSoundManager->InitLoopback(kRate)) fuzz::Fail(__FILE__, __LINE__, "no loopback device");
}

void Mix() {
    static std::vector<float> samples(2 * kRate / 20);
    g_pSoundManager->RenderLoopback(samples.data(), int(samples.size() / 2));
}

size_t OpenScenes() {
    size_t open = 0;
    for (size_t i = 0; i < g_pSceneManager->GetSceneCount(); ++i) {
        CScene* scene = g_pSceneManager->GetScene(i);
        if (!scene->IsClosing() && !scene->IsClosed()) ++open;
    }
    return open;
}

void CheckBounds() {
    FUZZ_CHECK(OpenScenes() <= CSceneManager::kMaxOpenScenes);
    FUZZ_CHECK(g_pSceneManager->GetSceneCount() <= kMostScenes);
    FUZZ_CHECK(g_pEventLoop->GetQueueLength() <= CEventLoop::kMaxQueuedCommands);
    FUZZ_CHECK(!g_pCurrentScene || (!g_pCurrentScene->IsClosing() && !g_pCurrentScene->IsClosed()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MakeWorld();
    // A fresh start: the player's profile in chapter 1, no sounds, the room open and settled.
    g_pEventLoop->Clear();
    g_pEventLoop->SetThisObject(nullptr);
    delete g_pSceneManager;
    new CSceneManager();
    g_pSoundManager->PauseAll();
    for (int channel = 0; channel < 5; ++channel) g_pSoundManager->RemovePausedSounds(channel);
    g_pGameState->options.profile = 0;
    PlayerProfile& profile = g_pGameState->profiles[0];
    profile = PlayerProfile{};
    profile.name = "Ann";
    profile.node = 1;
    LoadNode(1);
    FUZZ_CHECK(g_pSceneManager->OpenScene("fuzz_room", ""));
    for (int i = 0; i < 8 && g_pEventLoop->IsBusy(); ++i) AppUpdate(kFrameSeconds);
    g_pEventLoop->Clear();

    const std::string input = fuzz::AsText(data, size);
    const size_t end = input.find('\n');
    const std::string condition = input.substr(0, end);
    const std::string script = end == std::string::npos ? "" : input.substr(end + 1);
    EvalCondition(condition.c_str());
    CGameObject* lamp = g_pCurrentScene ? g_pCurrentScene->FindObject("lamp", 0, 0) : nullptr;
    g_pEventLoop->RunScript(script.c_str(), lamp);
    CheckBounds();
    for (int frame = 0; frame < kFrames; ++frame) {
        AppUpdate(kFrameSeconds);
        Mix();
        CheckBounds();
    }
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    seeds.Add("plain", "\ntag door 1, sound click, wait .2, hide lamp, show lamp, update");
    seeds.Add("gated", "tag door|has key\n(tag door) tag lamp_lit 1, (!tag lamp_lit) hint lamp");
    seeds.Add("scenes", "1\nscene open fuzz_popup, scene close, scene change fuzz_room, event scene");
    seeds.Add("self_open", "\ntag door 2, scene open fuzz_popup");
    seeds.Add("double_events", "\ntag door 3, scene open fuzz_popup");
    seeds.Add("events", "event again\nevent again, event open_room, event popup, event lit");
    seeds.Add("objects", "\nfade lamp out, zoom lamp in, play wave, take key, use key, action x");
    seeds.Add("waits", "scene fuzz\nwaitfor sound, wait 0.3, clear, tutorial hint, conv gen_nothing");
    seeds.Add("engine", "\nmovie intro, node 1, reset, skip, updatemusic, gamma 3, pause, resume");
}
