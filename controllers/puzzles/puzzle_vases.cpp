/*
 * Turns hot-spot actions and clicks into sinking and rising vases, and tests the row as they stop.
 * OnAction remembers the chosen thing, OnLButtonDown hands it to FillVase, which sets the
 * contents, the target height and the motion, and Update then moves the vase frame by frame until
 * it arrives. One thing number indexes the table of words, pictures and sounds, the bound pictures
 * and the sinking depth. Init must bind all the pictures first; until then m_inert holds off
 * filling, movement and the drawing of the vases.
 */
#include "controllers/puzzles/puzzle_vases.h"

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/stamp.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"

namespace {

const ControllerRegistration kRegistration("puzzle_vases", MakeController<CPuzzleVases>);

// A rock sinks 4 * 30 = 120 pixels from the baseline, which takes 0.48 seconds at this speed.
constexpr float kPixelsPerSecond = 250.0f;

struct Thing {
    const char* word;     // its action, empty for the empty vase
    const char* picture;
    const char* sound;    // as it goes in
};

// Indexed by VaseThing, so the rows must stay in the order of that enum.
constexpr Thing kThingRows[CPuzzleVases::kThings] = {
    {"", "din_vase_empty", ""},
    {"rose", "din_vase_rose", "sounds\\slide_short.ogg"},
    {"bouquet", "din_vase_bouquet", "sounds\\slide_long.ogg"},
    {"water", "din_vase_water", "sounds\\water.ogg"},
    {"rock", "din_vase_rock", "sounds\\pebbles.ogg"},
};

// Indexed by vase, 0 to 3, in the order in which Init places them.
constexpr int16_t kSolution[CPuzzleVases::kVases] = {VASE_BOUQUET, VASE_ROSE, VASE_ROCK,
                                                     VASE_WATER};

}  // namespace

CPuzzleVases::CPuzzleVases() { m_kind = PUZZLE_KIND_PUZZLE; }

platform::RECT CPuzzleVases::VaseRect(const VaseState& vase) const {
    const CGameObject* picture = m_pictures[vase.contents];
    const int32_t half = picture->m_imageWidth / 2;
    // The bottom edge follows the moving vase, so the clickable area sinks and rises with the
    // picture.
    const int32_t bottom = TruncateToInt32(vase.bottomY);
    const int32_t centre = TruncateToInt32(vase.centreX);
    return {centre - half, bottom - picture->m_imageHeight, centre + half, bottom};
}

int16_t CPuzzleVases::VaseAt(int16_t x, int16_t y) const {
    if (m_inert) return -1;
    // The whole picture, wherever the vase has sunk to, so a sunk vase can be emptied again.
    platform::RECT rects[kVases];
    for (int vase = 0; vase < kVases; ++vase) rects[vase] = VaseRect(m_vases[vase]);
    return FirstRectAt(rects, kVases, x, y);
}

void CPuzzleVases::FillVase(int16_t vase, int16_t thing) {
    if (m_inert || vase < 0 || vase >= kVases || thing <= VASE_EMPTY || thing >= kThings) return;
    VaseState& state = m_vases[vase];
    // A moving vase takes nothing new until it stops, and putting in what it already holds would
    // only replay the sound.
    if (state.contents == thing || state.motion != VASE_AT_REST) return;
    PlayPuzzleSound(kThingRows[thing].sound);
    state.contents = thing;
    state.targetBottomY = float(m_baseline) + kDepthPerThing * float(thing);
    // Y grows downwards. With the baseline at 400 a rock rests at 520; a rose put in its place has
    // its target at 430, so the vase rises.
    state.motion = state.bottomY < state.targetBottomY ? VASE_SINKING : VASE_RISING;
}

bool CPuzzleVases::IsSolved() const {
    for (int vase = 0; vase < kVases; ++vase)
        if (m_vases[vase].contents != kSolution[vase] || m_vases[vase].motion != VASE_AT_REST)
            return false;
    return true;
}

void CPuzzleVases::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    // A negative frame time counts as zero, so no vase moves away from its target.
    const float step = kPixelsPerSecond * (seconds > 0.0f ? seconds : 0.0f);
    for (VaseState& vase : m_vases) {
        if (vase.motion == VASE_AT_REST) continue;
        if (!MoveToward(&vase.bottomY, vase.targetBottomY, step)) continue;
        // Set before the test, since IsSolved demands that all four vases are at rest. If two stop
        // in one frame, the test can only pass at the second.
        vase.motion = VASE_AT_REST;
        if (IsSolved()) m_solved.Complete("event puzzle_vases");
    }
}

void CPuzzleVases::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleVases::DrawUnderForeground() {
    CPuzzle::DrawUnderForeground();
    if (m_inert || !m_scene) return;
    const int16_t alpha = m_scene->GetAlpha();
    for (const VaseState& vase : m_vases) {
        CGameObject* picture = m_pictures[vase.contents];
        // The same half width and bottom edge as in VaseRect, so the picture and its clickable
        // area agree to within a pixel.
        StampPiece(picture, vase.centreX - float(picture->m_imageWidth / 2),
                   vase.bottomY - float(picture->m_imageHeight), 0.0f, alpha);
    }
}

void CPuzzleVases::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert || m_selected == VASE_EMPTY) return;
    const int16_t vase = VaseAt(x, y);
    // The choice is kept after filling, so the same thing can go into several vases.
    if (vase >= 0) FillVase(vase, m_selected);
}

void CPuzzleVases::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    // Starts after the empty vase's row, as that is no choice a player can make. An unknown word
    // leaves the choice as it was.
    for (int16_t thing = VASE_ROSE; thing < kThings; ++thing)
        if (IsActionWord(word, kThingRows[thing].word)) m_selected = thing;
    // Runs after the choice is stored, so that conditions asked during the refresh see the new
    // one.
    if (m_scene) m_scene->RefreshObjects();
}

bool CPuzzleVases::TestAction(const char* word, const char* argument) {
    return m_selected != VASE_EMPTY && IsActionWord(word, kThingRows[m_selected].word);
}

void CPuzzleVases::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int thing = 0; thing < kThings; ++thing)
        m_pictures[thing] = binder.Bind(kThingRows[thing].picture);
    CGameObject* front = binder.Bind("din_game_front");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    m_baseline = TruncateToInt16(front->m_position.y + 1.0f);
    // The scene places the rose, bouquet, water and rock pictures where vases 0 to 3 stand.
    for (int vase = 0; vase < kVases; ++vase) {
        // These are only standing places, not the answer: vase 0 stands where the rose picture was
        // but needs the bouquet.
        const CGameObject* marker = m_pictures[vase + 1];
        m_vases[vase].centreX = marker->m_position.x + float(marker->m_imageWidth / 2);
        m_vases[vase].bottomY = m_vases[vase].targetBottomY = float(m_baseline);
    }
}
