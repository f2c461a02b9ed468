#pragma once
// One place, menu or dialog of the game, loaded from its scene file: its objects, controller
// line, interface and dimming flags, and its music, event, hint and skip lists. A loaded scene
// starts with a fade, chooses its music, applies its objects' visibility conditions, runs its
// scene event and creates its controller; every frame it advances fades, objects, controller,
// movie and emitters, and draws its objects by depth with the controller's hooks between them.
// It answers the searches by which scripts, the interface and controllers find objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game/text_manager.h"
#include "engine/objects/box_emitter.h"
#include "engine/objects/circle_emitter.h"
#include "engine/objects/conditional_entry.h"
#include "engine/objects/emitter_list.h"
#include "engine/objects/game_object.h"
#include "engine/objects/obj_sprite.h"
#include "engine/objects/object_factory.h"
#include "engine/objects/object_record.h"
#include "engine/scene/movie.h"
#include "engine/scene/puzzle.h"
#include "shell/fixed_text.h"
#include "shell/mem_file.h"

// Scene-file chunk tags; any other tag starts an object record.
inline constexpr uint32_t kSceneNameTag = MakeTag("SCEN");
inline constexpr uint32_t kControllerTag = MakeTag("PUZZ");
inline constexpr uint32_t kPreviousSceneTag = MakeTag("PREV");
inline constexpr uint32_t kShowInterfaceTag = MakeTag("SHOW");
inline constexpr uint32_t kDimBackgroundTag = MakeTag("LOAD");
inline constexpr uint32_t kScrollingTag = MakeTag("SCRL");
inline constexpr uint32_t kMusicTag = MakeTag("MUSC");
inline constexpr uint32_t kEventsTag = MakeTag("EVNT");
inline constexpr uint32_t kHintsTag = MakeTag("HINT");
inline constexpr uint32_t kSkipsTag = MakeTag("SKIP");
inline constexpr uint32_t kDoneTag = MakeTag("DONE");

// Room of the hint and skip scripts handed out by GetHint and GetSkip.
inline constexpr size_t kSceneScriptSize = 260;
inline constexpr int16_t kBackgroundDepth = -5000;
inline constexpr int16_t kForegroundDepth = 5000;
inline constexpr const char* kMovieSceneName = "emptymoviescene";

// How the last Load went: the scene keeps whatever was read in every case.
enum SceneReadStatus : int16_t {
    SCENE_READ_LOADED = 0,
    SCENE_READ_NO_FILE = 1,
    SCENE_READ_DAMAGED = 2,  // ended before "DONE", inside a chunk or record, or an unknown tag
};

class CScene {
public:
    // Empty, with its two persistent emitters (the scene circle, never started, and the sparks
    // of a "particles" hot spot).
    CScene();
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // A fresh object list, then the file read chunk by chunk and the pop-up centred. A null
    // path leaves the scene empty (the movie scene). False only when the file cannot be opened.
    bool Load(const char* path);
    SceneReadStatus GetReadStatus() const { return m_readStatus; }
    // A scene whose background is not 1024 by 768 becomes a centred, dimming pop-up; a
    // background without a picture (size 0) counts as none.
    void CentrePopup();

    void Start(uint8_t fade, uint8_t notify);
    void Close(uint8_t fade, uint8_t notify);
    // The scene below a closed pop-up is current again: objects refreshed (unless the
    // controller keeps them), music updated; scene events do not run again.
    void Resume();
    void Update(float seconds);
    void Draw();
    void OnDeviceLost();
    void OnDeviceReset();

    // From the first word of the controller line; nothing for an empty line, an unknown word or
    // when the scene already has a controller.
    void CreateController();
    // The scene file's name, less its folder and extension, as the profile's location; names
    // the profile cannot hold whole are not remembered.
    void RememberLocation();
    void RefreshObjects();
    // Depth 0 only: every true music entry plays on the music channel, the rest is removed.
    void UpdateMusic();
    bool IsMusicSelected(const char* file);
    void RunSceneEvents();
    // A new movie player, in place of the one before, plays the movie once.
    void PlayMovie(const char* name);
    // The truncated fade value while fading, else 255.
    int16_t GetAlpha() const;

    bool IsClosing() const { return m_fadingOut != 0; }
    bool IsClosed() const { return m_closed != 0; }

    // The index-th object (from 0, in list order) whose name contains the text ignoring case,
    // or a hot spot whose label equals it; class id 0 is any class.
    CGameObject* FindObject(const char* name, int16_t index, uint32_t classId);
    CGameObject* FindObjectByType(uint32_t classId, int16_t index);
    CGameObject* FindObjectByLabel(const char* label, int16_t index);
    // The n-th hit from the top among the visible objects; none while the controller captures
    // input. The unused value is kept for the callers' shape.
    CGameObject* GetObjectAt(int16_t x, int16_t y, int16_t n, uint32_t unused, uint8_t pixelTest);
    // The top-most item hit by its pixels; an opaque sprite that does not scroll and takes
    // clicks stops the search.
    CGameObject* GetItemAt(int16_t x, int16_t y);
    // Stable by depth, ascending: equal depths keep their list order.
    static void SortByDepth(CGameObject** objects, int16_t count);

    // The first true hint (skip) entry's script, cut to outSize - 1 characters; out may be null.
    // False, with out emptied, when none holds.
    bool GetHint(char* out = nullptr, size_t outSize = kSceneScriptSize);
    bool GetSkip(char* out = nullptr, size_t outSize = kSceneScriptSize);
    // Only for the current scene.
    void OnHintButton();
    void OnSkipButton();
    // The chime, a ring of sparkles about the object and, with an item name, its glow picture.
    void ShowHint(CGameObject* object, const char* item);
    void ClearHintGlow();
    // The hint sparkle while it is still in the emitter list; null once the list deleted it.
    CCircleEmitter* GetHintSparkle() const;

    FixedText<256> m_sceneName;
    FixedText<32> m_controllerLine;
    FixedText<32> m_argument;
    FixedText<32> m_previousScene;
    std::unique_ptr<CObjectFactory> m_objects;
    std::unique_ptr<CPuzzle> m_controller;
    std::vector<ConditionalEntry> m_music;
    std::vector<ConditionalEntry> m_events;
    std::vector<ConditionalEntry> m_hints;
    std::vector<ConditionalEntry> m_skips;
    int16_t m_showInterface = 1;
    int16_t m_dimBackground = 0;
    int16_t m_scrolling = 0;
    float m_fadeValue = 0.0f;
    uint8_t m_fadingIn = 0;
    uint8_t m_fadingOut = 0;
    float m_fadeSpeed = 500.0f;
    uint8_t m_closed = 0;
    int16_t m_depth = 0;
    std::unique_ptr<CMovie> m_movie;
    uint8_t m_movieScene = 0;
    CEmitterList m_emitters;
    CCircleEmitter* m_sceneCircle = nullptr;   // owned by the emitter list, persistent
    CBoxEmitter* m_particles = nullptr;        // owned by the emitter list, persistent
    EmitterId m_hintSparkle = kNoEmitter;      // looked up in the emitter list each time
    std::unique_ptr<CObjSprite> m_hintGlow;
    float m_hintGlowTime = 0.0f;
    CTextManager m_textList;
    uint8_t m_notify = 0;

private:
    void ReadFile(MemFile* file);
    bool ReadChunk(MemFile* file, uint32_t tag);
    void FitParticles(CGameObject* spot);
    // The visible objects, at most 1000, in list order; the count.
    int16_t CollectVisible(CGameObject** out);
    // The same objects in drawing order (as CollectVisible then SortByDepth would give them),
    // taken from the kept depth order.
    int16_t CollectVisibleByDepth(CGameObject** out);
    // Brings the kept depth order up to date with the list and the objects' depths.
    void UpdateDepthOrder();
    void CompleteScene();
    void DrawObjects();
    void DrawHintGlow();

    SceneReadStatus m_readStatus = SCENE_READ_NO_FILE;

    // Every object of the list in drawing order, kept between draws and searches: depths are
    // set directly by scripts and controllers, so each use compares the list and the depths with
    // those the order was made from, and orders again only after a change.
    struct DepthSlot {
        CGameObject* object;
        float depth;
    };
    std::vector<DepthSlot> m_depthSlots;  // by list position: the object and its ordered depth
    std::vector<uint32_t> m_depthOrder;   // list positions, by depth, equal depths in list order
    // A depth that is no number orders nothing the same way twice: sorted as written each time.
    bool m_depthUnordered = false;
};
