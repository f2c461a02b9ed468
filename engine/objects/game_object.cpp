/*
 * Gives a scene object its shared behaviour: reading from a file record, showing and hiding, fades
 * and zooms, dragging, hit tests and texts chosen by condition. Load fills the members from the
 * record, then hands the name to SetImage. FadeIn and FadeOut only set the starting state; later
 * Update calls carry it on and tell m_waiter when it ends. Refresh turns the visibility condition
 * into Show or Hide, which also start and stop the object's sound. Lookups in the conditional
 * lists take the first entry that holds.
 */
#include "engine/objects/game_object.h"

#include <algorithm>
#include <cstdint>

#include "engine/game/leading_number.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/script_conditions.h"
#include "shell/fixed_text.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

using platform::D3DMATERIAL9;
using platform::RECT;

namespace {

// The crossing test's product of two coordinate differences (33 bits each) needs 66 bits.
__extension__ typedef __int128 WideInt;

bool HasText(const OwnedText& text) { return text && text[0] != '\0'; }

void CopyOut(char* out, size_t outSize, const char* text) {
    if (out && outSize > 0) CopyText(out, outSize, text ? text : "");
}

}  // namespace

int16_t TruncateToInt16(float value) {
    if (!(value == value)) return 0;
    // Both limits are exact as floats, so after the clamp the cast cannot leave the int16 range:
    // 40000 gives 32767.
    return int16_t(std::clamp(value, -32768.0f, 32767.0f));
}

int32_t TruncateToInt32(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

CGameObject::CGameObject() { ResetMaterial(&m_material); }

CGameObject::~CGameObject() = default;

void CGameObject::ResetMaterial(D3DMATERIAL9* material) {
    material->Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material->Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    material->Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    material->Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    material->Power = 5.0f;
}

bool CGameObject::SetImage(const char* path) {
    // Load passes the buffer of m_name itself. The pointer test skips that pointless copy onto
    // itself, and a null path clears the name.
    if (path != m_name.c_str()) m_name = path ? path : "";
    return false;
}

// Lends the object another place and look for one Draw, then puts its own back. An alpha of -1 or
// an angle of 0 keeps the object's own value; the angle is in degrees. m_visible is written
// directly because Show and Hide would also touch the sound.
void CGameObject::DrawAt(float x, float y, float z, int16_t alpha, float angle) {
    const uint8_t visible = m_visible;
    const platform::D3DXVECTOR3 position = m_position;
    const int16_t ownAlpha = m_alpha;
    const float roll = m_rotation.z;
    m_position = {x, y, z};
    if (alpha != -1) m_alpha = alpha;
    if (angle != 0.0f) m_rotation.z = angle * kDegreesToRadians;
    m_visible = 1;
    Draw();
    m_visible = visible;
    m_position = position;
    m_alpha = ownAlpha;
    m_rotation.z = roll;
}

void CGameObject::Draw() {}

void CGameObject::Update(float seconds) {
    if (m_fadeState == FADE_OUT) {
        // The fade is kept as a float because m_alpha would lose the fractions: at speed 50 a
        // frame of 0.016 s moves it by only 0.8.
        m_fadeValue -= seconds * m_fadeSpeed;
        if (m_fadeValue <= 0.0f) {
            m_alpha = 0;
            Hide();
            // The state is settled before the waiter is told, so a fade started from EventDone is
            // not overwritten here. The return also leaves any zoom standing still for this call.
            m_fadeState = FADE_NONE;
            if (m_waiter) m_waiter->EventDone("fade", nullptr);
            return;
        }
        m_alpha = int16_t(m_fadeValue);
    } else if (m_fadeState == FADE_IN) {
        m_fadeValue += seconds * m_fadeSpeed;
        if (m_fadeValue >= 255.0f) {
            m_alpha = 255;
            m_fadeState = FADE_NONE;
            if (m_waiter) m_waiter->EventDone("fade", nullptr);
            return;
        }
        m_alpha = int16_t(m_fadeValue);
    }
    if (m_zoomState == ZOOM_IN) {
        m_zoomValue += seconds * m_zoomSpeed;
        if (m_zoomValue >= 1.0f) {
            m_scale.x = m_scale.y = 1.0f;
            m_zoomState = ZOOM_NONE;
            if (m_waiter) m_waiter->EventDone("zoom", nullptr);
        } else {
            m_scale.x = m_scale.y = m_zoomValue;
        }
    } else if (m_zoomState == ZOOM_OUT) {
        m_zoomValue -= seconds * m_zoomSpeed;
        if (m_zoomValue <= 0.0f) {
            // The scale goes back to full size although the object is being hidden, so that the
            // next Show does not bring it back shrunk to nothing.
            m_scale.x = m_scale.y = 1.0f;
            m_zoomState = ZOOM_NONE;
            Hide();
            if (m_waiter) m_waiter->EventDone("zoom", nullptr);
        } else {
            m_scale.x = m_scale.y = m_zoomValue;
        }
    }
}

void CGameObject::OnClick() {}

bool CGameObject::HitTestPixel(int16_t, int16_t, uint8_t, uint8_t) { return false; }

bool CGameObject::HasHitRect() const {
    return m_hitRect.right > m_hitRect.left && m_hitRect.bottom > m_hitRect.top;
}

bool CGameObject::HitTest(int16_t x, int16_t y, uint8_t visibleOnly) {
    if (!HasHitRect() && m_polygon.empty()) return false;
    if (visibleOnly && !IsVisible()) return false;
    if (m_classId == CLASS_PATH) return false;
    // A polygon takes precedence: the rectangle is tested only for objects without one, with its
    // right and bottom edges outside.
    if (!m_polygon.empty()) return PointInPolygon(x, y);
    return x >= m_hitRect.left && x < m_hitRect.right && y >= m_hitRect.top && y < m_hitRect.bottom;
}

// Counts the edges that a horizontal ray from the point to the right crosses; an odd number means
// inside. The index wraps at count, so the last point joins the first and the polygon need not
// repeat it.
bool CGameObject::PointInPolygon(int16_t x, int16_t y) const {
    const size_t count = m_polygon.size();
    if (count == 0) return false;
    int crossings = 0;
    PolygonPoint p1 = m_polygon[0];
    for (size_t i = 1; i <= count; ++i) {
        const PolygonPoint p2 = m_polygon[i % count];
        // The lower y is excluded and the upper included, so a corner shared by two edges counts
        // once. At y 10 an edge from 0 to 10 counts and one from 10 to 20 does not. Level edges
        // never pass, which also keeps the division below from dividing by zero.
        if (y > std::min(p1.y, p2.y) && y <= std::max(p1.y, p2.y) && x <= std::max(p1.x, p2.x) &&
            p1.y != p2.y) {
            // Multiplying before dividing keeps the precision. For an edge from (0, 0) to (10, 20)
            // and y 10 this gives 10 * 10 / 20 = 5, so points up to x 5 count the crossing.
            const WideInt crossX = WideInt(int64_t(y) - p1.y) * (int64_t(p2.x) - p1.x) /
                                       (int64_t(p2.y) - p1.y) +
                                   p1.x;
            if (p1.x == p2.x || x <= crossX) ++crossings;
        }
        p1 = p2;
    }
    return crossings % 2 == 1;
}

void CGameObject::BeginDrag(int16_t x, int16_t y) { m_dragPoint = {float(x), float(y), m_dragPoint.z}; }

void CGameObject::Drag(int16_t x, int16_t y) {
    if (m_locked) return;
    // Moves by the distance since the last call, so the object keeps its offset from the pointer.
    // Only m_position follows; Move is the one that also shifts the hit rectangle and polygon.
    m_position.x += float(x) - m_dragPoint.x;
    m_position.y += float(y) - m_dragPoint.y;
    m_dragPoint.x = x;
    m_dragPoint.y = y;
}

void CGameObject::EndDrag(int16_t, int16_t) {}

void CGameObject::ReadRecord(MemFile* file) {
    const int fields = RecordFieldLimit([&] {
        int16_t n = 0;
        return ReadRecordI16(file, &n) ? n : int16_t(0);
    }());
    // Each step reads one field; a field the data cannot hold keeps its value.
    auto f32 = [&](float* v) { ReadRecordF32(file, v); };
    auto i32 = [&](int32_t* v) { ReadRecordI32(file, v); };
    auto u8 = [&](uint8_t* v) { ReadRecordU8(file, v); };
    auto i16 = [&](int16_t* v) { ReadRecordI16(file, v); };
    auto text = [&](OwnedText* v) { ReadRecordText(file, v); };
    auto list = [&](std::vector<ConditionalEntry>* v) { ReadConditionalList(file, v); };
    // The case numbers are positions in the file, and each step starts where the one before
    // stopped. Changing the order or width of a field would misread everything after it; a short
    // record simply ends early.
    for (int field = 1; field <= fields; ++field) {
        switch (field) {
            case 1: {
                char name[256];
                if (ReadRecordFixedText(file, name, sizeof name)) m_name = name;
                break;
            }
            case 2: text(&m_description); break;
            case 3: f32(&m_position.x); break;
            case 4: f32(&m_position.y); break;
            case 5: f32(&m_position.z); break;
            case 6: f32(&m_rotation.x); break;
            case 7: f32(&m_rotation.y); break;
            case 8: f32(&m_rotation.z); break;
            case 9: i32(&m_hitRect.left); break;
            case 10: i32(&m_hitRect.top); break;
            case 11: i32(&m_hitRect.right); break;
            case 12: i32(&m_hitRect.bottom); break;
            case 13: text(&m_event); break;
            case 14: list(&m_descriptions); break;
            case 15: list(&m_events); break;
            case 16:
                // -1 marks y and z as not given, since their own fields come later and may be
                // absent. After the loop a remaining -1 takes the x scale, so a record with only x
                // 0.5 is scaled evenly by 0.5.
                m_scale.y = m_scale.z = -1.0f;
                f32(&m_scale.x);
                break;
            case 17: text(&m_visibleCondition); break;
            case 18: f32(&m_scale.y); break;
            case 19: f32(&m_scale.z); break;
            case 20: u8(&m_reserved1); break;
            case 21: u8(&m_locked); break;
            case 22: u8(&m_ignoreClicks); break;
            case 23: text(&m_soundFile); break;
            case 24: u8(&m_soundFlag); break;
            case 25: i16(&m_soundStartFrame); break;
            case 26: i16(&m_defaultCursor); break;
            case 27: list(&m_cursors); break;
            case 28: {
                int16_t count = 0;
                if (!ReadRecordI16(file, &count)) break;
                // Points are added to those already held. A count of zero or less adds none, and
                // the first point that cannot be read whole ends the list.
                for (int16_t i = 0; i < count; ++i) {
                    PolygonPoint p;
                    if (!ReadRecordI32(file, &p.x) || !ReadRecordI32(file, &p.y)) break;
                    m_polygon.push_back(p);
                }
                break;
            }
            case 29: u8(&m_reserved2); break;
        }
    }
    if (m_scale.y == -1.0f) m_scale.y = m_scale.x;
    if (m_scale.z == -1.0f) m_scale.z = m_scale.x;
}

bool CGameObject::Load(MemFile* file) {
    ReadRecord(file);
    return SetImage(m_name.c_str());
}

void CGameObject::Refresh() {
    const char* condition = m_visibleCondition.get();
    // An object without a condition is always shown.
    if (!condition || !condition[0] || EvalCondition(condition)) Show();
    else Hide();
}

bool CGameObject::IsVisible() { return m_visible != 0; }

void CGameObject::Reserved(uint32_t) {}

void CGameObject::Hide() {
    m_visible = 0;
    if (g_pSoundManager && m_soundFlag && HasText(m_soundFile))
        g_pSoundManager->StopSound(m_soundFile.get());
}

void CGameObject::Show() {
    m_visible = 1;
    // Refresh may call Show on an object that is already visible; the playing test keeps its sound
    // from starting again.
    if (g_pSoundManager && m_soundFlag && HasText(m_soundFile) &&
        !g_pSoundManager->IsSoundPlaying(m_soundFile.get()))
        g_pSoundManager->PlaySound(m_soundFile.get(), SOUND_EFFECTS, m_soundFlag != 0, false, false);
}

void CGameObject::OnDeviceLost() {}

void CGameObject::OnDeviceReset() {}

namespace {
// Coordinates come from files; a move saturates rather than overflowing.
int32_t Shifted(int32_t value, int16_t delta) {
    int64_t moved = int64_t(value) + delta;
    return int32_t(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}
}  // namespace

void CGameObject::Move(int16_t dx, int16_t dy) {
    m_position.x += dx;
    m_position.y += dy;
    if (HasHitRect()) {
        m_hitRect.left = Shifted(m_hitRect.left, dx);
        m_hitRect.right = Shifted(m_hitRect.right, dx);
        m_hitRect.top = Shifted(m_hitRect.top, dy);
        m_hitRect.bottom = Shifted(m_hitRect.bottom, dy);
    }
    for (PolygonPoint& p : m_polygon) {
        p.x = Shifted(p.x, dx);
        p.y = Shifted(p.y, dy);
    }
}

// Update brings the alpha up from 0 at m_fadeSpeed per second, so a speed of 255 takes one second.
// The waiter may be null. The zoom reports to the same m_waiter, so a fade started during a zoom
// takes over that report too.
void CGameObject::FadeIn(CEventLoop* waiter) {
    m_fadeState = FADE_IN;
    m_alpha = 0;
    m_fadeValue = 0.0f;
    m_waiter = waiter;
    Show();
}

void CGameObject::FadeOut(CEventLoop* waiter) {
    m_fadeState = FADE_OUT;
    m_alpha = 255;
    // The fade starts from full alpha whatever the object had before, and Show makes even a hidden
    // object appear first.
    m_fadeValue = 255.0f;
    m_waiter = waiter;
    Show();
}

bool CGameObject::FindEntry(const std::vector<ConditionalEntry>& list, uint8_t usingOnly,
                            const ConditionalEntry** found) {
    for (const ConditionalEntry& entry : list) {
        // With usingOnly, entries whose condition lacks the word "using" in any letter case are
        // passed over without being evaluated.
        if (usingOnly && !StrStrNoCase(entry.condition.get(), "using")) continue;
        if (EvalCondition(entry.condition.get())) {
            *found = &entry;
            return true;
        }
    }
    return false;
}

bool CGameObject::HasEvent() {
    if (HasText(m_event)) return true;
    for (const ConditionalEntry& entry : m_events)
        if (EvalCondition(entry.condition.get())) return true;
    return false;
}

bool CGameObject::GetEvent(char* out, size_t outSize, uint8_t usingOnly) {
    // Emptied first, so the caller has a terminated text even when the answer is false.
    CopyOut(out, outSize, "");
    const ConditionalEntry* entry = nullptr;
    if (FindEntry(m_events, usingOnly, &entry)) {
        CopyOut(out, outSize, entry->value.get());
        return true;
    }
    // The plain event is the fallback when no entry holds, but not for usingOnly. Only null counts
    // as none here: an empty event gives true with an empty text, while HasEvent asks for at least
    // one character.
    if (usingOnly || !m_event) return false;
    CopyOut(out, outSize, m_event.get());
    return true;
}

bool CGameObject::GetDescription(char* out, size_t outSize, uint8_t usingOnly) {
    CopyOut(out, outSize, "");
    const ConditionalEntry* entry = nullptr;
    if (FindEntry(m_descriptions, usingOnly, &entry)) {
        CopyOut(out, outSize, entry->value.get());
        return true;
    }
    if (usingOnly || !m_description) return false;
    CopyOut(out, outSize, m_description.get());
    return true;
}

int16_t CGameObject::GetCursor() {
    // The first entry that holds decides, so the order in the file is the priority. Its value is a
    // text holding the cursor number.
    for (const ConditionalEntry& entry : m_cursors)
        if (EvalCondition(entry.condition.get())) return int16_t(LeadingInt(entry.value.get()));
    return m_defaultCursor;
}

void CGameObject::GetPolygonPoint(int16_t index, PolygonPoint* out) const {
    // A bad index leaves *out as it was, so the caller should set it beforehand.
    if (out && index >= 0 && size_t(index) < m_polygon.size()) *out = m_polygon[size_t(index)];
}

void CGameObject::GetPolygonBounds(RECT* out) const {
    // The starting values suit coordinates from 0 to 9999. Without points this inside-out
    // rectangle is returned, which is why GetCentre checks for an empty polygon first.
    RECT r{9999, 9999, 0, 0};
    for (const PolygonPoint& p : m_polygon) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    *out = r;
}

// Takes the first source available: the polygon's bounding box, the hit rectangle, then the
// picture at m_position. Half the width is rounded down before the left edge is added, so 100 to
// 201 gives 150.
void CGameObject::GetCentre(int16_t* x, int16_t* y) const {
    if (!m_polygon.empty()) {
        RECT r;
        GetPolygonBounds(&r);
        *x = int16_t((int64_t(r.right) - r.left) / 2 + r.left);
        *y = int16_t((int64_t(r.bottom) - r.top) / 2 + r.top);
    } else if (int64_t(m_hitRect.right) - m_hitRect.left > 0) {
        *x = int16_t((int64_t(m_hitRect.right) - m_hitRect.left) / 2 + m_hitRect.left);
        *y = int16_t((int64_t(m_hitRect.bottom) - m_hitRect.top) / 2 + m_hitRect.top);
    } else {
        *x = TruncateToInt16(m_position.x + float(m_imageWidth / 2));
        *y = TruncateToInt16(m_position.y + float(m_imageHeight / 2));
    }
}
