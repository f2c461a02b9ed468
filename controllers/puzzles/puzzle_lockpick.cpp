/*
 * A small state machine in m_spareState drives the lock. Clicks take it from aiming to the
 * swinging gauge and from there to a push; Update then carries it through the rise, the return
 * and, after an overshoot, the fall. m_selected names the pin being worked on until OnPinSettled
 * or the end of a fall clears it, and Update indexes m_pins with it, so it must stay valid through
 * rise and fall. When a piece cannot be bound, m_inert stays set and clicks, pushes and updates
 * leave the pins alone.
 */
#include "controllers/puzzles/puzzle_lockpick.h"

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_lockpick", MakeController<CPuzzleLockpick>);

// One push gives at most 5 units, so these five pins need at least two pushes apart from the
// fourth, which one push of 4 can finish.
constexpr int16_t kRequired[CPuzzleLockpick::kPins] = {8, 6, 9, 4, 7};
constexpr int16_t kFullUnits = 10;      // a pin's goal lies 10 units above its scene place
constexpr float kGaugeSpeed = 250.0f;
constexpr float kRiseSpeed = 100.0f;
constexpr float kFallSpeed = 200.0f;
constexpr float kReturnSpeed = 250.0f;

}  // namespace

CPuzzleLockpick::CPuzzleLockpick() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzleLockpick::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    CGameObject* pins[kPins] = {};
    binder.BindSeries("bar%d", 1, kPins, pins);
    m_clip = binder.Bind("paper_clip");
    m_gauge = binder.Bind("gauge_bar");
    m_board = binder.Bind("parking_back_game");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    // Taken before the loop below moves the pins: the bottom edge of the first pin once it is 250
    // pixels above its scene place. The other pins' columns start at this line too.
    m_topLine = TruncateToInt16(pins[0]->m_position.y + float(pins[0]->m_imageHeight) -
                                float(kFullUnits) * kUnit);
    for (int i = 0; i < kPins; ++i) {
        Pin& pin = m_pins[i];
        pin.object = pins[i];
        // A need of 8 starts the pin (10 - 8) * 25 = 50 pixels above its scene place, and eight
        // units then lift it the remaining 200. Up is toward smaller y.
        pin.need = kRequired[i];
        pin.rest = pins[i]->m_position;
        // Each pin starts its units below its goal.
        pin.rest.y -= float(kFullUnits - pin.need) * kUnit;
        pin.target = pin.rest;
        pin.object->m_position.y = pin.rest.y;
    }
    m_gaugeRestY = TruncateToInt16(m_gauge->m_position.y);
    m_clipRestY = TruncateToInt16(m_clip->m_position.y);
    m_spareState = PHASE_AIM;
}

int16_t CPuzzleLockpick::PinAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    for (int16_t i = 0; i < kPins; ++i) {
        const CGameObject* object = m_pins[i].object;
        const int32_t left = TruncateToInt32(object->m_position.x);
        const platform::RECT column{left, m_topLine, left + object->m_imageWidth,
                                    TruncateToInt32(object->m_position.y) + object->m_imageHeight};
        // The column's lower edge follows the pin, so the area that can be pointed at shrinks as
        // the pin is pushed up.
        if (PointInRect(column, x, y)) return i;
    }
    return -1;
}

// The bands narrow toward the top of the 305 pixel travel: one unit covers the first 80 pixels,
// five units only the last 33. A gauge stopped 160 pixels up gives 3 units, a rise of 75 pixels.
int16_t CPuzzleLockpick::StrengthOf(float height) {
    if (height >= 272.0f) return 5;
    if (height >= 223.0f) return 4;
    if (height >= 159.0f) return 3;
    if (height >= 80.0f) return 2;
    return 1;
}

void CPuzzleLockpick::PlaceClip(int16_t pin) {
    const CGameObject* object = m_pins[pin].object;
    // The clip's right edge at the pin's middle, its top at the pin's bottom.
    m_clip->m_position.x = object->m_position.x + float(object->m_imageWidth / 2) -
                           float(m_clip->m_imageWidth);
    m_clip->m_position.y = object->m_position.y + float(object->m_imageHeight);
}

void CPuzzleLockpick::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    // Clicks in the other phases match neither branch, so a push cannot be interrupted.
    if (m_spareState == PHASE_AIM && m_selected >= 0) {
        m_spareState = PHASE_GAUGE;
        m_gaugeDirection = 0;
    } else if (m_spareState == PHASE_GAUGE) {
        PushPin(m_selected, StrengthOf(float(m_gaugeRestY) - m_gauge->m_position.y));
    }
}

void CPuzzleLockpick::PushPin(int16_t pin, int16_t strength) {
    if (m_inert || pin < 0 || pin >= kPins) return;
    Pin& p = m_pins[pin];
    // The need is charged at once, before the pin has moved. A need of 4 pushed by 5 becomes -1,
    // which the later phases read as an overshoot.
    p.need = int16_t(p.need - strength);
    p.target = p.object->m_position;
    p.target.y -= float(strength) * kUnit;
    m_spareState = PHASE_RISE;
}

void CPuzzleLockpick::OnPinSettled() {
    if (m_inert || m_selected < 0) return;
    Pin& pin = m_pins[m_selected];
    if (pin.need < 0) {
        // Pushed past its mark: it falls back to its start and needs all its units again.
        m_spareState = PHASE_FALL;
        // m_selected is kept here because PHASE_FALL still moves this pin and clears the selection
        // when it lands.
        pin.target = pin.rest;
        pin.need = kRequired[m_selected];
        RunPuzzleScript("wait 1, conv 7a06");
        return;
    }
    m_spareState = PHASE_AIM;
    m_selected = -1;
    if (!IsSolved()) return;
    m_spareState = PHASE_OPEN;
    m_solved.Complete("event puzzle_lockpick");
}

bool CPuzzleLockpick::IsSolved() const {
    if (m_inert) return false;
    for (const Pin& pin : m_pins)
        if (pin.need != 0) return false;
    return true;
}

void CPuzzleLockpick::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    switch (m_spareState) {
        case PHASE_AIM:
            Aim();
            break;
        case PHASE_GAUGE:
            SwingGauge(seconds);
            break;
        case PHASE_RISE: {
            Pin& pin = m_pins[m_selected];
            const bool risen = MoveToward(&pin.object->m_position.y, pin.target.y, kRiseSpeed * seconds);
            PlaceClip(m_selected);
            if (!risen) break;
            // An overshooting pin rises without this sound.
            if (pin.need >= 0) PlayPuzzleSound("sounds\\lock_pick1.ogg");
            m_spareState = PHASE_RETURN;
            break;
        }
        case PHASE_RETURN: {
            // Back to rest from wherever the last pin left them.
            const float step = kReturnSpeed * seconds;
            // Both moves run before the test, so the gauge and the clip travel in the same frames
            // and the slower one decides when the pin settles.
            const bool gauge = MoveToward(&m_gauge->m_position.y, float(m_gaugeRestY), step);
            const bool clip = MoveToward(&m_clip->m_position.y, float(m_clipRestY), step);
            if (gauge && clip) OnPinSettled();
            break;
        }
        case PHASE_FALL: {
            Pin& pin = m_pins[m_selected];
            if (!MoveToward(&pin.object->m_position.y, pin.target.y, kFallSpeed * seconds)) break;
            m_spareState = PHASE_AIM;
            m_selected = -1;
            break;
        }
        default:
            break;
    }
}

void CPuzzleLockpick::Aim() {
    const int16_t pin = PinAt(TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY));
    // Off the columns the last pin stays selected, so a click there still starts the gauge for it.
    // Staying on the same pin does not repeat the sound.
    if (pin < 0 || pin == m_selected) return;
    PlayPuzzleSound("sounds\\lock_pick2.ogg");
    m_selected = pin;
    PlaceClip(pin);
}

void CPuzzleLockpick::SwingGauge(float seconds) {
    float& y = m_gauge->m_position.y;
    const float top = float(m_gaugeRestY) - kGaugeTravel;
    const float bottom = float(m_gaugeRestY);
    if (m_gaugeDirection == 0) {
        y -= kGaugeSpeed * seconds;
        // Clamping at both ends keeps the height between 0 and 305 however long a frame was.
        if (y <= top) {
            y = top;
            m_gaugeDirection = 1;
        }
    } else {
        y += kGaugeSpeed * seconds;
        if (y >= bottom) {
            y = bottom;
            m_gaugeDirection = 0;
        }
    }
}

void CPuzzleLockpick::PreDraw() {
    CPuzzle::PreDraw();
    ClipToBoard(m_board);
}

void CPuzzleLockpick::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}
