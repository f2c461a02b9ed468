/*
 * Runs a pick-up-and-snap board. Init binds the shards and works out each target from the board's
 * corner; a click lifts a shard or drops the carried one, and Update moves the carried one with
 * the cursor. m_carried ties these steps together: -1 means nothing is held, otherwise it is the
 * index of the shard in m_carry. Drops take rising depths from m_nextDropDepth, so the latest lies
 * above earlier loose ones. If a piece fails to bind, m_inert turns clicks and drops away.
 */
#include "controllers/puzzles/puzzle_mirror.h"

#include <algorithm>
#include <cstdlib>

#include "controllers/puzzles/kit/piece_binder.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_mirror", MakeController<CPuzzleMirror>);

// Each shard's place on the board.
constexpr float kPlaces[CPuzzleMirror::kShards][2] = {
    {217, 61}, {477, 169}, {217, 334}, {478, 61}, {269, 129}, {352, 61}, {217, 197}, {300, 334}};
constexpr float kPlacedShade = 0.75f;

}  // namespace

CPuzzleMirror::CPuzzleMirror() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzleMirror::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    CGameObject* shards[kShards] = {};
    binder.BindSeries("mirror_%d", 1, kShards, shards);
    m_board = binder.Bind("bed_back_game");
    m_inert = !binder.AllFound();
    // Must come before the loop, which reads the board's position; an inert puzzle keeps its
    // shards without objects or targets.
    if (m_inert) return;
    for (int i = 0; i < kShards; ++i) {
        m_shards[i].object = shards[i];
        // With the board at (100, 50), shard 0 gets the target (317, 111).
        m_shards[i].targetX = m_board->m_position.x + kPlaces[i][0];
        m_shards[i].targetY = m_board->m_position.y + kPlaces[i][1];
    }
}

int16_t CPuzzleMirror::ShardAt(int16_t x, int16_t y) {
    if (m_inert) return -1;
    // Skipping placed shards is what makes a snap permanent: they can no longer be picked up.
    for (int16_t i = 0; i < kShards; ++i)
        if (!m_shards[i].placed && m_shards[i].object->HitTestPixel(x, y, 1, 0)) return i;
    return -1;
}

void CPuzzleMirror::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    if (m_carried >= 0) {
        DropShard();
        return;
    }
    m_carried = ShardAt(x, y);
    if (m_carried < 0) return;
    PlayPuzzleSound("sounds\\click6.ogg");
    m_carry.PickUp(m_shards[m_carried].object, float(x), float(y), CCarriedPiece::ANCHOR_GRAB,
                   kLiftDepth);
}

void CPuzzleMirror::DropShard() {
    if (m_inert || m_carried < 0) return;
    // Has to run while m_carried is still set, because RenumberLoose leaves that shard out of the
    // count.
    if (m_nextDropDepth >= int16_t(kLiftDepth)) RenumberLoose();
    Shard& shard = m_shards[m_carried];
    CGameObject* object = m_carry.Drop(float(m_nextDropDepth++));
    m_carried = -1;
    // Done before the distance is measured, so the snap test sees the position where the shard
    // really ends up.
    KeepOnBoard(object);
    // Both sides are cut to whole pixels first: for a target at 317, a shard at 331.8 is 14 away
    // and snaps, while one at 332 is 15 away and stays loose.
    const int32_t dx = TruncateToInt32(object->m_position.x) - TruncateToInt32(shard.targetX);
    const int32_t dy = TruncateToInt32(object->m_position.y) - TruncateToInt32(shard.targetY);
    if (std::abs(dx) < kSnapReach && std::abs(dy) < kSnapReach) {
        PlayPuzzleSound("sounds\\glass1.ogg");
        object->m_position = {shard.targetX, shard.targetY, kPlacedDepth};
        object->m_material.Diffuse = {kPlacedShade, kPlacedShade, kPlacedShade, 1.0f};
        shard.placed = true;
    }
    if (IsSolved()) m_solved.Complete("event puzzle_mirror");
}

void CPuzzleMirror::KeepOnBoard(CGameObject* shard) const {
    auto inside = [](float at, float from, int16_t board, int16_t piece) {
        // The furthest corner position that still shows the whole piece: a board of 600 at 20 and
        // a piece of 100 give 520. A piece larger than the board would put this before the start,
        // a range std::clamp does not allow, so it is pinned to the start.
        const float last = from + float(board - piece);
        return last < from ? from : std::clamp(at, from, last);
    };
    shard->m_position.x = inside(shard->m_position.x, float(TruncateToInt32(m_board->m_position.x)),
                                 m_board->m_imageWidth, shard->m_imageWidth);
    shard->m_position.y = inside(shard->m_position.y, float(TruncateToInt32(m_board->m_position.y)),
                                 m_board->m_imageHeight, shard->m_imageHeight);
}

void CPuzzleMirror::RenumberLoose() {
    Shard* loose[kShards];
    int count = 0;
    for (int i = 0; i < kShards; ++i)
        if (!m_shards[i].placed && i != m_carried) loose[count++] = &m_shards[i];
    // Stable, so shards at equal depths keep their number order.
    std::stable_sort(loose, loose + count, [](const Shard* a, const Shard* b) {
        return a->object->m_position.z < b->object->m_position.z;
    });
    // Loose shards at depths 7, 4998 and 12 become 1, 3 and 2, and the next drop gets 4.
    for (int i = 0; i < count; ++i) loose[i]->object->m_position.z = float(i + 1);
    m_nextDropDepth = int16_t(count + 1);
}

bool CPuzzleMirror::IsSolved() const {
    if (m_inert) return false;
    for (const Shard& shard : m_shards)
        if (!shard.placed) return false;
    return true;
}

void CPuzzleMirror::Update(float seconds) {
    CPuzzle::Update(seconds);
    m_carry.Follow(g_mouseX, g_mouseY);
}

void CPuzzleMirror::PreDraw() {
    CPuzzle::PreDraw();
    ClipToBoard(m_board);
}

void CPuzzleMirror::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}
