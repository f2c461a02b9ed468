/*
 * Lets the player put gears on pegs and works out which of them the fixed first gear drives.
 * Clicks and tray words change the carried gear or a peg's gear; each change to a peg goes through
 * Changed, which recomputes the drive and completes the puzzle when the last peg turns. Update
 * only advances the angles and moves the carried gear. Gears on pegs are stamped copies of one
 * picture per kind, so a kind can stand on several pegs at once.
 */
#include "controllers/puzzles/puzzle_gears.h"

#include <cmath>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/stamp.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_gears", MakeController<CPuzzleGears>);

// The tray's word "small" stands for the first of these, gear_tiny; gear_small is the fixed gear
// at both ends.
constexpr const char* kGearNames[CPuzzleGears::kGears] = {"gear_tiny", "gear_medium",
                                                          "gear_large", "gear_small"};
// The tray's words, by gear.
constexpr const char* kGearWords[CPuzzleGears::GEAR_FIXED] = {"small", "medium", "large"};
// Larger gears are drawn over smaller ones.
constexpr CPuzzleGears::Gear kDrawOrder[CPuzzleGears::kGears] = {
    CPuzzleGears::GEAR_TINY, CPuzzleGears::GEAR_FIXED, CPuzzleGears::GEAR_MEDIUM,
    CPuzzleGears::GEAR_LARGE};
// Peg centres from the board's corner.
constexpr float kPegOffsets[CPuzzleGears::kPegs][2] = {
    {131, 638}, {114, 474}, {307, 481}, {183, 351}, {363, 377},
    {341, 266}, {177, 167}, {390, 159}, {261, 21}};
constexpr float kCarriedDepth = 5100.0f;
constexpr float kDegreesPerSecond = 100.0f;
constexpr int32_t kPegReach = 50;

}  // namespace

CPuzzleGears::CPuzzleGears() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzleGears::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    for (Peg& peg : m_pegs) {
        if (!peg.turning) continue;
        // The tiny gear turns twice as fast: in 0.1 seconds it moves 20 degrees and the others 10.
        const float step = seconds * kDegreesPerSecond * (peg.gear == GEAR_TINY ? 2.0f : 1.0f);
        if (peg.direction == ANTICLOCKWISE) {
            peg.angle -= step;
            // Adds one full turn, which looks the same and keeps the angle small: -359 less 2 is
            // -361, which becomes -1.
            if (peg.angle <= -360.0f) peg.angle += 360.0f;
        } else {
            peg.angle += step;
            if (peg.angle >= 360.0f) peg.angle -= 360.0f;
        }
    }
    m_carried.Follow(g_mouseX, g_mouseY);
}

void CPuzzleGears::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleGears::DrawUnderForeground() {
    CPuzzle::DrawUnderForeground();
    if (m_inert) return;
    const int16_t alpha = m_scene ? m_scene->GetAlpha() : 255;
    // The outer loop goes by kind and not by peg, so that the drawing order holds across the whole
    // board.
    for (Gear gear : kDrawOrder) {
        CGameObject* piece = m_gears[gear];
        for (const Peg& peg : m_pegs) {
            if (peg.gear != gear) continue;
            // A peg that stopped keeps its angle but shows its gear upright.
            StampPiece(piece, peg.x - float(piece->m_imageWidth / 2),
                       peg.y - float(piece->m_imageHeight / 2), 0.0f, alpha,
                       peg.turning ? peg.angle : 0.0f);
        }
    }
}

int16_t CPuzzleGears::PegAt(int16_t x, int16_t y) const {
    // Skips the first and last pegs, so the fixed gears can be neither taken nor replaced. The
    // other centres are more than 100 pixels apart, so at most one is within reach.
    for (int16_t p = 1; p < kPegs - 1; ++p) {
        const float distance = std::hypot(m_pegs[p].x - float(x), m_pegs[p].y - float(y));
        // The distance is cut to whole pixels first: 49.9 is a hit and 50.0 is not.
        if (TruncateToInt32(distance) < kPegReach) return p;
    }
    return -1;
}

// Each peg asks for one kind of gear and a turning driver, and every driver has a lower number
// than the peg it drives. A new rule must keep that order, because Changed makes a single pass
// upward.
void CPuzzleGears::UpdateDrive(int16_t p) {
    if (p <= 0 || p >= kPegs) return;
    Peg& peg = m_pegs[p];
    auto turns = [this](int16_t other) { return m_pegs[other].turning; };
    switch (p) {
        // Peg 0 always turns, so the gear alone decides here.
        case 1: peg.turning = peg.gear == GEAR_LARGE; break;
        case 2: peg.turning = peg.gear == GEAR_MEDIUM && turns(1); break;
        // Peg 3 is a dead end: it can turn, but drives no other peg.
        case 3: peg.turning = peg.gear == GEAR_TINY && turns(1); break;
        case 4: peg.turning = peg.gear == GEAR_TINY && turns(2); break;
        case 5: peg.turning = peg.gear == GEAR_MEDIUM && turns(4); break;
        case 6: peg.turning = peg.gear == GEAR_LARGE && turns(5); break;
        case 7:
            // Driven from either side, it turns the way its driver makes it.
            if (peg.gear == GEAR_TINY && turns(5)) {
                peg.turning = true;
                peg.direction = ANTICLOCKWISE;
            } else if (peg.gear == GEAR_LARGE && turns(6)) {
                peg.turning = true;
                peg.direction = CLOCKWISE;
            } else {
                peg.turning = false;
            }
            break;
        // The last peg holds its fixed gear, so only its driver matters. It turns with large on 1,
        // medium on 2, tiny on 4, medium on 5 and large on 6.
        default: peg.turning = turns(6); break;
    }
}

// Pegs below the changed one cannot depend on it and are left alone. If the gear on peg 2 is
// taken, pegs 2, 4, 5, 6 and 8 stop in this one pass, while peg 3 keeps turning.
void CPuzzleGears::Changed(int16_t peg) {
    for (int16_t p = peg; p < kPegs; ++p) UpdateDrive(p);
    if (m_pegs[kPegs - 1].turning) m_solved.Complete("event puzzle_gears");
}

void CPuzzleGears::Carry(Gear gear) {
    m_carriedGear = gear;
    m_carried.PickUp(m_gears[gear], g_mouseX, g_mouseY, CCarriedPiece::ANCHOR_CENTRE,
                     kCarriedDepth);
}

void CPuzzleGears::PutBack() {
    m_carried.PutBack();
    m_carriedGear = GEAR_NONE;
}

void CPuzzleGears::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    const int16_t p = PegAt(x, y);
    if (m_carriedGear != GEAR_NONE) {
        // Whatever stood on the peg goes; the tray never runs out.
        if (p >= 0) {
            m_pegs[p].gear = m_carriedGear;
            Changed(p);
        }
        // Runs for a hit and a miss alike: the peg has its own record of the gear, so the hand is
        // emptied either way.
        PutBack();
        return;
    }
    if (p < 0 || m_pegs[p].gear == GEAR_NONE) return;
    const Gear gear = m_pegs[p].gear;
    // The peg must be empty before Changed runs, or the drive would still count the gear now in
    // hand.
    m_pegs[p].gear = GEAR_NONE;
    Carry(gear);
    Changed(p);
}

void CPuzzleGears::OnRButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnRButtonDown(x, y);
    if (!m_inert) PutBack();
}

void CPuzzleGears::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert) return;
    Gear named = GEAR_NONE;
    for (int16_t gear = 0; gear < GEAR_FIXED; ++gear)
        if (IsActionWord(word, kGearWords[gear])) named = Gear(gear);
    // Any other word, "win" too, puts the carried gear back.
    const bool same = named != GEAR_NONE && named == m_carriedGear;
    // Clears m_carriedGear, so the comparison above has to come first. Naming the gear already in
    // hand therefore just puts it down.
    PutBack();
    if (named != GEAR_NONE && !same) Carry(named);
}

void CPuzzleGears::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int16_t gear = 0; gear < kGears; ++gear) m_gears[gear] = binder.Bind(kGearNames[gear]);
    m_board = binder.Bind("lantern_back_game");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    // Peg centres are fixed here from the board's position at this moment.
    for (int16_t p = 0; p < kPegs; ++p) {
        m_pegs[p].x = m_board->m_position.x + kPegOffsets[p][0];
        m_pegs[p].y = m_board->m_position.y + kPegOffsets[p][1];
    }
    for (CGameObject* gear : m_gears) {
        CentreRotation(gear, gear->m_imageWidth, gear->m_imageHeight);
        SetRollDegrees(gear, 0.0f);
    }
    m_pegs[0].gear = GEAR_FIXED;
    m_pegs[kPegs - 1].gear = GEAR_FIXED;
    // The source of all motion: UpdateDrive leaves peg 0 alone, so this flag is never cleared.
    m_pegs[0].turning = true;
    // Neighbours in the drive turn opposite ways. Peg 7 gets its direction again from UpdateDrive
    // whenever it is driven.
    for (int16_t p : {1, 4, 6, 7}) m_pegs[p].direction = ANTICLOCKWISE;
}

void CPuzzleGears::PreDraw() { ClipToBoard(m_board); }
