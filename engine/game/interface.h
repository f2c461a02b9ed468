#pragma once
// The screen interface: one object that draws everything lying over the scenes (the tips
// overlay, the game's own cursor or the item held on it, the black screen fade, the pause
// screen and its own texts), offers the shade rectangle behind pop-ups, keeps the blink, pulse
// and tips timers, owns the fonts and the interface texts, and routes every button press and
// typed character to whoever should get it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game/interface_fonts.h"
#include "engine/game/interface_texts.h"
#include "engine/game/text_manager.h"
#include "platform/com_ptr.h"
#include "platform/win_types.h"

class CEventLoop;
class CGameObject;
class CObjSprite;
class CPuzzle;
class CScene;
namespace platform {
class IDirect3DTexture9;
}

// The cursor number of a scene object and the interface's cursor pictures.
enum CursorType : int16_t {
    CURSOR_DEFAULT = 0,
    CURSOR_LOOK = 1,
    CURSOR_TAKE = 2,
    CURSOR_FORWARD = 3,
    CURSOR_BACK = 4,
    CURSOR_LEFT = 5,
    CURSOR_RIGHT = 6,
    CURSOR_UPLEFT = 7,
    CURSOR_UPRIGHT = 8,
    CURSOR_COUNT = 9,
};

enum ScreenFadeMode : int16_t {
    SCREEN_FADE_IDLE = 0,
    SCREEN_FADE_OUT = 1,  // alpha rises to 255 and stays: the screen rests black
    SCREEN_FADE_IN = 2,   // alpha falls to 0, then idle
};

inline constexpr float kBlinkSeconds = 0.33f;
inline constexpr float kPulseMin = 1.0f;
inline constexpr float kPulseMax = 1.25f;
inline constexpr float kTipsHeld = 2.0f;      // set by the bar's tips button while it is held
inline constexpr float kTipsReleased = 1.99f;
inline constexpr int16_t kPauseShadeAlpha = 224;
inline constexpr size_t kClickScriptSize = 512;

// The cursor pictures by CursorType.
extern const char* const kCursorPictures[CURSOR_COUNT];

class CInterface;
extern CInterface* g_pInterface;

class CInterface {
public:
    // Becomes g_pInterface when none is registered; loads the interface texts, the fonts and the
    // cursors.
    CInterface();
    virtual ~CInterface();
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;

    void LoadInterfaceTexts();
    // Writes the not-found text, then the first matching row's text, cut to dstSize - 1.
    bool GetInterfaceText(const char* key, char* dst, size_t dstSize) const;
    template <size_t N>
    bool GetInterfaceText(const char* key, char (&dst)[N]) const {
        return GetInterfaceText(key, dst, N);
    }

    // The fonts and text primitives (see CInterfaceFonts).
    void LoadFonts();
    TextSize MeasureText(int16_t font, const char* text);
    TextBox MeasureTextBox(int16_t font, const platform::RECT& rect, const char* text,
                           uint32_t format);
    int16_t DrawText(int16_t font, const platform::RECT& rect, uint32_t colour, const char* text,
                     int16_t alpha, uint32_t format);
    void DrawTextLine(int16_t font, float x, float y, uint32_t colour, const char* text,
                      int16_t alpha);
    void BeginText(int16_t font);
    void EndText(int16_t font);
    CInterfaceFonts* Fonts() const { return m_fonts.get(); }
    // Tests give the interface fonts with fake metrics.
    void SetFonts(std::unique_ptr<CInterfaceFonts> fonts);

    void LoadCursors();
    void Update(float seconds);
    void Draw();

    // Starts a screen fade (mode 1 or 2) at this speed in alpha units per second; the waiter,
    // or the script engine when none is given, hears "fade" once when it ends.
    void StartFade(int16_t mode, CEventLoop* waiter, float speed);
    void UpdateFade(float seconds);
    bool IsFadeIdle() const { return m_fadeMode == SCREEN_FADE_IDLE; }
    // Holds the screen black without a waiter (start-up, before the first scene fades in).
    void HoldScreenBlack();
    // A black quad of this alpha over the rectangle, or over the whole screen; nothing for 0.
    void DrawShade(int16_t alpha, const platform::RECT* rect);
    void DrawTips();
    void DrawCursor(int16_t cursor);
    bool IsMouseInWindow() const;
    // The number of the cursor Draw shows now (0 unless the object under it can act).
    int16_t ChooseCursor();

    void OnDeviceLost();
    void OnDeviceReset();

    // Whether the player may act on the scene now.
    bool IsInputAllowed();
    void OnLButtonDown(int16_t x, int16_t y);
    void OnLButtonUp(int16_t x, int16_t y);
    void OnRButtonDown(int16_t x, int16_t y);
    void OnRButtonUp(int16_t x, int16_t y);
    void OnChar(char character);

    // The cursor picture of a number, null outside 0 to 8.
    CObjSprite* CursorSprite(int16_t cursor) const;

    // State read and set directly by the shell, the script commands, scenes and the bar.
    int16_t m_fadeMode = SCREEN_FADE_IDLE;
    float m_fadeAlpha = 0.0f;
    float m_fadeSpeed = 1000.0f;
    CEventLoop* m_fadeWaiter = nullptr;  // none: the script engine at the fade's end
    uint8_t m_fadeSignalPending = 0;     // the running fade has yet to send "fade"
    uint8_t m_blink = 0;                 // toggles every 0.33 s
    float m_blinkTimer = kBlinkSeconds;
    CGameObject* m_objectUnderCursor = nullptr;
    float m_cursorPulse = kPulseMin;     // 1.0 to 1.25, also read by the tutorial's arrows
    int16_t m_pulseDirection = 0;        // 0 growing, 1 shrinking
    float m_tipsTimer = 0.0f;            // seconds of the tips overlay
    std::vector<InterfaceText> m_interfaceTexts;
    CTextManager m_textList;

private:
    void DrawPauseScreen();
    void UpdateTimers(float seconds);
    void SendFadeDone();
    // Steps 7 and 8 of the click road; true when the click was handled.
    bool ClickObject(CScene* scene, CGameObject* object);
    void ClickOutsidePopup(CScene* scene, int16_t x, int16_t y);
    bool ItemHeld() const;
    void DropHeldItem();
    platform::IDirect3DTexture9* ShadeTexture();

    std::unique_ptr<CInterfaceFonts> m_fonts;
    std::unique_ptr<CObjSprite> m_cursors[CURSOR_COUNT];
    // One white texel, tinted black by the shade's vertices.
    platform::ComPtr<platform::IDirect3DTexture9> m_shadeTexture;
};
