// Scene files: the input is "scenes\fuzz\fuzz_scene.mor", read chunk by chunk with its objects,
// then asked for what the game asks a loaded scene (objects by name and place, hints, skips).

#include <cstring>
#include <string>

#include "engine/game/game_state.h"
#include "engine/objects/object_factory.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"
#include "tools/content/scene_writer.h"

namespace {

const std::string kScene = content::ScenePath("fuzz_scene");

// Both objects are made on the first call, the state before the loop, and kept until exit. Later
// inputs share them, so what one input changes there can still be seen by the next.
void MakeScriptWorld() {
    static CGameState state;
    static CEventLoop loop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteArchive("scenes", {{kScene, fuzz::AsText(data, size)}})) return 0;
    MakeScriptWorld();
    // Made afresh for each input, after the archive is written. Declared before the scene, so it
    // is destroyed after it.
    CFileCache cache;
    CScene scene;
    // Load must succeed even on damaged bytes; the damage is told by the read status instead.
    FUZZ_CHECK(scene.Load(kScene.c_str()));
    const SceneReadStatus status = scene.GetReadStatus();
    FUZZ_CHECK(status == SCENE_READ_LOADED || status == SCENE_READ_DAMAGED);
    FUZZ_CHECK(scene.m_objects && scene.m_objects->Count() <= CObjectFactory::kMaxObjects);
    FUZZ_CHECK(scene.m_sceneName.size() < 256 && scene.m_controllerLine.size() < 32 &&
               scene.m_previousScene.size() < 32);

    scene.RefreshObjects();
    char script[kSceneScriptSize];
    scene.GetHint(script);
    // The buffer starts uninitialised, so GetHint has to write a terminator even when no hint
    // applies.
    FUZZ_CHECK(std::strlen(script) < sizeof script);
    scene.GetSkip(script);
    // Too small for a hint such as "hint lamp", which needs ten bytes with its terminator.
    char small[4];
    scene.GetHint(small, sizeof small);
    // The results of these lookups are not checked: finding nothing is a valid answer, and the
    // calls only have to return cleanly.
    scene.FindObject("_back", 0, 0);
    scene.FindObject("", 3, CLASS_SPRITE);
    scene.FindObjectByType(CLASS_SPRITE, 1);
    scene.FindObjectByLabel("lamp", 0);
    scene.GetObjectAt(512, 384, 0, 0, 0);
    scene.GetObjectAt(-1, 9999, 2, 0, 1);
    scene.GetItemAt(100, 100);
    scene.IsMusicSelected("sounds\\music.ogg");
    scene.Update(0.016f);
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    using namespace content;
    ObjectRecord back;
    back.name = "scenes\\fuzz\\fuzz_back.png";
    back.z = -5000.0f;
    // This one record is written below as seven objects of different classes, so lookups by name
    // meet duplicates.
    ObjectRecord lamp;
    lamp.name = "scenes\\fuzz\\lamp.png";
    lamp.x = 300.0f, lamp.y = 200.0f;
    lamp.left = 280, lamp.top = 180, lamp.right = 340, lamp.bottom = 260;
    lamp.event = "tag lamp_lit";
    lamp.visibleCondition = "!tag lamp_gone";
    // A triangle inside the rectangle above.
    lamp.polygon = {{280, 180}, {340, 180}, {310, 260}};
    SceneWriter full;
    full.SceneName("scenes\\fuzz\\fuzz_scene.mor")
        .Controller("puzzle_clock 3")
        .PreviousScene("fuzz_before")
        .ShowInterface(1)
        .DimBackground(0)
        .Scrolling(1)
        .Music({{"", "sounds\\music.ogg"}, {"tag night", "sounds\\night.ogg"}})
        .Events({{"", "tag seen"}})
        .Hints({{"!tag lamp_lit", "hint lamp"}})
        .Skips({{"", "tag skipped"}})
        .Sprite(back, SpriteBlock{})
        .Sprite(lamp, SpriteBlock{5, 1, 200.0f, 0.0f, 0.0f, 0.0f})
        .Anim(lamp, SpriteBlock{}, AnimBlock{})
        .Video(lamp, SpriteBlock{}, VideoBlock{})
        .HotSpot(lamp, SpriteBlock{}, HotSpotBlock{3, "lamp", std::nullopt, "sounds\\click.ogg"})
        .Item(lamp, SpriteBlock{}, ItemBlock{})
        .Path(lamp, SpriteBlock{}, PathBlock{})
        .Particles(lamp, ParticleBlock{})
        .Done();
    seeds.Add("every_chunk_and_class", full.Bytes());
    // Two thirds of the bytes, so 900 would become 600. Where the cut falls moves when chunks are
    // added to or removed from the full scene.
    seeds.Add("cut_inside_an_object", full.Truncated(full.Bytes().size() * 2 / 3));
    seeds.Add("done_only", SceneWriter().Done().Bytes());
    SceneWriter damaged;
    // The zeros are given by count because a literal would end at the first. The unknown tag is
    // followed by a proper end, so the reader meets both.
    damaged.Raw("SCEN").ShowInterface(0).Raw(std::string(4, '\0')).Tag("ZZZZ").Done();
    seeds.Add("unknown_tags", damaged.Bytes());
}
