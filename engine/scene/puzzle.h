#pragma once
// The base of every scene controller: menus, dialogs, the hidden-object game and the puzzles.
// A scene creates its controller when it starts, owns it and reaches it only through the twenty
// virtual operations below, in their fixed order. The base also carries what every controller
// shares: its key and scene, its kind (which picks the in-game bar's buttons), the two caption
// lines, the saved viewport of a board clip, and the win banner that ends a puzzle.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/box_emitter.h"
#include "engine/objects/emitter_list.h"
#include "engine/objects/obj_sprite.h"
#include "platform/device.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

class CScene;
class CGameObject;

enum PuzzleKind : int16_t {
    PUZZLE_KIND_NONE = 0,    // menus, dialogs, solved puzzles
    PUZZLE_KIND_HOG = 1,     // the bar shows the list tab and the hint button
    PUZZLE_KIND_PUZZLE = 2,  // the instructions tab and the skip button
};

inline constexpr const char* kBannerPicture = "interface\\puzzle_complete.png";
inline constexpr const char* kWinSound = "sounds\\win1.ogg";
inline constexpr const char* kBurstTexture = "scenes\\effects\\particles\\circle_orange.tga";

class CPuzzle {
public:
    CPuzzle();
    CPuzzle(const CPuzzle&) = delete;
    CPuzzle& operator=(const CPuzzle&) = delete;

    // The virtual operations, in their fixed order.
    // Frees the captions and the banner and sets the full-screen viewport; the burst belongs to
    // the scene's emitter list.
    virtual ~CPuzzle();
    // Advances the win banner while the scene is current.
    virtual void Update(float seconds);
    virtual void DrawOverlay();
    // Just before the first object at depth 5000 or more.
    virtual void DrawUnderForeground();
    // Just before the first object at depth 0 or more.
    virtual void DrawUnderObjects();
    // Right after DrawOverlay: the win banner while it runs.
    virtual void DrawTop();
    virtual void OnLButtonDown(int16_t x, int16_t y);
    virtual void OnRButtonDown(int16_t x, int16_t y);
    virtual void OnLButtonUp(int16_t x, int16_t y);
    virtual void OnChar(char character);
    virtual void OnDeviceLost();
    virtual void OnDeviceReset();
    // "win" (ignoring case) starts the banner.
    virtual void OnAction(const char* word, const char* argument);
    virtual bool TestAction(const char* word, const char* argument);
    // Stores the scene and the key (cut to 15 characters).
    virtual void Init(const char* key, CScene* scene);
    virtual CGameObject* GetHintTarget();
    virtual bool IsCapturingInput();
    // Before any object is drawn; a clipping controller saves the viewport and sets its board.
    virtual void PreDraw();
    // Restores the viewport saved by a clip.
    virtual void EndUnderForeground();
    virtual bool IsSkipBlocked();

    // The chapter's puzzle row of the key gives the captions; an empty or missing text, and an
    // unknown key, leave that caption absent.
    void LoadCaptions(const char* key);
    void DrawCaptions();
    void StartWin();
    void UpdateWin(float seconds);
    void DrawWin();
    void EndWin();

    // The board clip: saves the current viewport and sets the clip flag when that succeeded,
    // then sets the viewport to the rectangle (x, y, width, height, depth 0 to 1).
    void BeginClip(int32_t x, int32_t y, int32_t width, int32_t height);
    // The clip idiom of PreDraw on a board object: its truncated position and image size.
    // Without a board nothing is clipped.
    void ClipToBoard(const CGameObject* board);
    // Puts the saved viewport back when a clip is in force. The scene calls it after its
    // objects, so no clip outlives the scene's own drawing.
    void RestoreClip();

    // The burst while it is still in the scene's emitter list; null once the list deleted it.
    CBoxEmitter* GetBurst() const;

    float m_bannerValue = 0.0f;
    int16_t m_winState = 0;                  // 0 idle, 1 to 8 while the banner runs
    std::unique_ptr<CObjSprite> m_banner;
    EmitterId m_burst = kNoEmitter;          // in the scene's emitter list, which owns it
    FixedText<16> m_key;
    char m_text[256] = {};                   // free for subclasses
    CScene* m_scene = nullptr;
    int16_t m_spareState = 0;                // free for subclasses
    float m_spareTimer = 0.0f;               // free for subclasses
    int16_t m_kind = PUZZLE_KIND_NONE;       // read by the in-game bar
    uint8_t m_keepObjectsOnResume = 0;       // the scene does not refresh its objects on resume
    uint8_t m_isHiddenObjectGame = 0;
    std::optional<std::string> m_caption1;
    std::optional<std::string> m_caption2;
    platform::RECT m_captionRect{165, 681, 855, 760};
    platform::D3DVIEWPORT9 m_savedViewport;
    uint8_t m_clipActive = 0;
};
