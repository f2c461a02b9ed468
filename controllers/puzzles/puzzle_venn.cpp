/*
 * Sorts fourteen tiles into fourteen slots, with at most one tile in the hand. A click goes either
 * to Take, which lifts a tile and frees its slot, or to PutDown, which fills a slot or sends the
 * tile home, and Update keeps the held one at the cursor. Tiles and slots share one numbering, 0
 * and 1 for the overlap, 2 to 7 human, 8 to 13 beast, so GroupOf serves both. A tile is in at most
 * one slot, and m_held and m_carry must change together.
 */
#include "controllers/puzzles/puzzle_venn.h"

#include <vector>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/app_loop.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("puzzle_venn", MakeController<CPuzzleVenn>);

// Each slot's top-left from the board's corner: the overlap, the human side, the beast side.
constexpr float kSlotOffsets[CPuzzleVenn::kTiles][2] = {
    {377, 208}, {377, 303},                                                  //
    {294, 140}, {194, 162}, {148, 257}, {190, 349}, {293, 374}, {269, 255},  //
    {455, 140}, {559, 163}, {606, 256}, {559, 349}, {457, 374}, {484, 257},
};

}  // namespace

CPuzzleVenn::CPuzzleVenn() { m_kind = PUZZLE_KIND_PUZZLE; }

CPuzzleVenn::Group CPuzzleVenn::GroupOf(int16_t index) {
    return index < 2 ? GROUP_BOTH : index < 8 ? GROUP_HUMAN : GROUP_BEAST;
}

void CPuzzleVenn::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    const CGameObject* board = binder.Bind("din_back_game");
    // The series fill the array at 0, 2 and 8, the same borders that GroupOf tests.
    binder.BindSeries("both%d", 1, 2, m_tiles);
    binder.BindSeries("human%d", 1, 6, m_tiles + 2);
    binder.BindSeries("beast%d", 1, 6, m_tiles + 8);
    m_inert = !binder.AllFound();
    if (m_inert) return;
    for (int i = 0; i < kTiles; ++i) {
        // With the board at (100, 50), slot 0 has its top-left at (477, 258).
        m_slots[i].x = board->m_position.x + kSlotOffsets[i][0];
        m_slots[i].y = board->m_position.y + kSlotOffsets[i][1];
        m_slots[i].occupant = -1;
    }
    // The tiles are shuffled over the places the scene file gives them.
    std::vector<platform::D3DXVECTOR3> tray;
    // All places are copied before any tile moves; otherwise a tile dealt early would overwrite a
    // place still to be given out.
    for (CGameObject* tile : m_tiles) tray.push_back(tile->m_position);
    std::vector<bool> taken(kTiles, false);
    for (int i = 0; i < kTiles; ++i) {
        const int16_t place = DrawUntaken(kTiles, taken);
        // Marking the place keeps it from being drawn again, so each tile gets a place of its own.
        taken[size_t(place)] = true;
        m_homes[i] = tray[size_t(place)];
        m_tiles[i]->m_position = m_homes[i];
    }
}

int16_t CPuzzleVenn::TileAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    // Tiles lying in slots are found too, which is how a placed tile can be taken out again.
    for (int16_t i = 0; i < kTiles; ++i)
        if (PointInRect(PieceRect(m_tiles[i]), x, y)) return i;
    return -1;
}

int16_t CPuzzleVenn::SlotAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    for (int16_t i = 0; i < kTiles; ++i) {
        const int32_t left = TruncateToInt32(m_slots[i].x);
        const int32_t top = TruncateToInt32(m_slots[i].y);
        const platform::RECT rect{left, top, left + m_tiles[0]->m_imageWidth,
                                  top + m_tiles[0]->m_imageHeight};
        if (PointInRect(rect, x, y)) return i;
    }
    return -1;
}

bool CPuzzleVenn::IsSolved() const {
    if (m_inert) return false;
    for (int16_t slot = 0; slot < kTiles; ++slot) {
        const int16_t tile = m_slots[slot].occupant;
        // The empty test must come first: GroupOf(-1) is GROUP_BOTH, so an empty overlap slot
        // would otherwise count as right. Only groups are compared, so tile 2 is as good in slot 7
        // as in slot 2.
        if (tile < 0 || GroupOf(tile) != GroupOf(slot)) return false;
    }
    return true;
}

void CPuzzleVenn::Take(int16_t tile, float x, float y) {
    m_held = tile;
    m_carry.PickUp(m_tiles[tile], x, y, CCarriedPiece::ANCHOR_CENTRE, kLiftDepth);
    // Frees the slot the tile came from. For a displaced tile this finds nothing, because PutDown
    // has already written the new occupant.
    for (VennSlot& slot : m_slots)
        if (slot.occupant == tile) slot.occupant = -1;
}

void CPuzzleVenn::PutDown(int16_t x, int16_t y) {
    const int16_t slot = SlotAt(x, y);
    CGameObject* held = m_carry.Drop(kDownDepth);
    const int16_t heldTile = m_held;
    // Cleared before the branches, because Take may set it again for a displaced tile.
    m_held = -1;
    if (slot < 0) {
        PlayPuzzleSound("sounds\\click2.ogg");
        // Home is the dealt tray place, even when the tile was lifted out of a slot.
        held->m_position.x = m_homes[heldTile].x;
        held->m_position.y = m_homes[heldTile].y;
        return;
    }
    PlayPuzzleSound("sounds\\box_cover.ogg");
    const int16_t displaced = m_slots[slot].occupant;
    m_slots[slot].occupant = heldTile;
    held->m_position.x = m_slots[slot].x;
    held->m_position.y = m_slots[slot].y;
    // This cannot succeed when a tile was displaced: with one of the fourteen tiles left over,
    // some slot is still empty.
    if (IsSolved()) {
        m_solved.Complete("event puzzle_venn, event puzzle_cipher");
        // Turns the captions off in DrawOverlay; the tiles can still be moved.
        m_kind = PUZZLE_KIND_NONE;
    }
    if (displaced < 0) return;
    // Into the hand where it lies, held by its centre: the cursor takes it from the next frame.
    const CGameObject* tile = m_tiles[displaced];
    // The earlier Drop has released the first tile, so the one m_carry is free for this one.
    Take(displaced, tile->m_position.x + float(tile->m_imageWidth / 2),
         tile->m_position.y + float(tile->m_imageHeight / 2));
}

void CPuzzleVenn::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    if (m_held >= 0) {
        PutDown(x, y);
        return;
    }
    const int16_t tile = TileAt(x, y);
    if (tile < 0) return;
    PlayPuzzleSound("sounds\\click2.ogg");
    Take(tile, float(x), float(y));
}

void CPuzzleVenn::Update(float seconds) {
    CPuzzle::Update(seconds);
    m_carry.Follow(g_mouseX, g_mouseY);
}

void CPuzzleVenn::DrawOverlay() {
    CPuzzle::DrawOverlay();
    if (m_kind == PUZZLE_KIND_PUZZLE) DrawCaptions();
}

void CPuzzleVenn::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (word && CompareNoCase(word, "refresh") == 0) m_kind = PUZZLE_KIND_NONE;
}
