#pragma once
// The Venn puzzle: a diagram of two overlapping sets, human on the left and beast on the
// right, has fourteen slots: two in the overlap, six in each side alone. Fourteen tiles lie
// shuffled over a tray; a click takes a tile and the next puts it in a slot, or back in the
// tray. A tile put on a full slot takes its place, and the tile that was there comes into the
// hand. With every tile in a slot of its group the diagram is sorted.

#include <cstdint>

#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"
#include "platform/d3dx_math.h"

class CGameObject;

class CPuzzleVenn : public CPuzzle {
public:
    static constexpr int kTiles = 14;
    static constexpr float kLiftDepth = 5005.0f;
    static constexpr float kDownDepth = 0.0f;

    enum Group : int16_t { GROUP_BOTH = 0, GROUP_HUMAN = 1, GROUP_BEAST = 2 };

    struct VennSlot {
        int16_t occupant = -1;  // tile index, -1 when empty
        float x = 0.0f;         // top-left
        float y = 0.0f;
    };

    CPuzzleVenn();

    // The held tile follows the cursor by its centre.
    void Update(float seconds) override;
    // The captions while the puzzle is unsolved.
    void DrawOverlay() override;
    // Takes a tile, or puts the held one in a slot or back in the tray.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // "refresh" leaves the puzzle's captions and bar buttons off; the tiles stay playable.
    void OnAction(const char* word, const char* argument) override;
    // Binds the tiles and the board ("din_back_game"), whose place sets the slots', and deals
    // the tiles over the tray places the scene gives them.
    void Init(const char* key, CScene* scene) override;

    // The first tile, in order, whose rectangle holds the point, whatever its depth; -1 for
    // none.
    int16_t TileAt(int32_t x, int32_t y) const;
    // The first slot, in order, whose rectangle (the size of tile 0) holds the point.
    int16_t SlotAt(int32_t x, int32_t y) const;
    bool IsSolved() const;

    // The group of a tile or a slot of that index.
    static Group GroupOf(int16_t index);
    const VennSlot& Slot(int16_t slot) const { return m_slots[slot]; }
    const platform::D3DXVECTOR3& Home(int16_t tile) const { return m_homes[tile]; }
    int16_t Held() const { return m_held; }
    bool IsInert() const { return m_inert; }

private:
    void Take(int16_t tile, float x, float y);
    void PutDown(int16_t x, int16_t y);

    VennSlot m_slots[kTiles];
    CGameObject* m_tiles[kTiles] = {};
    int16_t m_held = -1;
    platform::D3DXVECTOR3 m_homes[kTiles];  // the tray place each tile was dealt to
    CCarriedPiece m_carry;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
