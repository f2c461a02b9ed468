/*
 * Finds a scene's objects by name, class or label in list order, or by screen position from front
 * to back. Indexes count matches from 0, and null means there were too few. The position searches
 * walk the depth-sorted visible objects backwards, so what is drawn last is hit first. The scene
 * keeps ownership of what is returned.
 */
#include "engine/scene/scene.h"
#include "shell/text_util.h"

namespace {

bool HasLabel(const CGameObject& object, const char* label) {
    return object.m_description && CompareNoCase(object.m_description.get(), label) == 0;
}

}  // namespace

// A hotspot also answers to its label, which must match whole apart from case. A classId of 0
// accepts every class.
CGameObject* CScene::FindObject(const char* name, int16_t index, uint32_t classId) {
    if (!m_objects) return nullptr;
    int16_t seen = 0;
    for (const std::unique_ptr<CGameObject>& object : m_objects->Objects()) {
        const bool named = StrStrNoCase(object->m_name.c_str(), name) ||
                           (object->m_classId == CLASS_HOTSPOT && HasLabel(*object, name));
        if (!named || (classId != 0 && object->m_classId != classId)) continue;
        // Counted after both filters, so index 1 is the second object that passes name and class.
        if (seen++ == index) return object.get();
    }
    return nullptr;
}

CGameObject* CScene::FindObjectByType(uint32_t classId, int16_t index) {
    if (!m_objects) return nullptr;
    int16_t seen = 0;
    // The class test stands first so that seen grows on matches alone.
    for (const std::unique_ptr<CGameObject>& object : m_objects->Objects())
        if (object->m_classId == classId && seen++ == index) return object.get();
    return nullptr;
}

CGameObject* CScene::FindObjectByLabel(const char* label, int16_t index) {
    if (!m_objects) return nullptr;
    int16_t seen = 0;
    for (const std::unique_ptr<CGameObject>& object : m_objects->Objects())
        if (HasLabel(*object, label) && seen++ == index) return object.get();
    return nullptr;
}

// Returns hit number n from the front, 0 being the topmost. While the controller captures input,
// no object is reported.
CGameObject* CScene::GetObjectAt(int16_t x, int16_t y, int16_t n, uint32_t, uint8_t pixelTest) {
    if (m_controller && m_controller->IsCapturingInput()) return nullptr;
    CGameObject* sorted[CObjectFactory::kMaxObjects];
    const int16_t count = CollectVisibleByDepth(sorted);
    int16_t hits = 0;
    for (int16_t i = count - 1; i >= 0; --i) {
        CGameObject* object = sorted[i];
        const bool hit = pixelTest ? object->HitTestPixel(x, y, 1, 1) : object->HitTest(x, y, 1);
        if (hit && hits++ == n) return object;
    }
    return nullptr;
}

CGameObject* CScene::GetItemAt(int16_t x, int16_t y) {
    CGameObject* sorted[CObjectFactory::kMaxObjects];
    const int16_t count = CollectVisibleByDepth(sorted);
    for (int16_t i = count - 1; i >= 0; --i) {
        CGameObject* object = sorted[i];
        if (!object->HitTestPixel(x, y, 1, 1)) continue;
        if (object->m_classId == CLASS_ITEM) return object;
        // A sprite that takes clicks and does not scroll hides the items behind it; other objects
        // that are hit are looked through. The class test must precede the cast.
        if (object->m_classId == CLASS_SPRITE && !object->m_ignoreClicks &&
            static_cast<CObjSprite*>(object)->m_scrollMode == SCROLL_NONE)
            return nullptr;
    }
    return nullptr;
}
