#pragma once
// The mirror puzzle: eight shards of a broken mirror lie loose on its frame. A click picks a
// shard up where it was grabbed and the next puts it down; a shard put down within 14 pixels
// of its place on each axis snaps into it, darkens a little and stays there for good. With
// all eight in place the mirror is whole. Drawing is clipped to the frame's board, and a
// shard is never put down where the board would hide it.

#include <cstdint>

#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CPuzzleMirror : public CPuzzle {
public:
    static constexpr int kShards = 8;
    static constexpr float kLiftDepth = 4999.0f;   // a carried shard, still under the board's clip
    static constexpr float kPlacedDepth = -100.0f;  // under every loose shard
    static constexpr int32_t kSnapReach = 15;       // a drop nearer than this on both axes snaps

    struct Shard {
        CGameObject* object = nullptr;
        float targetX = 0.0f;
        float targetY = 0.0f;
        bool placed = false;
    };

    CPuzzleMirror();

    // The carried shard follows the cursor.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Picks a shard up, or puts the carried one down.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the shards and the board; each shard's place lies at its offset on the board.
    void Init(const char* key, CScene* scene) override;
    void PreDraw() override;

    // The first loose shard, in number order, whose own pixels hold the point (shown or not).
    int16_t ShardAt(int16_t x, int16_t y);
    void DropShard();
    bool IsSolved() const;

    bool IsInert() const { return m_inert; }
    int16_t Carried() const { return m_carried; }
    const Shard& ShardAtIndex(int shard) const { return m_shards[shard]; }
    int16_t NextDropDepth() const { return m_nextDropDepth; }

private:
    // Keeps the shard whole on the board.
    void KeepOnBoard(CGameObject* shard) const;
    // Loose shards numbered again from 1 in the order they lie, so that drops stay under the
    // carried shard's depth.
    void RenumberLoose();

    Shard m_shards[kShards];
    CGameObject* m_board = nullptr;
    int16_t m_nextDropDepth = 1;
    int16_t m_carried = -1;
    CCarriedPiece m_carry;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
