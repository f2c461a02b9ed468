#pragma once
// The message dialog: the interface text named by the scene's argument ("scene open ui_ok
// taken"), centred in the dialog's "message_back" object, until Enter, Escape or its button
// closes it.

#include "controllers/menus/menu_support.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"

class CUiOk : public CPuzzle {
public:
    CUiOk();

    void DrawOverlay() override;
    void OnChar(char character) override;
    void Init(const char* key, CScene* scene) override;

    // Empty without a "message_back" object: no text is drawn then.
    platform::RECT m_textRect;

private:
    DialogAnswer m_answer;
};
