#pragma once
// The yes/no dialog: asks the interface text named by the scene's argument and answers with the
// script its key gives for "yes" or "no" (Enter and Escape, or the dialog's buttons).

#include "controllers/menus/menu_support.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"

class CUiYesNo : public CPuzzle {
public:
    CUiYesNo();

    void DrawOverlay() override;
    void OnChar(char character) override;
    // "yes" and "no" run the answer of the scene's key; the base is not called.
    void OnAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    // Empty without a "message_back" object: no text is drawn then.
    platform::RECT m_textRect;

private:
    DialogAnswer m_answer;
};

// The script a key answers with; null when the answer leaves the dialog open.
const char* YesNoAnswer(const char* key, bool yes);
