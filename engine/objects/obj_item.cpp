/*
 * Runs the collect animation of a found item as a small state machine on top of the sprite's
 * update. StartCollect arms it, and Update then moves m_collectScale and copies it to the drawn
 * scale until the item hides itself. With both rates the whole run lasts about 1.5 seconds.
 */
#include "engine/objects/obj_item.h"

#include "engine/objects/class_blocks.h"

namespace {

constexpr float kCollectPeak = 1.5f;
constexpr float kCollectRate = 1.5f;  // scale per second

}  // namespace

CObjItem::CObjItem() { m_classId = CLASS_ITEM; }

CObjItem::~CObjItem() = default;

void CObjItem::StartCollect() {
    m_collectStep = COLLECT_SWELL;
    m_collectScale = 1.0f;
    m_position.z = kCollectDepth;
}

void CObjItem::Update(float seconds) {
    CObjSprite::Update(seconds);
    // One step at most per update, so even one long frame passes through every phase.
    switch (m_collectStep) {
        case COLLECT_SWELL:
        case COLLECT_SWELL_AGAIN:
            m_collectScale += kCollectRate * seconds;
            if (m_collectScale >= kCollectPeak) {
                m_collectScale = kCollectPeak;
                // Relies on the order of CollectStep: the first swell leads to the shrink, the
                // second to the vanish.
                ++m_collectStep;
            }
            break;
        case COLLECT_SHRINK:
            m_collectScale -= kCollectRate * seconds;
            if (m_collectScale <= 1.0f) {
                m_collectScale = 1.0f;
                m_collectStep = COLLECT_SWELL_AGAIN;
            }
            break;
        case COLLECT_VANISH:
            m_collectScale -= 2.0f * kCollectRate * seconds;
            // The fade begins only below full size; a scale of 0.5 gives an alpha of 127.
            if (m_collectScale < 1.0f) m_alpha = TruncateToInt16(m_collectScale * 255.0f);
            if (m_collectScale <= 0.0f) {
                // Left ready for any later showing.
                m_collectStep = COLLECT_IDLE;
                m_alpha = 255;
                m_scale.x = m_scale.y = 1.0f;
                Hide();
                // Leaves before the scale is written below, which would undo the reset to 1.
                return;
            }
            break;
        default:
            return;
    }
    m_scale.x = m_scale.y = m_collectScale;
}

bool CObjItem::Load(MemFile* file) {
    const bool loaded = CObjSprite::Load(file);
    ReadItemBlock(file);
    return loaded;
}

void CObjItem::ReadItemBlock(MemFile* file) {
    ReadClassBlock<ItemBlockLayout>(file, m_partOfSet, m_bonusRound, m_required);
}
