#pragma once
// The base of every scene object: place, depth, rotation, scale, tint and alpha, the image name,
// the click, description and cursor texts with their conditions, the visibility condition, the
// hit rectangle or polygon, the object's own sound, and the fade and zoom animations whose end
// is reported to the waiting script engine. Load reads the object record of a scene file; each
// class then reads its own blocks behind it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/objects/conditional_entry.h"
#include "engine/objects/object_record.h"
#include "platform/d3dx_math.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"
#include "shell/mem_file.h"

class CEventLoop;

// An object's class and its record tag in scene files.
enum ObjectClassId : uint32_t {
    CLASS_NONE = 0,
    CLASS_SPRITE = MakeTag("2DOB"),
    CLASS_ANIM = MakeTag("2DAN"),
    CLASS_BINK = MakeTag("BINK"),
    CLASS_HOTSPOT = MakeTag("SPOT"),
    CLASS_ITEM = MakeTag("ITEM"),
    CLASS_PATH = MakeTag("PATH"),
    CLASS_PARTICLES = MakeTag("PART"),
};

struct PolygonPoint {
    int32_t x = 0;
    int32_t y = 0;
};

enum FadeState : int16_t { FADE_NONE = 0, FADE_OUT = 1, FADE_IN = 2 };
enum ZoomState : int16_t { ZOOM_NONE = 0, ZOOM_OUT = 1, ZOOM_IN = 2 };

// Truncation toward zero of float coordinates to whole numbers, saturating at the type's range
// (NaN gives 0), so content values far outside the screen stay defined.
int16_t TruncateToInt16(float value);
int32_t TruncateToInt32(float value);

// Degrees to the radians of an object's roll, and back.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.2957763671875f;

class CGameObject {
public:
    CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // The virtual operations, in their fixed order.
    virtual ~CGameObject();
    // Stores the path as the name; the drawing classes load the picture.
    virtual bool SetImage(const char* path);
    // Draws once at (x, y, z) with this alpha (-1: the object's own) and angle in degrees
    // (0: the object's own roll), shown; the object is left exactly as it was.
    virtual void DrawAt(float x, float y, float z, int16_t alpha, float angle);
    virtual void Draw();
    // Advances the fade, then the zoom; in the frame in which a fade ends the zoom waits.
    virtual void Update(float seconds);
    virtual void OnClick();
    virtual bool HitTestPixel(int16_t x, int16_t y, uint8_t pixelExact, uint8_t visibleOnly);
    // The polygon when there is one, else the rectangle; never for paths or objects without
    // either.
    virtual bool HitTest(int16_t x, int16_t y, uint8_t visibleOnly);
    virtual void BeginDrag(int16_t x, int16_t y);
    // Moves the object by the pointer's movement unless it is locked; the hit areas stay.
    virtual void Drag(int16_t x, int16_t y);
    virtual void EndDrag(int16_t x, int16_t y);
    // Reads the object record, then SetImage (name); the result is SetImage's.
    virtual bool Load(MemFile* file);
    // Shows the object when its visibility condition is none, empty or holds, else hides it.
    virtual void Refresh();
    virtual bool IsVisible();
    virtual void Reserved(uint32_t value);
    // Hiding stops the object's sound and showing starts it (when the sound flag is set).
    virtual void Hide();
    virtual void Show();
    virtual void OnDeviceLost();
    virtual void OnDeviceReset();
    // Moves the object with its hit rectangle (unless empty) and polygon.
    virtual void Move(int16_t dx, int16_t dy);
    virtual void FadeIn(CEventLoop* waiter);
    virtual void FadeOut(CEventLoop* waiter);

    // A default event that is not none, or an event entry whose condition holds.
    bool HasEvent();
    // The first event whose condition holds (only conditions containing "using" when usingOnly),
    // else the default event unless usingOnly. Copies at most outSize - 1 characters into out
    // (which may be null); out is emptied first.
    bool GetEvent(char* out, size_t outSize, uint8_t usingOnly);
    template <size_t N>
    bool GetEvent(char (&out)[N], uint8_t usingOnly) { return GetEvent(out, N, usingOnly); }
    bool GetDescription(char* out, size_t outSize, uint8_t usingOnly);
    template <size_t N>
    bool GetDescription(char (&out)[N], uint8_t usingOnly) { return GetDescription(out, N, usingOnly); }
    // The cursor number of the first cursor entry whose condition holds, else the default.
    int16_t GetCursor();
    // Leaves out unchanged when there is no such point.
    void GetPolygonPoint(int16_t index, PolygonPoint* out) const;
    int16_t GetPolygonCount() const { return int16_t(m_polygon.size()); }
    // Bounds of the polygon points, starting from left = top = 9999 and right = bottom = 0.
    void GetPolygonBounds(platform::RECT* out) const;
    // The centre of the polygon's bounds, else of a hit rectangle wider than 0, else of the
    // image at the position.
    void GetCentre(int16_t* x, int16_t* y) const;
    // The even-odd crossing test on whole numbers.
    bool PointInPolygon(int16_t x, int16_t y) const;
    bool HasHitRect() const;

    // State, read and set directly by the scene, its scripts and controllers.
    platform::D3DXVECTOR3 m_rotation;        // yaw, pitch, roll in radians
    platform::D3DXVECTOR3 m_position;        // x and y on the 1024 x 768 screen, z = depth
    platform::D3DXVECTOR3 m_dragPoint;
    platform::D3DXVECTOR3 m_rotationCentre;
    platform::D3DXMATRIX m_world;
    platform::D3DMATERIAL9 m_material;       // the diffuse colour is the tint
    int16_t m_alpha = 255;
    FixedText<256> m_name;                   // the image path
    OwnedText m_description;
    OwnedText m_event;
    OwnedText m_visibleCondition;
    std::vector<ConditionalEntry> m_descriptions;
    std::vector<ConditionalEntry> m_events;
    std::vector<ConditionalEntry> m_cursors;  // values are cursor numbers as decimal text
    uint32_t m_classId = CLASS_NONE;
    int16_t m_imageWidth = 0;
    int16_t m_imageHeight = 0;
    uint8_t m_visible = 0;
    int16_t m_defaultCursor = 0;
    platform::RECT m_hitRect;
    platform::D3DXVECTOR3 m_scale{1.0f, 1.0f, 1.0f};
    uint8_t m_reserved1 = 1;
    CEventLoop* m_waiter = nullptr;           // told when a fade, zoom or animation ends; not owned
    uint8_t m_locked = 0;
    uint8_t m_ignoreClicks = 0;
    OwnedText m_soundFile;
    uint8_t m_soundFlag = 0;
    int16_t m_soundStartFrame = 0;
    std::vector<PolygonPoint> m_polygon;      // replaces the hit rectangle when not empty
    int16_t m_fadeState = FADE_NONE;
    float m_fadeValue = 0.0f;
    float m_fadeSpeed = 500.0f;
    int16_t m_zoomState = ZOOM_NONE;
    float m_zoomValue = 0.0f;
    float m_zoomSpeed = 5.0f;
    uint8_t m_reserved2 = 0;

protected:
    // The record's fields, as many as its count says; SetImage is left to Load.
    void ReadRecord(MemFile* file);
    static void ResetMaterial(platform::D3DMATERIAL9* material);

private:
    bool FindEntry(const std::vector<ConditionalEntry>& list, uint8_t usingOnly,
                   const ConditionalEntry** found);
};
