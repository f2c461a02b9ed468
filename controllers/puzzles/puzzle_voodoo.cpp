/*
 * Moves three coloured pins between a tray and a doll, each colour having two objects, a tray pin
 * at index c and a stuck pin at kPins + c. OnLButtonDown alternates between PickUpPin and DropPin,
 * which show one of the pair and hide the other, while m_stuck records which colour sits in which
 * body part. The tray pin is the one carried, even when it was pulled out of the doll. Progress
 * towards the solution is kept in script tags, and DropPin tests them after a pin goes into its
 * own part.
 */
#include "controllers/puzzles/puzzle_voodoo.h"

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/script_conditions.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_voodoo", MakeController<CPuzzleVoodoo>);

constexpr const char* kBook = "has book_voodoo";

struct BodyPartRow {
    const char* label;
    int16_t pinOffsetX;  // the stuck pin's left edge from the part's centre
};
// The row number is the body part's index, which ownPart in the pin table refers to: 0 is the
// head, 2 the torso, 5 the left leg.
constexpr BodyPartRow kBodyPartRows[CPuzzleVoodoo::kBodyParts] = {
    {"hs_head", 30},     {"hs_rightarm", 10}, {"hs_torso", 20},
    {"hs_leftarm", 0},   {"hs_rightleg", 10}, {"hs_leftleg", 10},
};

struct PinRow {
    const char* trayPin;
    const char* stuckPin;
    int16_t ownPart;
    const char* placedScript;
    // Asks only for the other two colours, since placedScript has just set the tag of this one.
    const char* othersPlaced;
};
constexpr PinRow kPinRows[CPuzzleVoodoo::kPins] = {
    {"red_pin", "red_stuck", 0, "tag voodoo_red, fade in red_bright",
     "tag voodoo_blue, tag voodoo_green"},
    {"blue_pin", "blue_stuck", 2, "tag voodoo_blue, fade in blue_bright",
     "tag voodoo_red, tag voodoo_green"},
    {"green_pin", "green_stuck", 5, "tag voodoo_green, fade in green_bright",
     "tag voodoo_blue, tag voodoo_red"},
};

}  // namespace

CPuzzleVoodoo::CPuzzleVoodoo() {
    m_kind = PUZZLE_KIND_PUZZLE;
    m_keepObjectsOnResume = 1;
}

void CPuzzleVoodoo::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int i = 0; i < kBodyParts; ++i) m_bodyParts[i] = binder.BindLabel(kBodyPartRows[i].label);
    for (int i = 0; i < kPins; ++i) {
        m_pins[i] = binder.Bind(kPinRows[i].trayPin);
        m_pins[kPins + i] = binder.Bind(kPinRows[i].stuckPin);
    }
    m_inert = !binder.AllFound();
}

bool CPuzzleVoodoo::IsCapturingInput() { return m_heldPin != nullptr; }

bool CPuzzleVoodoo::IsSkipBlocked() { return !EvalCondition(kBook); }

void CPuzzleVoodoo::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    // Asked before the inert test, so the conversation runs even when some piece was not found.
    if (!EvalCondition(kBook)) {
        RunPuzzleScript("conv 2c04");
        return;
    }
    if (m_inert) return;
    if (m_heldPin)
        DropPin();
    else
        m_heldPin = PickUpPin(x, y);
}

int16_t CPuzzleVoodoo::BodyPartAtCursor(bool withPinOnly) const {
    const int16_t mx = TruncateToInt16(g_mouseX), my = TruncateToInt16(g_mouseY);
    for (int16_t i = 0; i < kBodyParts; ++i) {
        // For picking up, parts without a pin are passed over, so an empty part cannot hide a
        // pinned one behind it.
        if (withPinOnly && m_stuck[i] < 0) continue;
        if (m_bodyParts[i]->HitTest(mx, my, 1)) return i;
    }
    return -1;
}

CGameObject* CPuzzleVoodoo::PickUpPin(int16_t x, int16_t y) {
    if (m_inert) return nullptr;
    for (int16_t c = 0; c < kPins; ++c) {
        CGameObject* pin = m_pins[c];
        // A hidden tray pin is one that sticks in the doll, so its place in the tray must not
        // answer clicks.
        if (!pin->IsVisible() || !PointInRect(PieceRect(pin), x, y)) continue;
        m_heldIndex = c;
        m_carry.PickUp(pin, g_mouseX, g_mouseY, CCarriedPiece::ANCHOR_BOTTOM_LEFT, kLiftDepth);
        return pin;
    }
    const int16_t part = BodyPartAtCursor(true);
    if (part < 0) return nullptr;
    const int16_t c = m_stuck[part];
    m_heldIndex = c;
    // The tray pin still has its tray position here, so that is what the carry remembers: a pin
    // pulled out and dropped beside the doll goes to the tray, not back into the part.
    m_carry.PickUp(m_pins[c], g_mouseX, g_mouseY, CCarriedPiece::ANCHOR_BOTTOM_LEFT, kLiftDepth);
    m_pins[c]->Show();
    m_pins[kPins + c]->Hide();
    // The part is emptied at once, so on the drop a pin found there is of another colour.
    m_stuck[part] = -1;
    return m_pins[c];
}

void CPuzzleVoodoo::DropPin() {
    if (m_inert || !m_heldPin) return;
    const int16_t part = BodyPartAtCursor(false);
    const int16_t c = m_heldIndex;
    if (part >= 0) {
        const int16_t other = m_stuck[part];
        if (other >= 0) {
            m_pins[kPins + other]->Hide();
            // The displaced pin needs no move: its tray object went back to its place when it was
            // stuck in, and only has to be shown.
            m_pins[other]->Show();
        }
        m_stuck[part] = c;
        m_pins[c]->Hide();
        CGameObject* stuck = m_pins[kPins + c];
        int16_t cx = 0, cy = 0;
        m_bodyParts[part]->GetCentre(&cx, &cy);
        // With the head's centre at (200, 150) and a pin 40 high, the stuck pin's top-left is
        // (230, 130).
        stuck->m_position.x = float(cx + kBodyPartRows[part].pinOffsetX);
        stuck->m_position.y = float(cy - stuck->m_imageHeight / 2);
        stuck->Show();
        RunPuzzleScript("sounda push_pin");
        if (part == kPinRows[c].ownPart) {
            // Hiding the hot spot takes the part out of BodyPartAtCursor, so this pin can be
            // neither pulled out nor displaced.
            m_bodyParts[part]->Hide();
            // Must run before the test below, as it sets this colour's tag; whichever colour comes
            // last then finds the other two.
            RunPuzzleScript(kPinRows[c].placedScript);
            if (EvalCondition(kPinRows[c].othersPlaced)) m_solved.Complete("event puzzle_voodoo");
        }
    }
    // Back to where it was taken: hidden there when it now sticks in the doll.
    m_carry.PutBack();
    // Ends the input capture. m_heldIndex keeps its old value and means something only while a pin
    // is held.
    m_heldPin = nullptr;
}

void CPuzzleVoodoo::Update(float seconds) {
    CPuzzle::Update(seconds);
    m_carry.Follow(g_mouseX, g_mouseY);
}

void CPuzzleVoodoo::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}
