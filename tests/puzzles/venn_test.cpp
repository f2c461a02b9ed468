#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "controllers/puzzles/puzzle_venn.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kPick = "sounds\\click2.ogg";
constexpr const char* kSlot = "sounds\\box_cover.ogg";
constexpr int kTiles = CPuzzleVenn::kTiles;
constexpr float kBoardX = 40;
constexpr float kBoardY = 30;
constexpr int kTileWidth = 70;
constexpr int kTileHeight = 50;
constexpr float kSlotOffsets[kTiles][2] = {
    {377, 208}, {377, 303}, {294, 140}, {194, 162}, {148, 257}, {190, 349}, {293, 374},
    {269, 255}, {455, 140}, {559, 163}, {606, 256}, {559, 349}, {457, 374}, {484, 257}};
float SlotX(int slot) { return kBoardX + kSlotOffsets[slot][0]; }
float SlotY(int slot) { return kBoardY + kSlotOffsets[slot][1]; }
// The tray: two rows of seven below the diagram.
float TrayX(int place) { return float(60 + 100 * (place % 7)); }
float TrayY(int place) { return float(500 + 70 * (place / 7)); }
float TrayDepth(int place) { return float(20 + place); }

std::string TileName(int tile) {
    if (tile < 2) return "both" + std::to_string(tile + 1);
    if (tile < 8) return "human" + std::to_string(tile - 1);
    return "beast" + std::to_string(tile - 7);
}

void BuildDiagram(PuzzleGame& game, bool withAllTiles = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_venn", "puzzle_venn");
    scene.Sprite("scenes\\test\\din_wall.png").At(0, 0, -5000).Picture(1024, 768, 0xFF302020u);
    scene.Sprite("scenes\\test\\din_back_game.png")
        .At(kBoardX, kBoardY, -4000)
        .Picture(800, 460, 0xFF403030u);
    for (int i = 0; i < kTiles; ++i) {
        if (!withAllTiles && i == 9) continue;
        scene.Sprite("scenes\\test\\" + TileName(i) + ".png")
            .At(TrayX(i), TrayY(i), TrayDepth(i))
            .Picture(kTileWidth, kTileHeight);
    }
    // A scripted spot over a gap of the diagram: a click that reaches it never reaches the
    // puzzle.
    scene.HotSpot("scenes\\test\\din_bell_spot").Hit(900, 40, 1000, 120).Script("tag bell +1");
    game.Chapter()
        .Tag("venn_done")
        .Tag("cipher_done")
        .Tag("bell")
        .Event("puzzle_venn", "tag venn_done +1")
        .Event("puzzle_cipher", "tag cipher_done +1")
        .Captions("puzzle_venn", "Sort the tiles.", "Some are both.");
    game.AddSounds({kPick, kSlot});
}

CPuzzleVenn* Venn(PuzzleGame& game) {
    auto* venn = game.ControllerAs<CPuzzleVenn>();
    EXPECT_NE(venn, nullptr);
    if (venn) {
        EXPECT_FALSE(venn->IsInert());
    }
    return venn && !venn->IsInert() ? venn : nullptr;
}

CGameObject* Tile(PuzzleGame& game, int tile) { return game.Object(TileName(tile)); }

// A click on the tile where the player sees it.
void Take(PuzzleGame& game, int tile) {
    const CGameObject* piece = Tile(game, tile);
    game.Click(piece->m_position.x + 10, piece->m_position.y + 10);
}
void ClickSlot(PuzzleGame& game, int slot) { game.Click(SlotX(slot) + 35, SlotY(slot) + 25); }
void Put(PuzzleGame& game, int tile, int slot) {
    Take(game, tile);
    game.Frame(16);
    ClickSlot(game, slot);
}

size_t Captions(PuzzleGame& game) {
    game.Scene()->m_textList.Clear();
    game.Controller()->DrawOverlay();
    return game.Scene()->m_textList.Entries().size();
}

TEST(VennPuzzle, TheTilesAreShuffledOverTheirTrayPlaces) {
    PuzzleGame game;
    BuildDiagram(game);
    ASSERT_TRUE(game.Start(3));
    std::set<std::vector<int>> deals;
    for (uint32_t seed : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        game.Seed(seed);
        ASSERT_TRUE(game.Visit("test_venn", kQuickFrameMs));
        CPuzzleVenn* venn = Venn(game);
        ASSERT_NE(venn, nullptr);
        EXPECT_EQ(venn->m_kind, PUZZLE_KIND_PUZZLE);
        EXPECT_EQ(Captions(game), 2u);
        std::vector<int> deal;
        std::set<int> places;
        for (int tile = 0; tile < kTiles; ++tile) {
            const CGameObject* piece = Tile(game, tile);
            int place = -1;
            for (int p = 0; p < kTiles; ++p)
                if (piece->m_position.x == TrayX(p) && piece->m_position.y == TrayY(p) &&
                    piece->m_position.z == TrayDepth(p))
                    place = p;
            EXPECT_GE(place, 0) << TileName(tile) << " lies on a tray place, depth and all";
            EXPECT_EQ(venn->Home(int16_t(tile)).x, piece->m_position.x);
            places.insert(place);
            deal.push_back(place);
        }
        EXPECT_EQ(places.size(), size_t(kTiles)) << "one tile on each place";
        deals.insert(deal);
        for (int slot = 0; slot < kTiles; ++slot) EXPECT_EQ(venn->Slot(int16_t(slot)).occupant, -1);
    }
    EXPECT_GT(deals.size(), 1u) << "the deal depends on the generator";
}

TEST(VennPuzzle, ATileIsTakenByItsRectangleAndPutInASlotOrSentHome) {
    PuzzleGame game;
    BuildDiagram(game);
    ASSERT_TRUE(game.Start());
    CPuzzleVenn* venn = Venn(game);
    ASSERT_NE(venn, nullptr);
    CGameObject* human = Tile(game, 2);
    const platform::D3DXVECTOR3 home = human->m_position;

    // Beside every tile nothing is taken.
    game.Click(980, 600);
    EXPECT_EQ(venn->Held(), -1);
    EXPECT_EQ(game.Sounds().Count(kPick), 0);

    Take(game, 2);
    EXPECT_EQ(venn->Held(), 2);
    EXPECT_EQ(human->m_position.z, 5005.0f);
    EXPECT_EQ(game.Sounds().Count(kPick), 1);
    game.Move(500, 80);
    game.Frame(16);
    EXPECT_EQ(human->m_position.x, 465.0f) << "held by its centre";
    EXPECT_EQ(human->m_position.y, 55.0f);

    // A click on a gap of the diagram sends it home, quietly clicking.
    game.Click(SlotX(0) - 20, SlotY(0) + 5);
    EXPECT_EQ(venn->Held(), -1);
    EXPECT_EQ(human->m_position.x, home.x);
    EXPECT_EQ(human->m_position.y, home.y);
    EXPECT_EQ(human->m_position.z, 0.0f) << "put down at depth 0";
    EXPECT_EQ(game.Sounds().Count(kPick), 2);
    EXPECT_EQ(game.Sounds().Count(kSlot), 0);

    // Into a slot: its top-left on the slot's.
    Put(game, 2, 4);
    EXPECT_EQ(venn->Held(), -1);
    EXPECT_EQ(venn->Slot(4).occupant, 2);
    EXPECT_EQ(human->m_position.x, SlotX(4));
    EXPECT_EQ(human->m_position.y, SlotY(4));
    EXPECT_EQ(human->m_position.z, 0.0f);
    EXPECT_EQ(game.Sounds().Count(kSlot), 1);
    // Taken again, the slot is empty; sent home, it stays empty.
    Take(game, 2);
    EXPECT_EQ(venn->Slot(4).occupant, -1);
    game.Click(980, 600);
    EXPECT_EQ(human->m_position.x, home.x);
    EXPECT_EQ(venn->Slot(4).occupant, -1);

    // Slots hold their left and top edges, not their right and bottom ones.
    EXPECT_EQ(venn->SlotAt(int32_t(SlotX(4)), int32_t(SlotY(4))), 4);
    EXPECT_EQ(venn->SlotAt(int32_t(SlotX(4)) + kTileWidth, int32_t(SlotY(4))), -1);
    EXPECT_EQ(venn->SlotAt(int32_t(SlotX(4)), int32_t(SlotY(4)) + kTileHeight), -1);

    // Where two tiles lie one over the other, the lower index is taken, whatever the depths.
    CGameObject* beast = Tile(game, 12);
    beast->m_position = {human->m_position.x + 5, human->m_position.y + 5, 3000.0f};
    game.Click(human->m_position.x + 20, human->m_position.y + 20);
    EXPECT_EQ(venn->Held(), 2);
}

TEST(VennPuzzle, ATilePutOnAFullSlotPutsItsOccupantInTheHand) {
    PuzzleGame game;
    BuildDiagram(game);
    ASSERT_TRUE(game.Start());
    CPuzzleVenn* venn = Venn(game);
    ASSERT_NE(venn, nullptr);
    CGameObject* beast = Tile(game, 9);
    CGameObject* human = Tile(game, 3);
    Put(game, 9, 3);  // a beast on a human slot
    ASSERT_EQ(venn->Slot(3).occupant, 9);
    Put(game, 3, 3);
    EXPECT_EQ(venn->Slot(3).occupant, 3);
    EXPECT_EQ(human->m_position.x, SlotX(3));
    EXPECT_EQ(human->m_position.z, 0.0f);
    EXPECT_EQ(venn->Held(), 9);
    EXPECT_EQ(beast->m_position.z, 5005.0f);
    EXPECT_EQ(beast->m_position.x, SlotX(3)) << "still at the slot until the next frame";
    EXPECT_EQ(beast->m_position.y, SlotY(3));
    game.Move(700, 60);
    game.Frame(16);
    EXPECT_EQ(beast->m_position.x, 665.0f);
    EXPECT_EQ(beast->m_position.y, 35.0f);
    // The hand's tile goes where the next click puts it.
    ClickSlot(game, 8);
    EXPECT_EQ(venn->Held(), -1);
    EXPECT_EQ(venn->Slot(8).occupant, 9);
    EXPECT_EQ(venn->Slot(3).occupant, 3);
    EXPECT_EQ(game.Sounds().Count(kSlot), 3);
    // A click on the scripted spot while holding a tile runs the spot's script: the tile
    // stays in the hand.
    Take(game, 4);
    game.Click(950, 80);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("bell"), 1);
    EXPECT_EQ(venn->Held(), 4);
}

TEST(VennPuzzle, TheLastRightTileFinishesTheDiagramAndHidesTheCaptionsOnce) {
    PuzzleGame game;
    BuildDiagram(game);
    ASSERT_TRUE(game.Start());
    CPuzzleVenn* venn = Venn(game);
    ASSERT_NE(venn, nullptr);
    // Both tiles in either order; a human tile in the overlap and a "both" tile among the
    // humans leave it unsorted.
    Put(game, 1, 0);
    Put(game, 2, 1);
    Put(game, 0, 2);
    for (int tile = 3; tile < kTiles; ++tile) Put(game, tile, tile);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_FALSE(venn->IsSolved());
    EXPECT_EQ(game.Tag("venn_done"), 0);
    EXPECT_EQ(venn->m_kind, PUZZLE_KIND_PUZZLE);
    // The human tile goes to its side, and the "both" tile it displaces into the overlap.
    Put(game, 2, 2);
    ASSERT_EQ(venn->Held(), 0);
    EXPECT_EQ(venn->m_kind, PUZZLE_KIND_PUZZLE);
    EXPECT_EQ(Captions(game), 2u);
    ClickSlot(game, 1);
    EXPECT_TRUE(venn->IsSolved());
    EXPECT_EQ(venn->m_kind, PUZZLE_KIND_NONE) << "at once";
    EXPECT_EQ(Captions(game), 0u);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("venn_done"), 1);
    EXPECT_EQ(game.Tag("cipher_done"), 1);

    // The tiles stay loose; sorted again, the diagram finishes nothing more.
    Take(game, 5);
    game.Click(980, 600);
    EXPECT_FALSE(venn->IsSolved());
    Put(game, 5, 5);
    EXPECT_TRUE(venn->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("venn_done"), 1);
    EXPECT_EQ(game.Tag("cipher_done"), 1);
}

TEST(VennPuzzle, RefreshTakesTheCaptionsAwayButLeavesTheTilesPlayable) {
    PuzzleGame game;
    BuildDiagram(game);
    ASSERT_TRUE(game.Start());
    CPuzzleVenn* venn = Venn(game);
    ASSERT_NE(venn, nullptr);
    game.Action("REFRESH");
    EXPECT_EQ(venn->m_kind, PUZZLE_KIND_NONE);
    EXPECT_EQ(Captions(game), 0u);
    Put(game, 7, 7);
    EXPECT_EQ(venn->Slot(7).occupant, 7);
    // "win" still reaches the base: the banner starts.
    game.Action("win");
    EXPECT_NE(venn->m_winState, 0);
}

TEST(VennPuzzle, ADiagramWithoutOneOfItsTilesStaysStill) {
    PuzzleGame game;
    BuildDiagram(game, false);
    ASSERT_TRUE(game.Start());
    auto* venn = game.ControllerAs<CPuzzleVenn>();
    ASSERT_NE(venn, nullptr);
    EXPECT_TRUE(venn->IsInert());
    CGameObject* tile = Tile(game, 0);
    EXPECT_EQ(tile->m_position.x, TrayX(0)) << "not dealt";
    Take(game, 0);
    EXPECT_EQ(venn->Held(), -1);
    EXPECT_EQ(game.Sounds().Count(kPick), 0);
}

}  // namespace
