/*
 * Turns the cursor entering and leaving an invisible region into one show or hide of another scene
 * object, with a sound on entering. Update compares the fresh hit test with m_mouseOver, so only a
 * change of state acts and a resting cursor does nothing. Load reads the sprite's part before the
 * hot spot's own block, in the order they are stored.
 */
#include "engine/objects/obj_hotspot.h"

#include "engine/game/interface.h"
#include "engine/objects/class_blocks.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/app_loop.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace {

bool HasText(const OwnedText& text) { return text && text[0] != '\0'; }

}  // namespace

CObjHotSpot::CObjHotSpot() {
    m_classId = CLASS_HOTSPOT;
    m_position = platform::D3DXVECTOR3{400.0f, 300.0f, 5000.0f};
}

CObjHotSpot::~CObjHotSpot() = default;

// The false result makes the sprite's SetImage return before it creates a sprite.
bool CObjHotSpot::LoadImage(const char*) { return false; }

bool CObjHotSpot::HasMouseOverObject() const {
    return HasText(m_mouseOverObject) && CompareNoCase(m_mouseOverObject.get(), kParticlesMouseOver) != 0;
}

void CObjHotSpot::ShowMouseOverObject(bool show) {
    if (!HasMouseOverObject() || !g_pCurrentScene) return;
    // Looked up by name at each change instead of being kept, so an object no longer in the scene
    // is simply skipped.
    CGameObject* object = g_pCurrentScene->FindObject(m_mouseOverObject.get(), 0, CLASS_NONE);
    if (!object) return;
    if (show) object->Show();
    else object->Hide();
}

void CObjHotSpot::Update(float seconds) {
    CObjSprite::Update(seconds);
    // While input is refused the state stays, so an object shown stays shown until the cursor
    // is found off the hot spot again.
    if (!g_pInterface || !g_pInterface->IsInputAllowed()) return;
    // A hot spot whose event stops being available under a resting cursor counts as left, which
    // hides its object.
    const bool on = HitTest(TruncateToInt16(g_mouseX), TruncateToInt16(g_mouseY), 1) && HasEvent();
    if (on && !m_mouseOver) {
        m_mouseOver = 1;
        ShowMouseOverObject(true);
        if (g_pSoundManager && HasText(m_mouseOverSound))
            g_pSoundManager->PlaySound(m_mouseOverSound.get(), SOUND_EFFECTS, false, false, false);
    } else if (!on && m_mouseOver) {
        m_mouseOver = 0;
        ShowMouseOverObject(false);
    }
}

void CObjHotSpot::OnClick() {
    if (g_pSoundManager && HasText(m_clickSound))
        g_pSoundManager->PlaySound(m_clickSound.get(), SOUND_EFFECTS, false, false, false);
    CGameObject::OnClick();
}

bool CObjHotSpot::Load(MemFile* file) {
    const bool loaded = CObjSprite::Load(file);
    ReadHotSpotBlock(file);
    return loaded;
}

void CObjHotSpot::ReadHotSpotBlock(MemFile* file) {
    ReadClassBlock<HotSpotBlockLayout>(file, m_mouseOverObject, m_mouseOverSound, m_clickSound);
}
