/*
 * Applies each change to g_pGameState->options at once and leaves the file for "done". A press on
 * a track starts a drag, Update moves the knob to g_mouseX while it lasts, and the release ends
 * it; SetVolume carries the position to the option and the sound channels. These steps share
 * m_drag, which names the track in hand and is DRAG_NONE between drags.
 */
#include "controllers/menus/ui_options.h"

#include "engine/game/game_state.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "shell/win_main.h"

namespace {

const ControllerRegistration kRegistration("ui_options", MakeController<CUiOptions>);

constexpr const char* kSliderPicture = "scenes\\ui\\art\\slider.png";
constexpr const char* kCheckPicture = "scenes\\ui\\art\\check.png";
constexpr const char* kSampleSound = "sounds\\tutorial.ogg";
constexpr int32_t kMusicTrackDrop = 80;
constexpr int16_t kPositions = 10;

void SetVolume(int16_t drag, int16_t position) {
    if (!g_pGameState) return;
    GameOptions& options = g_pGameState->options;
    // Positions 0 to 10 become volumes 0.0 to 1.0, so 7 is 0.7.
    const float volume = float(position) / 10.0f;
    if (drag == DRAG_MUSIC) {
        options.music = uint8_t(position);
        if (g_pSoundManager) g_pSoundManager->SetChannelVolume(volume, SOUND_MUSIC);
    } else if (drag == DRAG_SOUND) {
        options.sound = uint8_t(position);
        if (g_pSoundManager) {
            g_pSoundManager->SetChannelVolume(volume, SOUND_EFFECTS);
            g_pSoundManager->SetChannelVolume(volume, SOUND_MOVIE);
        }
    }
}

}  // namespace

CUiOptions::CUiOptions() = default;

CUiOptions::~CUiOptions() {
    if (m_drag != DRAG_NONE) platform::ReleaseCapture();
    m_slider.reset();
    m_check.reset();
}

void CUiOptions::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    m_slider = std::make_unique<CObjSprite>();
    m_slider->SetImage(kSliderPicture);
    m_check = std::make_unique<CObjSprite>();
    m_check->SetImage(kCheckPicture);
    LabelRect(m_scene, "hs_fullscreen", &m_fullScreenBox);
    LabelRect(m_scene, "hs_cursor", &m_cursorBox);
    ObjectRect(m_scene, "options_back", &m_soundTrack);
    m_musicTrack = m_soundTrack;
    m_musicTrack.top += kMusicTrackDrop;
    m_musicTrack.bottom += kMusicTrackDrop;
    // The division drops the remainder: a track 205 wide gives steps of 20, and the last position
    // lies 200 from the left edge.
    m_step = int16_t((m_soundTrack.right - m_soundTrack.left) / kPositions);
}

void CUiOptions::ToggleFullScreenBox() {
    if (!g_pGameState) return;
    const bool windowed = g_pGameState->options.fullScreen == 0;
    // Full screen may be tried from a window on any desktop, but leaving it needs a width above
    // 1024 and a height above 768, so 1280 by 768 is refused. On a refusal ToggleFullScreen is not
    // called at all.
    const bool largeDesktop = g_screenWidth > 1024 && g_screenHeight > 768;
    // A switch that failed went back to the mode that worked: the player hears why.
    if (!(windowed || largeDesktop) || !ToggleFullScreen()) RunMenuScript("scene open ui_ok resolution1");
}

void CUiOptions::OnLButtonDown(int16_t x, int16_t y) {
    // A box that lies over a track takes the press alone.
    if (PointInRect(m_fullScreenBox, x, y)) {
        ToggleFullScreenBox();
        return;
    }
    if (PointInRect(m_cursorBox, x, y)) {
        if (g_pGameState) g_pGameState->options.gameCursor = g_pGameState->options.gameCursor ? 0 : 1;
        // The system cursor shows or hides at once, not at the next mouse move.
        if (g_hWnd) platform::PostMessage(g_hWnd, platform::WM_SETCURSOR, 0, 0);
        return;
    }
    // DragTo divides by the step, so a track without one takes no press.
    if (m_drag != DRAG_NONE || m_step <= 0) return;
    if (PointInRect(m_soundTrack, x, y)) m_drag = DRAG_SOUND;
    else if (PointInRect(m_musicTrack, x, y)) m_drag = DRAG_MUSIC;
    if (m_drag == DRAG_NONE) return;
    // The knob goes where the press is: a click may be released before the next frame.
    DragTo(g_mouseX);
    // With the capture, the release is still reported when the cursor has left the window, so the
    // drag can end.
    platform::SetCapture(g_hWnd);
}

const platform::RECT& CUiOptions::DraggedTrack() const {
    return m_drag == DRAG_MUSIC ? m_musicTrack : m_soundTrack;
}

void CUiOptions::DragTo(float mouseX) {
    if (m_drag == DRAG_NONE || m_step <= 0) return;
    const int32_t left = DraggedTrack().left;
    // The knob starts at the left edge and takes up to ten steps, each once the cursor is past the
    // middle of the next gap. With left 100 and a step of 20, a cursor at 135 passes 110 and 130
    // but not 150, so the knob stops at 140, position 2. A cursor beyond either end gives 0 or 10.
    int32_t knob = left;
    for (int i = 0; i < kPositions; ++i)
        if (mouseX > float(knob + m_step / 2)) knob += m_step;
    m_knobX = int16_t(knob);
    SetVolume(m_drag, int16_t((knob - left) / m_step));
}

void CUiOptions::Update(float seconds) {
    CPuzzle::Update(seconds);
    DragTo(g_mouseX);
}

void CUiOptions::EndDrag() {
    if (m_drag == DRAG_NONE) return;
    const int32_t left = DraggedTrack().left;
    // SetVolume and the sample test below still need m_drag, so it is cleared only after them.
    if (m_step > 0) SetVolume(m_drag, int16_t((m_knobX - left) / m_step));
    if (m_drag == DRAG_SOUND && g_pSoundManager)
        g_pSoundManager->PlaySound(kSampleSound, SOUND_EFFECTS, false, false, true);
    m_drag = DRAG_NONE;
    platform::ReleaseCapture();
}

void CUiOptions::OnLButtonUp(int16_t, int16_t) { EndDrag(); }

void CUiOptions::OnChar(char character) {
    if (character == 27 || character == 13) OnAction("done", nullptr);
}

void CUiOptions::OnAction(const char* word, const char*) {
    // The given answer is tested before the write, so a second "done" does not write the file
    // again.
    if (CompareNoCase(word, "done") != 0 || m_answer.Given()) return;
    if (g_pGameState) g_pGameState->WriteOptions();
    m_answer.Give("scene close");
}

void CUiOptions::DrawOverlay() {
    if (!m_scene || !g_pGameState) return;
    const GameOptions& options = g_pGameState->options;
    const int16_t alpha = m_scene->GetAlpha();
    if (m_check) {
        if (options.fullScreen)
            m_check->DrawAt(float(m_fullScreenBox.left + 3), float(m_fullScreenBox.top - 3), 0.0f,
                            alpha, 0.0f);
        if (options.gameCursor)
            m_check->DrawAt(float(m_cursorBox.left + 3), float(m_cursorBox.top - 3), 0.0f, alpha, 0.0f);
    }
    if (!m_slider) return;
    const int32_t half = m_slider->m_imageWidth / 2;
    // A dragged knob is drawn at m_knobX, a resting one from its option: left 100, step 20 and
    // option 7 give 240. Half the picture's width is then taken off to centre it there.
    const int32_t musicX = m_drag == DRAG_MUSIC ? m_knobX : m_musicTrack.left + m_step * options.music;
    const int32_t soundX = m_drag == DRAG_SOUND ? m_knobX : m_soundTrack.left + m_step * options.sound;
    m_slider->DrawAt(float(musicX - half), float(m_musicTrack.top), 0.0f, alpha, 0.0f);
    m_slider->DrawAt(float(soundX - half), float(m_soundTrack.top), 0.0f, alpha, 0.0f);
}

void CUiOptions::OnDeviceLost() {
    CPuzzle::OnDeviceLost();
    if (m_slider) m_slider->OnDeviceLost();
    if (m_check) m_check->OnDeviceLost();
}

void CUiOptions::OnDeviceReset() {
    CPuzzle::OnDeviceReset();
    if (m_slider) m_slider->OnDeviceReset();
    if (m_check) m_check->OnDeviceReset();
}
