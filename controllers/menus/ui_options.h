#pragma once
// The options dialog: full screen and the game's own cursor as check boxes, and the sound and
// music volumes as sliders of eleven positions that take effect while the knob is dragged. The
// options file is written when the dialog is left with "done", Escape or Enter.

#include <cstdint>
#include <memory>

#include "controllers/menus/menu_support.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"

enum OptionsDrag : int16_t { DRAG_NONE = 0, DRAG_MUSIC = 1, DRAG_SOUND = 2 };

class CUiOptions : public CPuzzle {
public:
    CUiOptions();
    // Releases the mouse when the dialog goes during a drag.
    ~CUiOptions() override;

    void Update(float seconds) override;
    void DrawOverlay() override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    void OnLButtonUp(int16_t x, int16_t y) override;
    void OnChar(char character) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // "done" writes the options and closes.
    void OnAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    std::unique_ptr<CObjSprite> m_slider;  // the knob
    std::unique_ptr<CObjSprite> m_check;   // the tick
    platform::RECT m_fullScreenBox;
    platform::RECT m_cursorBox;
    platform::RECT m_musicTrack;
    platform::RECT m_soundTrack;
    int16_t m_step = 0;                    // pixels between slider positions; 0: no sliders
    int16_t m_drag = DRAG_NONE;
    int16_t m_knobX = 0;

private:
    void ToggleFullScreenBox();
    // The knob snapped to the position nearest the cursor; the option and the channels follow.
    void DragTo(float mouseX);
    void EndDrag();
    const platform::RECT& DraggedTrack() const;

    DialogAnswer m_answer;
};
