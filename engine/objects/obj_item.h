#pragma once
// A hidden-object item picture. It carries the hidden-object game's set and required marks,
// has the enclosed-hole rule in the sprite's pixel test (by its class id), and plays the
// collect animation when the player finds it: it swells to 1.5, shrinks to 1, swells to 1.5
// again, then shrinks to nothing while fading, and is hidden.

#include <cstdint>

#include "engine/objects/obj_sprite.h"

// The collect animation's depth, above the foreground.
inline constexpr float kCollectDepth = 5099.0f;

enum CollectStep : int16_t {
    COLLECT_IDLE = 0,
    COLLECT_SWELL = 1,
    COLLECT_SHRINK = 2,
    COLLECT_SWELL_AGAIN = 3,
    COLLECT_VANISH = 4,
};

class CObjItem : public CObjSprite {
public:
    CObjItem();
    ~CObjItem() override;

    // The sprite's update, then one step of the collect animation while it runs.
    void Update(float seconds) override;
    // The record, the picture and the "SPRT" block, then the "ITEM" block.
    bool Load(MemFile* file) override;

    // Called by the hidden-object game when the player finds the item.
    void StartCollect();

    int16_t m_partOfSet = 0;    // not 0: a member of a set sharing one place of the list
    int16_t m_bonusRound = 0;   // carried by the block, never used
    int16_t m_required = 0;     // not 0: every deal includes it
    int16_t m_collectStep = COLLECT_IDLE;
    float m_collectScale = 1.0f;

private:
    void ReadItemBlock(MemFile* file);
};
