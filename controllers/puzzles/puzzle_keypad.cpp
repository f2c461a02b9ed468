/*
 * Lets the player piece torn paper strips together, then type a code. The strips sit in an array
 * in their final left-to-right order, and joined strips link to each other by index, so a chain is
 * an unbroken run of neighbouring indices. One click lifts a chain, Update keeps it at the mouse,
 * and the next click either joins and restacks it or sends it back. The condition "tag
 * code_solved" divides the two stages: PutDown runs the script of that name, and PressKey asks for
 * it before taking a key. Until Init has bound every object, m_inert turns input away.
 */
#include "controllers/puzzles/puzzle_keypad.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "engine/scene/script_conditions.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_keypad", MakeController<CPuzzleKeypad>);

// Where each strip joins its neighbours: strip i + 1 lies this far right of strip i.
constexpr int16_t kJoins[CPuzzleKeypad::kStrips - 1] = {62, 88, 78};
constexpr const char* kAnswer = "3916";
// In pixels, compared with a distance cut to a whole number: 9.9 counts as 9 and joins, 10.0 does
// not.
constexpr int32_t kSnapReach = 10;

// The cast matters because std::tolower is undefined for negative values, which a plain char above
// 127 can hold.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

std::string LowerText(const char* text) {
    std::string lower;
    for (const char* c = text; *c; ++c) lower += Lower(*c);
    return lower;
}

}  // namespace

// The answer is lowered here and each key in PressKey, so upper and lower case compare equal.
CPuzzleKeypad::CPuzzleKeypad() : m_code(LowerText(kAnswer), CSequenceInput::CHECK_AT_END) {
    m_kind = PUZZLE_KIND_PUZZLE;
}

void CPuzzleKeypad::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert || m_carried < 0) return;
    MoveChain(m_carried, TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY));
}

void CPuzzleKeypad::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

// Ends because links to the left lead only to lower indices; a strip without neighbours is its own
// end.
int16_t CPuzzleKeypad::ChainLeftIndex(int16_t strip) const {
    while (m_strips[strip].left >= 0) strip = m_strips[strip].left;
    return strip;
}

int16_t CPuzzleKeypad::ChainRightIndex(int16_t strip) const {
    while (m_strips[strip].right >= 0) strip = m_strips[strip].right;
    return strip;
}

int32_t CPuzzleKeypad::ChainLeftX(int16_t strip) const {
    return TruncateToInt32(m_strips[ChainLeftIndex(strip)].object->m_position.x);
}

// With useOffset the result is where the next strip's x would be after a join; without it, the
// right edge of the chain for the board test. The last strip's right offset is 0, so SnapRight
// returns before asking for it.
int32_t CPuzzleKeypad::ChainRightX(int16_t strip, bool useOffset) const {
    const Strip& right = m_strips[ChainRightIndex(strip)];
    return TruncateToInt32(right.object->m_position.x) +
           (useOffset ? right.rightOffset : right.object->m_imageWidth);
}

// Links do not change while a chain is carried, so RestoreChainPosition later walks exactly the
// strips saved here.
void CPuzzleKeypad::SaveChainPosition(int16_t strip) {
    for (int16_t s = ChainLeftIndex(strip); s >= 0; s = m_strips[s].right) {
        Strip& part = m_strips[s];
        part.takenX = part.object->m_position.x;
        part.takenY = part.object->m_position.y;
        part.takenDepth = part.object->m_position.z;
    }
}

void CPuzzleKeypad::RestoreChainPosition(int16_t strip) {
    for (int16_t s = ChainLeftIndex(strip); s >= 0; s = m_strips[s].right) {
        const Strip& part = m_strips[s];
        part.object->m_position = {part.takenX, part.takenY, part.takenDepth};
    }
}

void CPuzzleKeypad::SetChainDepth(int16_t strip, float depth) {
    for (int16_t s = ChainLeftIndex(strip); s >= 0; s = m_strips[s].right)
        m_strips[s].object->m_position.z = depth;
}

// Works outward from the held strip, since each neighbour is placed from the one set just before
// it. With strip 1 held at x 300, strip 2 goes to 300 + 88 = 388 and strip 0 to 300 - 62 = 238.
// All strips of a chain end up with the same y.
void CPuzzleKeypad::MoveChain(int16_t strip, int32_t x, int32_t y) {
    CGameObject* held = m_strips[strip].object;
    held->m_position.x = float(x - held->m_imageWidth / 2);
    held->m_position.y = float(y - held->m_imageHeight / 2);
    for (int16_t s = strip; m_strips[s].right >= 0; s = m_strips[s].right) {
        const Strip& next = m_strips[m_strips[s].right];
        next.object->m_position.x = m_strips[s].object->m_position.x + next.leftOffset;
        next.object->m_position.y = m_strips[s].object->m_position.y;
    }
    for (int16_t s = strip; m_strips[s].left >= 0; s = m_strips[s].left) {
        const Strip& previous = m_strips[m_strips[s].left];
        previous.object->m_position.x = m_strips[s].object->m_position.x - previous.rightOffset;
        previous.object->m_position.y = m_strips[s].object->m_position.y;
    }
}

int16_t CPuzzleKeypad::StripAt(int16_t x, int16_t y) {
    int16_t best = -1;
    if (m_inert) return best;
    for (int16_t s = 0; s < kStrips; ++s) {
        CGameObject* object = m_strips[s].object;
        if (!object->HitTestPixel(x, y, 1, 1)) continue;
        // The first hit is the best so far at any depth, below 0 too.
        if (best < 0 || object->m_position.z > m_strips[best].object->m_position.z) best = s;
    }
    return best;
}

// The width tested is that of the whole chain, but the height is the held strip's alone, as the
// chain shares one y. Edges that just touch the board's edge are accepted.
bool CPuzzleKeypad::CanDrop() {
    if (m_inert || m_carried < 0) return false;
    const CGameObject* held = m_strips[m_carried].object;
    const int32_t left = ChainLeftX(m_carried);
    const int32_t right = ChainRightX(m_carried, false);
    const float top = held->m_position.y;
    const float bottom = held->m_position.y + float(held->m_imageHeight);
    const platform::D3DXVECTOR3& board = m_board->m_position;
    if (board.x > float(left) || board.y > top ||
        board.x + float(m_board->m_imageWidth) < float(right) ||
        board.y + float(m_board->m_imageHeight) < bottom)
        return false;
    const platform::RECT chain{left, TruncateToInt32(top), right, TruncateToInt32(bottom)};
    // Hot spots are asked for by rising number until none is returned, which means that the chain
    // met none of them.
    for (int16_t i = 0;; ++i) {
        CGameObject* spot = m_scene->FindObjectByType(CLASS_HOTSPOT, i);
        if (!spot) return true;
        if (IntersectRects(chain, spot->m_hitRect, nullptr)) return false;
    }
}

// The only candidate is the strip one index above the chain's right end, so strips cannot join in
// the wrong order. If strip 1 ends the chain at x 200, the join point is 288; strip 2 at x 293 and
// 6 pixels lower is 7.8 away, cut to 7, so they join and strip 1 moves to 293 - 88 = 205.
void CPuzzleKeypad::SnapRight(int16_t strip) {
    const int16_t last = ChainRightIndex(strip);
    if (last == kStrips - 1) return;
    const int16_t target = int16_t(last + 1);
    const CGameObject* to = m_strips[target].object;
    const float endX = float(ChainRightX(strip, true));
    const float endY = float(TruncateToInt32(m_strips[strip].object->m_position.y));
    if (TruncateToInt32(std::hypot(endX - to->m_position.x, endY - to->m_position.y)) >= kSnapReach)
        return;
    // Both directions are linked before the loop, which reads the new right link to place the
    // first strip.
    m_strips[last].right = target;
    m_strips[target].left = last;
    // The carried chain moves onto the strip it joins; that one stays put.
    for (int16_t s = last; s >= 0; s = m_strips[s].left) {
        const Strip& next = m_strips[m_strips[s].right];
        m_strips[s].object->m_position.x = next.object->m_position.x - next.leftOffset;
        m_strips[s].object->m_position.y = next.object->m_position.y;
    }
    PlayPuzzleSound("sounds\\chart2.ogg");
}

// Mirror of SnapRight: the join point is where the left neighbour's x should be. With strip 2
// first at x 400, that is 400 - 88 = 312; strip 1 at x 306 on the same height is 6 away, so strip
// 2 moves to 306 + 88 = 394.
void CPuzzleKeypad::SnapLeft(int16_t strip) {
    const int16_t first = ChainLeftIndex(strip);
    if (first == 0) return;
    const int16_t target = int16_t(first - 1);
    const CGameObject* to = m_strips[target].object;
    const float endX = float(ChainLeftX(strip) - m_strips[first].leftOffset);
    const float endY = float(TruncateToInt32(m_strips[strip].object->m_position.y));
    if (TruncateToInt32(std::hypot(endX - to->m_position.x, endY - to->m_position.y)) >= kSnapReach)
        return;
    m_strips[first].left = target;
    m_strips[target].right = first;
    // Runs from the new joint to the right, so each strip is placed from a left neighbour that
    // already stands in its final place.
    for (int16_t s = first; s >= 0; s = m_strips[s].right) {
        const Strip& previous = m_strips[m_strips[s].left];
        m_strips[s].object->m_position.x = previous.object->m_position.x + previous.rightOffset;
        m_strips[s].object->m_position.y = previous.object->m_position.y;
    }
    PlayPuzzleSound("sounds\\chart2.ogg");
}

// Walks the links in both directions, from the first strip to the last and back.
bool CPuzzleKeypad::IsJoined() const {
    return !m_inert && ChainRightIndex(0) == kStrips - 1 && ChainLeftIndex(kStrips - 1) == 0;
}

void CPuzzleKeypad::PutDown() {
    if (CanDrop()) {
        // SnapRight measures from where SnapLeft left the chain. If both join, its walk to the
        // left also shifts the strips just joined there, so the whole stays aligned.
        SnapLeft(m_carried);
        SnapRight(m_carried);
        // Comes after the joins so that the merged chain shares one depth. The counter rises with
        // each accepted drop, which puts the latest chain above those dropped earlier.
        SetChainDepth(m_carried, float(m_nextDropDepth++));
        // Asking the condition first keeps the script from running again when the finished strip
        // is merely moved.
        if (!EvalCondition("tag code_solved") && IsJoined()) RunPuzzleScript("tag code_solved");
    } else {
        RestoreChainPosition(m_carried);
    }
    m_carried = -1;
}

void CPuzzleKeypad::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    // The second click's coordinates are not used: the chain is judged where the last Update
    // placed it.
    if (m_carried >= 0) {
        PutDown();
        return;
    }
    m_carried = StripAt(x, y);
    if (m_carried < 0) return;
    // Must come before the depth change, or a refused drop would restore the carried depth instead
    // of the old one.
    SaveChainPosition(m_carried);
    SetChainDepth(m_carried, kCarriedDepth);
}

std::string CPuzzleKeypad::Code() const {
    std::string code;
    for (int16_t c : m_code.Entered()) code += char(c);
    return code;
}

void CPuzzleKeypad::PressKey(char key) {
    if (!EvalCondition("tag code_solved")) {
        RunPuzzleScript("conv 6f10");
        return;
    }
    // The right code stands: the keypad takes no more keys.
    if (m_code.IsComplete()) return;
    const CSequenceInput::Result result =
        m_code.Enter(int16_t(static_cast<unsigned char>(Lower(key))));
    PlayPuzzleSound("sounds\\pad_key.ogg");
    if (result == CSequenceInput::INPUT_COMPLETE) {
        RunPuzzleScript("wait .5, sounda pad_right, event puzzle_keypad");
    } else if (result == CSequenceInput::INPUT_WRONG) {
        // Clears the failed entry so that the next key begins a new attempt.
        m_code.Reset();
        RunPuzzleScript("wait .5, sound pad_wrong, wait .5, conv 6f11");
    }
}

void CPuzzleKeypad::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    // Longer words are left to the base class, which has already seen the action.
    if (m_inert || !word || std::strlen(word) != 1) return;
    PressKey(word[0]);
}

void CPuzzleKeypad::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    CGameObject* strips[kStrips] = {};
    binder.BindSeries("lab_lock_paper%d", 1, kStrips, strips);
    m_board = binder.Bind("lab_back_lock");
    // One missing strip or a missing board makes the whole puzzle inert, which keeps the click,
    // update and key handlers away from null objects.
    m_inert = !binder.AllFound();
    for (int16_t s = 0; s < kStrips; ++s) {
        m_strips[s].object = strips[s];
        // Each joint's distance is stored on both of its sides: strip 2 gets 88 on the left and 78
        // on the right, while the outer sides of strips 0 and 3 get 0.
        m_strips[s].leftOffset = s > 0 ? kJoins[s - 1] : 0;
        m_strips[s].rightOffset = s < kStrips - 1 ? kJoins[s] : 0;
    }
}
