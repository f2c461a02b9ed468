/*
 * Builds a small game out of generated pictures, tones, tables and scenes, starts it through the
 * harness, and lets tests play it and look at the result. SetUp writes the archives before the
 * game starts and then makes a fresh player; a test enters a scene with a seed, clicks, runs
 * frames and compares. Results can be read at three levels: the labels drawn on screen, the
 * profile in memory and the profile file. The helpers work on the engine's global objects, so
 * those that look at a scene need EnterScene first, and the pointers they return must not be kept
 * across a scene change or a restart.
 */
#pragma once
// The real game started headless on hidden-object scenes of our own: a twenty-item scene with a
// set of three coins, a required lamp, a plate lying over a cup, a spoon half behind a crate, a
// ring under a see-through veil, a bell with its own script and a hot spot named like the coins;
// smaller scenes for the deal's limits. The sound service mixes into a loopback device, so a
// sound played stays alive until a test mixes it. Frames are a sixtieth of a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_hog.h"
#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/objects/obj_item.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "tests/support/game_harness.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/ogg_tone.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace hog_test {

// Shared by the loopback device, the generated tones and Mix, which turns seconds into sample
// frames with it, so all of them have to agree.
inline constexpr int kRate = 48000;
// Whole milliseconds, so the 120 frames that tests allow for a collect animation are 1920 ms of
// game time.
inline constexpr uint32_t kFrameMs = 16;
inline constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};
inline constexpr const char* kTitle = "Moorfen Hog";
// Each record is 16 bytes: list record 1 starts at 116 + 16 = 132, and after four lists the found
// records begin at 116 + 64 = 180.
inline constexpr size_t kListOffset = 116;
inline constexpr size_t kFoundOffset = 180;
// Has to match the last column of the lvl_main puzzle row in WriteContent.
inline constexpr int kMainSaveIndex = 1;

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// The main scene's deals for two seeds (the deal tests pin them). Seed 31337 deals every item
// but the candle (2) and the key (12): places 0 shell, 1 bottle, 2 coins, 3 leaf, 4 lamp,
// 5 cup, 6 moon, 7 plate, 8 star, 9 skull, 10 horn, 11 spoon, 12 fish, 13 feather, 14 bell,
// 15 ring.
inline const Bytes kSeed1Deal = {7, 14, 0, 9, 4, 18, 2, 5, 1, 3, 15, 16, 13, 12, 19, 8};
// The position is the place and the value is the item's index. A set takes one place under one
// member's index: place 2 holds 1, the first coin, and the other coins, 6 and 11, appear nowhere.
inline const Bytes kSeed31337Deal = {18, 7, 1, 14, 3, 4, 15, 5, 13, 17, 19, 8, 16, 0, 10, 9};

// The strings are borrowed pointers, so their text has to live until AddItems has copied it into
// the scene.
struct ItemSpec {
    const char* label;
    int x, y;
    // Becomes the item's partOfSet; the three coins that carry it share one place in the list.
    int set = 0;
    int required = 0;
    // Higher lies on top: the plate at 10 covers the cup at 0, and the backdrop sits at -5000.
    float z = 0.0f;
    // A script run when the item is found; null leaves the record's event at its default.
    const char* event = nullptr;
    int size = 40;
};

// Scene order is the order of the saved indexes.
inline const std::vector<ItemSpec>& MainItems() {
    // Items stand 170 apart across and 140 down, so 40-pixel squares do not touch. The plate is
    // the exception: at 800,100 it covers the lower right quarter of the cup at 780,80.
    static const std::vector<ItemSpec> items = {
        {"Feather", 100, 80},       {"Coin", 270, 80, 1},      {"Candle", 440, 80},
        {"Lamp", 610, 80, 0, 1},    {"Cup", 780, 80},          {"Plate", 800, 100, 0, 0, 10.0f},
        {"Coin", 100, 220, 1},      {"Bottle", 270, 220},      {"Spoon", 440, 220},
        {"Ring", 610, 220},         {"Bell", 780, 220, 0, 0, 0.0f, "tag bell_rung 1"},
        {"Coin", 100, 360, 1},      {"Key", 270, 360},         {"Star", 440, 360},
        {"Leaf", 610, 360},         {"Moon", 780, 360},        {"Fish", 100, 500},
        {"Skull", 270, 500},        {"Shell", 440, 500},       {"Horn", 610, 500},
    };
    return items;
}

class HogTest : public testing::Test {
protected:
    void SetUp() override {
        // The archives must exist before Start, which brings up the game that loads them.
        WriteContent();
        game_.WriteOptions(kTitle, kWindowOptions);
        ASSERT_TRUE(game_.Start());
        // Gives the game's own opening scripts up to 100 frames to finish; NewPlayer clears
        // whatever is still queued after that.
        for (int i = 0; i < 100 && g_pEventLoop->IsBusy(); ++i) ASSERT_TRUE(Frame());
        NewPlayer();
    }

    void TearDown() override {
        // googletest runs TearDown even when SetUp failed, so the event loop may not exist here.
        if (g_pEventLoop) g_pEventLoop->Clear();
    }

    static void UseLoopbackSound() {
        delete g_pSoundManager;
        // The pointer from new is not kept: the next line relies on the constructor having
        // installed the object as g_pSoundManager, which is why the old service is deleted first.
        new CSoundManager();
        ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate));
    }

    // A named player in chapter 1 with nothing dealt, a silent loopback sound service.
    void NewPlayer() {
        // Queued scripts go first, so none of them runs against the profile replaced below.
        g_pEventLoop->Clear();
        UseLoopbackSound();
        g_pGameState->options.profile = 0;
        PlayerProfile& profile = g_pGameState->profiles[0];
        profile = PlayerProfile{};
        profile.name = "Ann";
        profile.node = 1;
        LoadNode(1);
        // The list grid is drawn only on this tab, so Grid would come back empty on another one.
        g_pInGameBar->ShowTab(BAR_TAB_ITEMS);
        // Puts a full-sized profile file on disk, which SavedList, SavedFound and
        // WriteRecordAndRead need before the game has saved anything itself.
        ASSERT_TRUE(g_pGameState->WriteSlot());
    }

    // The game shut down and started again, the profile read from its file as the main menu
    // reads it.
    void Restart() {
        // Unlike NewPlayer this writes no profile, so whatever ReadSlot brings back is what the
        // game had saved before it stopped. Start creates the engine's services again, so the
        // loopback sound has to be put in once more.
        game_.Stop();
        ASSERT_TRUE(game_.Start());
        for (int i = 0; i < 100 && g_pEventLoop->IsBusy(); ++i) ASSERT_TRUE(Frame());
        g_pEventLoop->Clear();
        UseLoopbackSound();
        g_pGameState->options.profile = 0;
        ASSERT_EQ(g_pGameState->ReadSlot(), CGameState::SLOT_LOADED);
        LoadNode(1);
    }

    bool Frame(uint32_t ms = kFrameMs) { return game_.Frame(ms); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Tests take a negative result to mean that scripts were still running at the limit; 400
    // frames are 6.4 seconds of game time.
    int FramesUntilIdle(int limit = 400) { return game_.FramesUntilIdle(limit, kFrameMs); }

    // The scene alone and faded in, its deal made right after the generator got the seed.
    void EnterScene(const char* name, uint32_t seed = 1) {
        // The seed is set directly before the scene change, since any random number drawn in
        // between would shift the deal away from the pinned lists.
        GameSeedRandom(seed);
        ASSERT_TRUE(g_pSceneManager->ChangeScene(name, ""));
        // Waits until the old scene is gone and the new one has finished fading in. Steps of 100
        // ms keep this short: 120 of them cover 12 seconds of game time.
        for (int i = 0; i < 120 && (g_pSceneManager->GetSceneCount() != 1 || !g_pCurrentScene ||
                                    g_pCurrentScene->m_fadingIn);
             ++i)
            Frame(100);
        ASSERT_NE(g_pCurrentScene, nullptr);
        // Ends the screen fade, then runs one frame so that the text list read by Grid belongs to
        // the settled scene.
        g_pInterface->StartFade(SCREEN_FADE_IDLE, nullptr, 1000.0f);
        Frame();
    }

public:
    // Null without a scene, and also in a scene with another controller or none, such as
    // hogt_hall.
    static CPuzzleHog* Hog() {
        return g_pCurrentScene ? dynamic_cast<CPuzzleHog*>(g_pCurrentScene->m_controller.get())
                               : nullptr;
    }
    // The index counts items alone, so the backdrop, crate, veil and hot spot do not shift it.
    // IndexOf relies on a null result past the last item to end its loop.
    static CObjItem* ItemAt(int index) {
        CGameObject* object = g_pCurrentScene->FindObjectByType(CLASS_ITEM, int16_t(index));
        return static_cast<CObjItem*>(object);
    }
    static int IndexOf(const CGameObject* item) {
        for (int i = 0; CObjItem* candidate = ItemAt(i); ++i)
            if (candidate == item) return i;
        return -1;
    }
    static std::string Label(const CGameObject* object) {
        return object->m_description ? object->m_description.get() : "";
    }
    // The entries of one place, in list order.
    static std::vector<const HogEntry*> EntriesAt(int place) {
        // A single item gives one entry; a set gives one for each member, as they all carry the
        // same place.
        std::vector<const HogEntry*> out;
        for (const auto& entry : Hog()->Entries())
            if (entry->place == place) out.push_back(entry.get());
        return out;
    }
    // Null for an item that was not dealt, which is how tests tell that something is off the list.
    static const HogEntry* EntryOf(const CGameObject* item) {
        for (const auto& entry : Hog()->Entries())
            if (entry->item == item) return entry.get();
        return nullptr;
    }

protected:
    void Click(int x, int y) {
        // The pointer has to be in place before the button goes down. No frame is run here, so
        // found flags can be checked at once but the grid only after a Frame.
        game_.MoveMouse(float(x), float(y));
        game_.Send(platform::WM_LBUTTONDOWN);
        game_.Send(platform::WM_LBUTTONUP);
    }
    // A point where a player sees the item on top, as the game's own pick finds it.
    static bool VisiblePoint(const CGameObject* item, int* x, int* y) {
        // Scans every second pixel from the item's top left corner, row by row, and stops at the
        // first one where the pick returns this item. A covered part is passed over; if no point
        // qualifies, x and y stay untouched.
        const int left = int(item->m_position.x), top = int(item->m_position.y);
        for (int dy = 0; dy < item->m_imageHeight; dy += 2)
            for (int dx = 0; dx < item->m_imageWidth; dx += 2)
                if (g_pCurrentScene->GetItemAt(int16_t(left + dx), int16_t(top + dy)) == item) {
                    *x = left + dx;
                    *y = top + dy;
                    return true;
                }
        return false;
    }
    void ClickItem(const CGameObject* item) {
        int x = 0, y = 0;
        ASSERT_TRUE(VisiblePoint(item, &x, &y)) << Label(item) << " cannot be seen";
        Click(x, y);
    }

    // Live sounds of that name (a sound played again while it plays is a second one).
    static int Sounds(const char* name) {
        int count = 0;
        for (int i = 0; i < g_pSoundManager->GetSoundCount(); ++i)
            if (std::string(g_pSoundManager->GetSound(i)->GetName()) == name) ++count;
        return count;
    }
    void Mix(double seconds) {
        // Two floats per sample frame for stereo: Mix(0.5) renders 24000 frames into 48000 floats.
        // This moves sound time only; game time moves with Frame.
        std::vector<float> samples(2 * size_t(seconds * kRate));
        g_pSoundManager->RenderLoopback(samples.data(), int(samples.size() / 2));
    }

    using Rect = std::array<int32_t, 4>;
    struct GridText {
        std::string text;
        Rect rect;
        int alpha;
        // Compares text, rectangle and alpha together, so a label that is half faded or in the
        // wrong cell counts as different.
        bool operator==(const GridText&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const GridText& t) {
            return out << '"' << t.text << "\" at " << t.rect[0] << "," << t.rect[1] << " alpha "
                       << t.alpha;
        }
    };
    // The grid's labels of the frame just drawn, column by column.
    static std::vector<GridText> Grid() {
        std::vector<GridText> out;
        // 681 is the top of the grid's first row, as in Cell, so text higher on the screen is left
        // out.
        for (const auto& entry : g_pCurrentScene->m_textList.Entries())
            if (entry->font == 2 && entry->rect.top >= 681) {
                const platform::RECT& r = entry->rect;
                out.push_back({entry->text, {r.left, r.top, r.right, r.bottom}, entry->alpha});
            }
        // Arrays compare element by element, left before top, which gives the order of places. An
        // index into the result equals the place only while no earlier label is gone.
        std::stable_sort(out.begin(), out.end(),
                         [](const GridText& a, const GridText& b) { return a.rect < b.rect; });
        return out;
    }
    static std::vector<std::string> GridLabels() {
        std::vector<std::string> out;
        for (const GridText& text : Grid()) out.push_back(text.text);
        return out;
    }
    static Rect Cell(int place) {
        // Four rows to a column: place 6 is column 1, row 2, so left is 165 + 172 = 337 and top is
        // 681 + 38 = 719.
        const int32_t left = 165 + 172 * (place / 4), top = 681 + 19 * (place % 4);
        return {left, top, left + 172, top + 19};
    }

    // The profile file's bytes; empty when there is none.
    std::string SlotFile() const {
        std::string bytes;
        platform::ReadWholeFile(g_pGameState->SlotPath(0), &bytes);
        return bytes;
    }
    Bytes SavedList(int index) const { return Record(kListOffset, index); }
    Bytes SavedFound(int index) const { return Record(kFoundOffset, index); }
    Bytes Record(size_t offset, int index) const {
        // Reads the file afresh on each call. A missing file or one of another size gives an empty
        // result, which no 16-byte expectation equals.
        std::string bytes = SlotFile();
        if (bytes.size() != kProfileFileSize) return {};
        return Bytes(bytes.begin() + long(offset + 16 * index),
                     bytes.begin() + long(offset + 16 * index + 16));
    }
    // The profile file with one record replaced, read back as the main menu reads it.
    void WriteRecordAndRead(size_t offset, int index, const Bytes& record) {
        // The record should be 16 bytes, since a longer one would run into its neighbour. Reading
        // the slot back brings the change into memory, where the next scene looks for it.
        std::string bytes = SlotFile();
        ASSERT_EQ(bytes.size(), kProfileFileSize);
        std::copy(record.begin(), record.end(), bytes.begin() + long(offset + 16 * index));
        ASSERT_TRUE(content::WriteBinaryFile(g_pGameState->SlotPath(0), bytes));
        ASSERT_EQ(g_pGameState->ReadSlot(), CGameState::SLOT_LOADED);
    }
    static Bytes MemoryList(int index) {
        // Comparing this with SavedList or SavedFound shows whether a change has reached the file
        // yet.
        Bytes out(16);
        g_pGameState->GetHogList(int16_t(index), out.data());
        return out;
    }
    static Bytes MemoryFound(int index) {
        Bytes out(16);
        g_pGameState->GetHogFound(int16_t(index), out.data());
        return out;
    }

    testing_support::GameHarness game_;

private:
    static content::ObjectRecord Record(const std::string& picture, float x, float y, float z) {
        content::ObjectRecord record;
        record.name = picture;
        record.x = x;
        record.y = y;
        record.z = z;
        return record;
    }

    void AddItems(content::SceneWriter* scene, content::ArchiveBuilder* files,
                  const std::string& folder, const std::vector<ItemSpec>& items) {
        // Items are written in the order of the specs, so spec i becomes the item with saved index
        // i.
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemSpec& spec = items[i];
            const std::string picture =
                "scenes\\" + folder + "\\item" + std::to_string(i) + ".png";
            content::ObjectRecord record = Record(picture, float(spec.x), float(spec.y), spec.z);
            record.description = spec.label;
            if (spec.event) record.event = spec.event;
            content::ItemBlock block;
            block.partOfSet = int16_t(spec.set);
            block.required = int16_t(spec.required);
            scene->Item(record, content::SpriteBlock{}, block);
            // Red climbs by 9 and green falls by 7 per item, so the squares of a scene differ:
            // item 0 is 0xFF30C040, item 19 is 0xFFDB3B40. At item 24 red reaches 264; the carry
            // falls on alpha bits that are already set and red becomes 0x08.
            const uint32_t colour = 0xFF000000u | (0x30u + 9u * uint32_t(i)) << 16 |
                                    (0xC0u - 7u * uint32_t(i)) << 8 | 0x40u;
            const content::Picture square = content::SolidPicture(spec.size, spec.size, colour);
            files->Add(picture, content::EncodePng(square, true));
        }
    }

    void AddHogScene(content::ArchiveBuilder* files, const std::string& name,
                     const std::string& level, const std::vector<ItemSpec>& items,
                     bool extras = false) {
        content::SceneWriter scene;
        // The level name selects the puzzle row, and through it the save record; scenes with the
        // same level share one record.
        scene.SceneName(content::ScenePath(name)).Controller("puzzle_hog " + level);
        scene.ShowInterface(1);
        scene.Hints({{"", "hint hog"}});
        scene.Sprite(Record("scenes\\hogt\\back.png", 0, 0, -5000));
        // The folder holds the scene's name, so scenes built from the same specs do not write the
        // same picture paths.
        AddItems(&scene, files, "hogt\\" + name, items);
        if (extras) {
            // A crate over the spoon's right half, a veil that lets clicks through over the
            // ring, and a hot spot that shares the coins' label.
            scene.Sprite(Record("scenes\\hogt\\crate.png", 460, 210, 20));
            content::ObjectRecord veil = Record("scenes\\hogt\\veil.png", 600, 210, 20);
            veil.ignoreClicks = 1;
            scene.Sprite(veil);
            content::ObjectRecord spot = Record("scenes\\hogt\\coin_spot", 0, 0, 5000);
            spot.description = "coin";
            spot.left = 900, spot.top = 500, spot.right = 980, spot.bottom = 560;
            scene.HotSpot(spot, std::nullopt, std::nullopt);
        }
        files->Add(content::ScenePath(name), scene.Done().Bytes());
    }

    void WriteContent() {
        using content::ChapterTableWriter;
        // A level's event carries the level's own name. In a puzzle row the third value is the row
        // number and the last the save index: lvl_auto has row number 2 and save index 3. lvl_bad
        // and lvl_neg name records outside 0 to 3, and lvl_empty has no row at all.
        std::string node = ChapterTableWriter()
                               .Section("tags")
                               .Tag("done_main")
                               .Tag("done_few")
                               .Tag("done_other")
                               .Tag("bell_rung")
                               .Section("inventory")
                               .Item("rope", "Rope")
                               .Section("events")
                               .Event("lvl_main", "tag done_main 1")
                               .Event("lvl_auto", "tag done_other 1")
                               .Event("lvl_few", "tag done_few 1")
                               .Event("lvl_limits", "tag done_other 2")
                               .Section("puzzles")
                               .Puzzle("lvl_main", "0", 0, "1")
                               .Puzzle("lvl_auto", "0", 2, "3")
                               .Puzzle("lvl_reqset", "0", 0, "2")
                               .Puzzle("lvl_limits", "0", 0, "3")
                               .Puzzle("lvl_bad", "0", 0, "7")
                               .Puzzle("lvl_neg", "0", 0, "-1")
                               .Text();
        std::string interfaceTexts = "key\ttext\tcorrection\r\ntitle\t" + std::string(kTitle) +
                                     "\r\npause1\tPaused\r\npause2\tClick to continue\r\n";
        content::ArchiveBuilder text;
        text.Add("text\\interface.txt", interfaceTexts);
        text.Add(content::NodeTablePath(1), node);
        game_.WriteArchive("text", text);

        content::ArchiveBuilder interface;
        interface.Add(kBarPicture,
                      content::EncodePng(content::SolidPicture(1024, 156, 0xFF202020), true));
        game_.WriteArchive("interface", interface);

        content::ArchiveBuilder sounds;
        // Each tone lasts a fifth of a second, 9600 sample frames, so mixing half a second plays
        // it to its end.
        for (const char* name : {"find2", "hog_miss", "hog_win", "hint"})
            sounds.Add("sounds\\" + std::string(name) + ".ogg",
                       content::MakeOggTone(kRate / 5, 2, kRate, 660.0));
        game_.WriteArchive("sounds", sounds);

        content::ArchiveBuilder scenes;
        // A test reads this colour back from the screen to prove that a found item is not drawn,
        // so both must change together.
        scenes.Add("scenes\\hogt\\back.png",
                   content::EncodePng(content::SolidPicture(1024, 768, 0xFF101418), false));
        scenes.Add("scenes\\hogt\\crate.png",
                   content::EncodePng(content::SolidPicture(50, 60, 0xFF604020), true));
        scenes.Add("scenes\\hogt\\veil.png",
                   content::EncodePng(content::SolidPicture(60, 60, 0x80FFFFFF), true));
        AddHogScene(&scenes, "hogt_main", "lvl_main", MainItems(), true);
        // The same items without the crate, veil and hot spot, under a level with its own row
        // number and save record.
        AddHogScene(&scenes, "hogt_auto", "lvl_auto", MainItems());
        AddHogScene(&scenes, "hogt_few", "lvl_few", {{"Apple", 100, 100}, {"Pear", 300, 100}});
        // Only the second member of the set is marked as required.
        AddHogScene(&scenes, "hogt_reqset", "lvl_reqset",
                    {{"Gem", 100, 100, 1}, {"Gem", 200, 100, 1, 1}, {"Gem", 300, 100, 1},
                     {"Nail", 400, 100}, {"Bolt", 500, 100}, {"Nut", 600, 100}});
        std::vector<ItemSpec> limits;
        // A found byte keeps one bit per set member, so nine beads are one more than it can hold.
        for (int i = 0; i < 9; ++i) limits.push_back({"Bead", 60 + 90 * i, 60, 1});
        for (int i = 0; i < 3; ++i) limits.push_back({"Relic", 60 + 90 * i, 160, 0, 1});
        for (int i = 0; i < 12; ++i)
            limits.push_back({"Odd", 60 + 90 * (i % 6), 260 + 100 * (i / 6)});
        static const std::string longLabel(100, 'w');
        // The spec keeps only the pointer, so the string must outlive the AddHogScene call below.
        limits.push_back({longLabel.c_str(), 60, 460});
        AddHogScene(&scenes, "hogt_limits", "lvl_limits", limits);
        AddHogScene(&scenes, "hogt_bad", "lvl_bad", {{"Apple", 100, 100}, {"Pear", 300, 100}});
        AddHogScene(&scenes, "hogt_neg", "lvl_neg", {{"Apple", 100, 100}, {"Pear", 300, 100}});
        // The first six main items under the main scene's level, so each of the two scenes meets
        // the list that the other one saved.
        std::vector<ItemSpec> changed(MainItems().begin(), MainItems().begin() + 6);
        AddHogScene(&scenes, "hogt_changed", "lvl_main", changed);
        AddHogScene(&scenes, "hogt_empty", "lvl_empty", {});
        // A scene with no controller, used as a place to go when a level is left.
        content::SceneWriter hall;
        hall.SceneName(content::ScenePath("hogt_hall")).ShowInterface(1);
        hall.Sprite(Record("scenes\\hogt\\back.png", 0, 0, -5000));
        scenes.Add(content::ScenePath("hogt_hall"), hall.Done().Bytes());
        game_.WriteArchive("scenes", scenes);
    }
};

}  // namespace hog_test
