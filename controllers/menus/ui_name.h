#pragma once
// The player name dialog: the player types a name of letters, digits and single spaces.
// Opened with "first" it names the first player itself and cannot be cancelled; otherwise it
// hands the name to the dialog beneath as "action player <name>".

#include <cstdint>
#include <memory>

#include "controllers/menus/menu_support.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

class CUiName : public CPuzzle {
public:
    CUiName();
    ~CUiName() override;

    void Update(float seconds) override;
    void DrawOverlay() override;
    void OnChar(char character) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // "ok" and "cancel".
    void OnAction(const char* word, const char* argument) override;
    // "ok" while a name is typed; "cancel" unless the dialog names the first player.
    bool TestAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    // Letters and digits of plain ASCII, and a space after anything but a space.
    bool IsAllowedChar(char character) const;

    FixedText<16> m_name;
    platform::RECT m_nameRect;  // from "name_back"; without one, names have no width limit
    std::unique_ptr<CObjSprite> m_caret;
    float m_blinkTimer = 0.0f;
    int16_t m_caretShown = 0;

private:
    bool FirstPlayer() const;

    bool m_hasNameRect = false;
    DialogAnswer m_answer;
};
