// Hidden-object lists: the input's first 32 bytes are the profile's saved list and found masks,
// the rest is the scene file "scenes\fuzz\fuzz_hog.mor". The game restores or deals the list,
// draws it, takes a click, a hint and "finish"; whatever the bytes, every entry must name one of
// the scene's items once, at a place of the grid.

#include <cstring>
#include <set>
#include <string>

#include "controllers/puzzles/puzzle_hog.h"
#include "engine/game/game_state.h"
#include "engine/objects/obj_item.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"
#include "tools/content/scene_writer.h"

namespace {

// Splits the input into saved list data and a scene file, loads the scene and runs a hidden-object
// puzzle on it from start to finish. The saved records go into the current profile before the
// puzzle is initialised, since that is where it finds a list to restore. The game state and event
// loop outlive a run, so both are reset before the scene is loaded.
const std::string kScene = content::ScenePath("fuzz_hog");
constexpr size_t kRecords = 2 * kHogRecordSize;

void MakeScriptWorld() {
    // Statics are built on the first call and kept until the process ends, so later inputs meet
    // the same two objects.
    static CGameState state;
    static CEventLoop loop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both records must be there in full before they are copied. An input of exactly kRecords
    // bytes passes and gives an empty scene file.
    if (size < kRecords) return 0;
    if (!fuzz::WriteArchive("scenes", {{kScene, fuzz::AsText(data + kRecords, size - kRecords)}}))
        return 0;
    MakeScriptWorld();
    g_pEventLoop->Clear();
    PlayerProfile& profile = g_pGameState->CurrentProfile();
    profile = PlayerProfile{};  // no name: nothing is written
    std::memcpy(profile.hogList[0], data, kHogRecordSize);
    std::memcpy(profile.hogFound[0], data + kHogRecordSize, kHogRecordSize);

    CFileCache cache;
    CScene scene;
    scene.Load(kScene.c_str());
    g_pCurrentScene = &scene;
    {
        // The inner scope destroys the puzzle while its scene still exists and is still the
        // current one.
        CPuzzleHog hog;
        hog.Init("fuzz_level", &scene);
        std::set<const CGameObject*> seen;
        for (const auto& entry : hog.Entries()) {
            FUZZ_CHECK(entry->item && entry->item->m_classId == CLASS_ITEM);
            // insert gives false for a pointer already in the set, so one item in two entries
            // fails. Two different items with the same label pass.
            FUZZ_CHECK(seen.insert(entry->item).second);
            FUZZ_CHECK(entry->place >= 0 && entry->place < kHogPlaces);
            FUZZ_CHECK(entry->mask != 0);
        }
        hog.DrawOverlay();
        hog.OnLButtonDown(120, 120);
        hog.Update(0.5f);
        // No target is a valid answer here; a target that is given must be on the list.
        if (CGameObject* target = hog.GetHintTarget()) FUZZ_CHECK(hog.IsInList(target));
        // "finish" must complete the puzzle whatever the click and the saved masks left unfound,
        // and then no hint may remain.
        hog.OnAction("finish", "");
        FUZZ_CHECK(hog.IsComplete());
        FUZZ_CHECK(hog.GetHintTarget() == nullptr);
    }
    g_pCurrentScene = nullptr;
    g_pEventLoop->Clear();
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    using namespace content;
    SceneWriter scene;
    scene.SceneName(kScene).Controller("puzzle_hog fuzz_level").ShowInterface(1);
    const char* labels[] = {"Coin", "Lamp", "Coin", "Cup", "Key", "Coin", "Star"};
    // Items 0, 2 and 5 are coins and form the set; item 1, the lamp, is the only required one.
    for (int i = 0; i < 7; ++i) {
        ObjectRecord record;
        record.name = "scenes\\fuzz\\item" + std::to_string(i) + ".png";
        record.x = float(100 * i);
        record.y = 100.0f;
        record.description = labels[i];
        ItemBlock block;
        block.partOfSet = std::string(labels[i]) == "Coin" ? 1 : 0;
        block.required = i == 1 ? 1 : 0;
        scene.Item(record, SpriteBlock{}, block);
    }
    ObjectRecord spot;
    spot.name = "scenes\\fuzz\\coin_spot";
    spot.description = "coin";
    spot.left = 10, spot.top = 10, spot.right = 50, spot.bottom = 50;
    scene.HotSpot(spot, std::nullopt, std::nullopt);
    const std::string file = scene.Done().Bytes();

    // Pads each half to its full record, so the scene always starts at byte kRecords. A list of
    // five values is filled up with kHogNoPlace, a short found mask with zeros.
    auto records = [](std::string list, std::string found) {
        list.resize(kHogRecordSize, char(kHogNoPlace));
        found.resize(kHogRecordSize, '\0');
        return list + found;
    };
    seeds.Add("no_saved_list", std::string(kRecords, '\0') + file);
    seeds.Add("saved_with_finds", records({0, 1, 3, 4, 6}, {0x05, 1, 0, 1, 0}) + file);
    // The scene's items are numbered 0 to 6, so 9 names none of them.
    seeds.Add("index_past_the_items", records({9, 1, 3, 4, 6}, {}) + file);
    seeds.Add("coins_twice", records({0, 2, 1, 3, 4}, {}) + file);
    // The first mask, 0x07, has three bits set, as many as there are coins; the saved_with_finds
    // seed sets two of them.
    seeds.Add("all_found", records({0, 1, 3, 4, 6}, {0x07, 1, 1, 1, 1}) + file);
}
