#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/game/tutorial.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int16_t kDimAlpha = 128;

}  // namespace

int16_t CScene::CollectVisible(CGameObject** out) {
    int16_t count = 0;
    if (!m_objects) return 0;
    for (const std::unique_ptr<CGameObject>& object : m_objects->Objects()) {
        if (count >= int16_t(CObjectFactory::kMaxObjects)) break;
        if (object->IsVisible()) out[count++] = object.get();
    }
    return count;
}

void CScene::UpdateDepthOrder() {
    static const ObjectList kNoObjects;
    const ObjectList& objects = m_objects ? m_objects->Objects() : kNoObjects;
    bool listChanged = objects.size() != m_depthSlots.size();
    bool depthChanged = false;
    for (size_t i = 0; i < objects.size() && !listChanged; ++i) {
        if (objects[i].get() != m_depthSlots[i].object) listChanged = true;
        // Bits, not values: a depth that is no number never equals itself.
        else if (std::bit_cast<uint32_t>(objects[i]->m_position.z) !=
                 std::bit_cast<uint32_t>(m_depthSlots[i].depth))
            depthChanged = true;
    }
    if (!listChanged && !depthChanged) return;

    m_depthSlots.resize(objects.size());
    m_depthUnordered = false;
    for (size_t i = 0; i < objects.size(); ++i) {
        m_depthSlots[i] = {objects[i].get(), objects[i]->m_position.z};
        if (std::isnan(m_depthSlots[i].depth)) m_depthUnordered = true;
    }
    if (listChanged) {
        m_depthOrder.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) m_depthOrder[i] = uint32_t(i);
    }
    if (m_depthUnordered) return;
    // Depth, then list position: the one order that the stable sort of the list gives.
    std::sort(m_depthOrder.begin(), m_depthOrder.end(), [this](uint32_t a, uint32_t b) {
        const float da = m_depthSlots[a].depth, db = m_depthSlots[b].depth;
        return da < db || (!(db < da) && a < b);
    });
}

int16_t CScene::CollectVisibleByDepth(CGameObject** out) {
    UpdateDepthOrder();
    if (m_depthUnordered) {
        const int16_t count = CollectVisible(out);
        SortByDepth(out, count);
        return count;
    }
    // Only the first 1000 visible objects of the list are drawn; a list of more has a last one.
    size_t end = m_depthSlots.size();
    if (end > CObjectFactory::kMaxObjects) {
        size_t visible = 0;
        for (size_t i = 0; i < m_depthSlots.size(); ++i) {
            if (m_depthSlots[i].object->IsVisible() && ++visible == CObjectFactory::kMaxObjects) {
                end = i + 1;
                break;
            }
        }
    }
    int16_t count = 0;
    for (uint32_t position : m_depthOrder) {
        CGameObject* object = m_depthSlots[position].object;
        if (position < end && object->IsVisible()) out[count++] = object;
    }
    return count;
}

void CScene::SortByDepth(CGameObject** objects, int16_t count) {
    // An insertion sort moves an object only past strictly deeper ones: the order a bubble sort
    // that swaps on a strictly smaller depth gives, in fewer steps for a nearly sorted list.
    for (int16_t i = 1; i < count; ++i) {
        CGameObject* object = objects[i];
        int16_t j = i;
        while (j > 0 && object->m_position.z < objects[j - 1]->m_position.z) {
            objects[j] = objects[j - 1];
            --j;
        }
        objects[j] = object;
    }
}

void CScene::DrawObjects() {
    CGameObject* sorted[CObjectFactory::kMaxObjects];
    const int16_t count = CollectVisibleByDepth(sorted);

    CPuzzle* controller = m_controller.get();
    if (controller) controller->PreDraw();
    const int16_t alphaOverride = (m_fadingIn || m_fadingOut) ? int16_t(m_fadeValue) : 255;
    bool underObjectsDrawn = false;
    bool underForegroundDrawn = false;
    for (int16_t i = 0; i < count; ++i) {
        CGameObject* object = sorted[i];
        if (controller && !underObjectsDrawn && object->m_position.z >= 0.0f) {
            underObjectsDrawn = true;
            controller->DrawUnderObjects();
        }
        if (controller && !underForegroundDrawn &&
            object->m_position.z >= float(kForegroundDepth)) {
            underForegroundDrawn = true;
            controller->DrawUnderForeground();
            controller->EndUnderForeground();
        }
        if (alphaOverride != 255) {
            // The scene's fade never raises an object's own alpha.
            const int16_t own = object->m_alpha;
            object->m_alpha = std::min(own, alphaOverride);
            object->Draw();
            object->m_alpha = own;
        } else {
            object->Draw();
        }
    }
    // A board clip set in PreDraw ends with the objects even when no foreground object ended it.
    if (controller) controller->RestoreClip();
}

void CScene::DrawHintGlow() {
    if (!m_hintGlow || m_hintGlowTime <= 0.0f) return;
    CObjSprite* glow = m_hintGlow.get();
    const platform::D3DXVECTOR3 scale = glow->m_scale;
    if (m_hintGlowTime < 1.0f) {
        glow->m_scale.x *= m_hintGlowTime;
        glow->m_scale.y *= m_hintGlowTime;
    }
    glow->DrawAt(glow->m_position.x, glow->m_position.y, 0.0f, glow->m_alpha, 0.0f);
    glow->m_scale = scale;
}

void CScene::Draw() {
    if (m_dimBackground && g_pInterface)
        g_pInterface->DrawShade(
            (m_fadingIn || m_fadingOut) ? int16_t(m_fadeValue / 2.0f) : kDimAlpha, nullptr);
    if (m_movie) m_movie->Draw();
    if (m_movieScene) {
        m_textList.Draw();
        return;
    }
    DrawObjects();
    DrawHintGlow();
    m_emitters.DrawEmitters();
    if (g_pInGameBar && m_showInterface && g_pSceneManager &&
        g_pSceneManager->GetInterfaceScene() == this) {
        if (g_pDialogue) g_pDialogue->Draw();
        if (g_pTutorial) g_pTutorial->Draw();
        g_pInGameBar->Draw(this);
    }
    if (m_controller) {
        m_controller->DrawOverlay();
        m_controller->DrawTop();
        // Nothing after the scene's own drawing may stay clipped.
        m_controller->RestoreClip();
    }
    m_textList.Draw();
}
