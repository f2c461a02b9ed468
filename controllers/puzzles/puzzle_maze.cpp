/*
 * Leads a walker along straight segments read from the scene's path objects. A click or key asks
 * CanMove, which leaves its chosen segment in m_candidate; Move takes it up, and Update then
 * turns, walks and, at a floor's entry or exit, scrolls, with ArriveAtNode choosing what follows a
 * walk. Segments are referred to by their index in m_segments, which ReadSegments fills once per
 * Init. Input is refused during a scroll, since the walker and the backgrounds are then out of
 * place against the segment coordinates. If a floor or the walker is missing, m_inert stops all of
 * this.
 */
#include "controllers/puzzles/puzzle_maze.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/game/interface.h"
#include "engine/objects/game_object.h"
#include "engine/objects/obj_path.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/sound_manager.h"

namespace {

const ControllerRegistration kRegistration("puzzle_maze", MakeController<CPuzzleMazeWalk>);

constexpr const char* kFootsteps = "sounds\\footsteps_ground_fast.ogg";
constexpr float kTurnSpeed = 500.0f;
constexpr float kHalfTurnSpeed = 750.0f;
constexpr float kScrollSpeed = 500.0f;
constexpr float kFloorHeight = 600.0f;
constexpr int32_t kNodeReach = 10;     // pixels from an end point that count as standing on it
constexpr int32_t kNearestStart = 999;
constexpr int32_t kVerticalSlack = 5;  // a segment narrower than this is vertical

bool IsHorizontal(int16_t direction) { return direction == 90 || direction == 270; }

// The floor of a path object's depth: 100, 200 and 300 are floors 1 to 3.
int16_t FloorOfDepth(float depth) {
    // The match is exact: a path at depth 150 gets floor 0. Its segments are still stored, but
    // m_floor runs from 1 to 3, so the walker can never use them.
    for (int16_t floor = 1; floor <= CPuzzleMazeWalk::kFloors; ++floor)
        if (depth == float(100 * floor)) return floor;
    return 0;
}

}  // namespace

CPuzzleMazeWalk::CPuzzleMazeWalk() { m_kind = PUZZLE_KIND_PUZZLE; }

CPuzzleMazeWalk::~CPuzzleMazeWalk() {
    // A walk cut short by leaving never reaches the stop in UpdateWalk, so the sound is stopped
    // here.
    if (g_pSoundManager) g_pSoundManager->StopSound(kFootsteps);
}

void CPuzzleMazeWalk::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int i = 0; i < kFloors; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "bridge_maze%d_back", i + 1);
        m_floors[i] = binder.Bind(name);
    }
    m_walker = binder.Bind("claire_maze");
    // Looked up outside the binder, so a missing light does not make the maze inert; DrawDarkness
    // and PlaceWalker test for null instead.
    m_glow = FindPiece(scene, "maze_glow");
    m_inert = !binder.AllFound();
    // The view's corner is fixed here, before a scroll can move the first floor's background. It
    // is read even for an inert maze because PreDraw clips to it whenever that background exists.
    if (m_floors[0]) {
        m_viewX = TruncateToInt16(m_floors[0]->m_position.x);
        m_viewY = TruncateToInt16(m_floors[0]->m_position.y);
    }
    if (!m_inert) {
        CentreRotation(m_walker, m_walker->m_imageWidth, m_walker->m_imageHeight);
        ReadSegments();
        // A first floor without an entry leaves the walker standing mid-view, where no path
        // reaches it.
        m_current = FindNearestSegment(PATH_START, 1);
        if (m_current != kNoSegment) {
            const MazeSegment& entry = m_segments[size_t(m_current)];
            StandAt(entry.startX, entry.startY, float(entry.direction));
        } else {
            StandAt(512, 384, 0.0f);
        }
    }
    if (scene) scene->RefreshObjects();
}

// Turns a path of n points into n - 1 segments, so four points give three; the last point is not
// joined back to the first. The segments of one path share its kind and floor, which means a bent
// exit path yields several exit segments.
void CPuzzleMazeWalk::ReadSegments() {
    m_segments.clear();
    for (int16_t index = 0;; ++index) {
        CGameObject* path = m_scene->FindObjectByType(CLASS_PATH, index);
        if (!path) break;
        const auto* typed = dynamic_cast<CObjPath*>(path);
        const int16_t kind = typed ? typed->m_pathType : int16_t(PATH_NORMAL);
        const int16_t floor = FloorOfDepth(path->m_position.z);
        for (int16_t point = 0; point + 1 < path->GetPolygonCount(); ++point) {
            PolygonPoint from, to;
            path->GetPolygonPoint(point, &from);
            path->GetPolygonPoint(int16_t(point + 1), &to);
            MazeSegment segment{from.x, from.y, to.x, to.y, 0, kind, floor};
            segment.direction = GetSegmentDirection(segment);
            m_segments.push_back(segment);
        }
    }
}

int16_t CPuzzleMazeWalk::GetSegmentDirection(const MazeSegment& segment) {
    // Width alone decides. From (100, 300) to (104, 100) is 4 pixels wide, so it counts as
    // vertical and, as y falls, gets 0. A segment 5 pixels wide counts as horizontal however tall
    // it is.
    if (std::abs(segment.endX - segment.startX) >= kVerticalSlack)
        return segment.startX < segment.endX ? 90 : 270;
    return segment.startY < segment.endY ? 180 : 0;
}

int32_t CPuzzleMazeWalk::GetDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const float dx = float(x1 - x0);
    const float dy = float(y1 - y0);
    return int32_t(std::sqrt(dx * dx + dy * dy));
}

// Only the horizontal gap counts. Init calls this with the walker at its default x of 512,
// StartScroll with the walker at the end it has just reached. On a tie the earlier segment wins.
int16_t CPuzzleMazeWalk::FindNearestSegment(int16_t kind, int16_t floor) const {
    const int32_t walkerX = TruncateToInt32(m_walkerX);
    int16_t nearest = kNoSegment;
    int32_t best = kNearestStart;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const MazeSegment& segment = m_segments[i];
        if (segment.floor != floor || segment.kind != kind) continue;
        const int32_t distance = std::abs(segment.startX - walkerX);
        if (distance < best) {
            best = distance;
            nearest = int16_t(i);
        }
    }
    return nearest;
}

// Besides answering, this stores the segment to take in m_candidate. A false result may leave an
// old or unsuitable index there, so Move must only follow a true one.
bool CPuzzleMazeWalk::CanMove(int16_t direction) {
    if (m_inert) return false;
    // Move clears m_atNode at once, so this branch also applies while the walker is still turning
    // on the end point. On a horizontal segment 90 and 270 pass, and 0 and 180 are refused until
    // it arrives.
    if (!m_atNode) {
        if (m_current == kNoSegment) return false;
        m_candidate = m_current;
        return IsHorizontal(m_segments[size_t(m_current)].direction) == IsHorizontal(direction);
    }
    const int32_t x = TruncateToInt32(m_walkerX);
    const int32_t y = TruncateToInt32(m_walkerY);
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const MazeSegment& s = m_segments[i];
        if (s.floor != m_floor) continue;
        const bool horizontal = IsHorizontal(s.direction);
        bool allows = false;
        // Leaving from its start runs along it, from its end against it.
        if (GetDistance(x, y, s.startX, s.startY) < kNodeReach) {
            allows = horizontal ? (direction == 90 && s.endX > s.startX) ||
                                      (direction == 270 && s.endX < s.startX)
                                : (direction == 180 && s.endY > s.startY) ||
                                      (direction == 0 && s.endY < s.startY);
        } else if (GetDistance(x, y, s.endX, s.endY) < kNodeReach) {
            allows = horizontal ? (direction == 90 && s.startX > s.endX) ||
                                      (direction == 270 && s.startX < s.endX)
                                : (direction == 180 && s.startY > s.endY) ||
                                      (direction == 0 && s.startY < s.endY);
        }
        if (allows) {
            m_candidate = int16_t(i);
            return true;
        }
    }
    return false;
}

void CPuzzleMazeWalk::Move(int16_t direction) {
    if (m_candidate == kNoSegment) return;
    m_current = m_candidate;
    const MazeSegment& s = m_segments[size_t(m_current)];
    m_walkDirection = direction;
    m_walking = true;
    m_atNode = false;
    switch (direction) {
        // Taking the larger or smaller coordinate makes the order of the segment's points
        // irrelevant: one drawn from x 600 to x 200 and walked at 270 ends at 200. Only this one
        // coordinate changes during the walk.
        case 90: m_targetCoordinate = int16_t(std::max(s.startX, s.endX)); break;
        case 270: m_targetCoordinate = int16_t(std::min(s.startX, s.endX)); break;
        case 180: m_targetCoordinate = int16_t(std::max(s.startY, s.endY)); break;
        default: m_targetCoordinate = int16_t(std::min(s.startY, s.endY)); break;
    }
    if (m_heading == float(direction)) {
        m_turning = false;
        return;
    }
    // The short way round from wherever the walker faces now, even part-way through a turn;
    // a half turn goes clockwise from the upper half, back from the lower.
    const float from = WrapDegrees(m_heading);
    // From 0 to 270 the plain difference is 270, which becomes -90, so the target heading is -90
    // and the walker turns left. The target may lie outside 0 to 360 so that UpdateTurn can
    // compare straight across the zero mark.
    float turn = float(direction) - from;
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    if (std::fabs(turn) == 180.0f) turn = from < 180.0f ? 180.0f : -180.0f;
    m_heading = from;
    m_targetHeading = from + turn;
    m_turnDirection = turn > 0.0f ? 1 : -1;
    // A quarter turn at 500 degrees a second takes 0.18 seconds, a half turn at 750 takes 0.24.
    m_turnSpeed = int32_t(std::fabs(turn)) == 180 ? kHalfTurnSpeed : kTurnSpeed;
    m_turning = true;
}

void CPuzzleMazeWalk::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert || IsScrolling()) return;
    const float offsetX = float(x) - m_walkerX;
    const float offsetY = float(y) - m_walkerY;
    const int32_t dx = TruncateToInt32(std::fabs(offsetX));
    const int32_t dy = TruncateToInt32(std::fabs(offsetY));
    // A click within a pixel of the walker's centre gives no direction.
    if (dx == 0 && dy == 0) return;
    const int16_t across = offsetX > 0.0f ? 90 : 270;
    const int16_t upDown = offsetY > 0.0f ? 180 : 0;
    // The longer way toward the click first, then the other when the click lies off it.
    if (dx > dy) {
        if (CanMove(across))
            Move(across);
        else if (dy != 0 && CanMove(upDown))
            Move(upDown);
    } else {
        if (CanMove(upDown))
            Move(upDown);
        else if (dx != 0 && CanMove(across))
            Move(across);
    }
}

void CPuzzleMazeWalk::OnChar(char character) {
    CPuzzle::OnChar(character);
    if (m_inert || IsScrolling()) return;
    int16_t direction;
    switch (character) {
        case 'a': direction = 270; break;
        case 'd': direction = 90; break;
        case 'w': direction = 0; break;
        case 'x': direction = 180; break;
        default: return;
    }
    // Unlike a click, a key names one direction and has no second choice.
    if (CanMove(direction)) Move(direction);
}

bool CPuzzleMazeWalk::TestAction(const char* word, const char* argument) {
    if (!IsActionWord(word, "layer")) return CPuzzle::TestAction(word, argument);
    int floor = 0;
    // m_floor changes only in FinishScroll, so during a scroll the floor being left still answers.
    return ActionNumber(argument, 1, kFloors, &floor) && floor == m_floor;
}

void CPuzzleMazeWalk::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    // The order matters: Move sets both m_turning and m_walking, and testing the turn first makes
    // the walker face its way before it sets off.
    if (IsScrolling()) {
        UpdateScroll(seconds);
    } else if (m_turning) {
        Footsteps(false);
        UpdateTurn(seconds);
    } else if (m_walking) {
        Footsteps(true);
        UpdateWalk(seconds);
    } else {
        Footsteps(false);
    }
}

void CPuzzleMazeWalk::UpdateTurn(float seconds) {
    m_heading += float(m_turnDirection) * seconds * m_turnSpeed;
    if ((m_turnDirection > 0 && m_heading >= m_targetHeading) ||
        (m_turnDirection < 0 && m_heading <= m_targetHeading)) {
        // The wrap brings a target of -90 back to 270, so Move's comparison with the direction can
        // recognise that no turn is needed next time.
        m_heading = WrapDegrees(m_targetHeading);
        m_turning = false;
    }
    SetRollDegrees(m_walker, m_heading);
}

void CPuzzleMazeWalk::UpdateWalk(float seconds) {
    float* coordinate = IsHorizontal(m_walkDirection) ? &m_walkerX : &m_walkerY;
    const bool arrived = MoveToward(coordinate, float(m_targetCoordinate), seconds * m_walkSpeed);
    PlaceWalker();
    if (!arrived) return;
    m_walking = false;
    m_atNode = true;
    // The footsteps must stop before ArriveAtNode, because Update does not touch them while a
    // scroll runs.
    Footsteps(false);
    ArriveAtNode();
}

// Called only when a walk ends. Landing on an entry or exit after a scroll therefore does not send
// the walker straight back; it has to walk away and return first.
void CPuzzleMazeWalk::ArriveAtNode() {
    if (m_current == kNoSegment) return;
    const MazeSegment& s = m_segments[size_t(m_current)];
    // An exit counts only at its far end, and only when it leads up or left. The exact comparison
    // relies on the walk finishing on the segment's own whole-pixel end.
    if (s.kind == PATH_END && ((s.direction == 0 && m_walkerY == float(s.endY)) ||
                               (s.direction == 270 && m_walkerX == float(s.endX)))) {
        if (m_floor == kFloors)
            m_solved.Complete("event puzzle_maze");
        else
            StartScroll(SCROLL_UP);
    } else if (s.kind == PATH_START && s.direction == 0 && m_walkerY == float(s.startY) &&
               m_floor > 1) {
        StartScroll(SCROLL_DOWN);
    }
}

void CPuzzleMazeWalk::StartScroll(ScrollMode mode) {
    // ArriveAtNode scrolls up only below the third floor and down only above the first, so next
    // stays within 1 to 3 and both backgrounds exist.
    const int16_t next = int16_t(mode == SCROLL_UP ? m_floor + 1 : m_floor - 1);
    // A floor with nothing to land on is never scrolled to: the walker stays where it is.
    m_scrollLanding = FindNearestSegment(mode == SCROLL_UP ? PATH_START : PATH_END, next);
    if (m_scrollLanding == kNoSegment) return;
    CGameObject* current = Back(m_floor);
    CGameObject* coming = Back(next);
    // The coming floor is set edge to edge with the current one, 600 pixels above it for a scroll
    // up or below it for a scroll down.
    coming->m_position.y = current->m_position.y + (mode == SCROLL_UP ? -kFloorHeight : kFloorHeight);
    coming->Show();
    m_scrollFromY[0] = current->m_position.y;
    m_scrollFromY[1] = coming->m_position.y;
    m_scrollRemaining = kFloorHeight;
    m_scrollMode = mode;
}

void CPuzzleMazeWalk::UpdateScroll(float seconds) {
    float step = seconds * kScrollSpeed;
    m_scrollRemaining -= step;
    if (m_scrollRemaining <= 0.0f) {
        // The last step is cut to what is left: with 10 pixels remaining and a step of 16, the
        // remainder becomes -6 and the step 10. The remainder is then set to exactly 0, which the
        // test at the end depends on.
        step += m_scrollRemaining;
        m_scrollRemaining = 0.0f;
    }
    // Up, everything moves down in the view; down, up.
    if (m_scrollMode == SCROLL_DOWN) step = -step;
    const int16_t next = int16_t(m_scrollMode == SCROLL_UP ? m_floor + 1 : m_floor - 1);
    // The walker moves with the backgrounds, so it keeps its place on the floor it is leaving.
    m_walkerY += step;
    Back(m_floor)->m_position.y += step;
    Back(next)->m_position.y += step;
    PlaceWalker();
    if (m_scrollRemaining == 0.0f) FinishScroll();
}

void CPuzzleMazeWalk::FinishScroll() {
    const bool up = m_scrollMode == SCROLL_UP;
    const float travelled = up ? kFloorHeight : -kFloorHeight;
    const int16_t next = int16_t(up ? m_floor + 1 : m_floor - 1);
    // Exactly one floor's height, whatever the frames added up to.
    Back(m_floor)->m_position.y = m_scrollFromY[0] + travelled;
    // The new floor ends where the old one stood, so the same view coordinates serve whichever
    // floor is current.
    Back(next)->m_position.y = m_scrollFromY[1] + travelled;
    m_floor = next;
    m_current = m_scrollLanding;
    m_scrollLanding = kNoSegment;
    const MazeSegment& s = m_segments[size_t(m_current)];
    // Going up, the walker stands at the start of the new floor's entry, facing along it. Going
    // down, it stands at the far end of the lower floor's exit, facing down and back into the
    // maze.
    if (up)
        StandAt(s.startX, s.startY, float(s.direction));
    else
        StandAt(s.endX, s.endY, 180.0f);
    m_scrollMode = SCROLL_NONE;
    m_scene->RefreshObjects();
}

// Puts the walker at rest on an end point and drops a turn or walk in progress. m_atNode lets the
// next CanMove consider the segments that meet there.
void CPuzzleMazeWalk::StandAt(int32_t x, int32_t y, float heading) {
    m_walkerX = float(x);
    m_walkerY = float(y);
    m_heading = heading;
    m_turning = false;
    m_walking = false;
    m_atNode = true;
    SetRollDegrees(m_walker, m_heading);
    PlaceWalker();
}

// m_walkerX and m_walkerY are the centre of the walker, while a piece's position is its top left
// corner. The light is centred on the same point, so it has to be placed again whenever the walker
// moves.
void CPuzzleMazeWalk::PlaceWalker() {
    for (CGameObject* piece : {m_walker, m_glow}) {
        if (!piece) continue;
        piece->m_position.x = m_walkerX - float(piece->m_imageWidth / 2);
        piece->m_position.y = m_walkerY - float(piece->m_imageHeight / 2);
    }
}

CGameObject* CPuzzleMazeWalk::Back(int16_t floor) const {
    return floor >= 1 && floor <= kFloors ? m_floors[floor - 1] : nullptr;
}

CGameObject* CPuzzleMazeWalk::GetFloorBack() { return Back(m_floor); }

// Update calls this every frame of a walk, so the sound is started only when it is not already
// playing.
void CPuzzleMazeWalk::Footsteps(bool on) {
    if (!g_pSoundManager) return;
    if (!on)
        g_pSoundManager->StopSound(kFootsteps);
    else if (!g_pSoundManager->IsSoundPlaying(kFootsteps))
        g_pSoundManager->PlaySound(kFootsteps, SOUND_EFFECTS, false, true, false);
}

void CPuzzleMazeWalk::PreDraw() {
    CPuzzle::PreDraw();
    if (m_floors[0]) BeginClip(m_viewX, m_viewY, kViewWidth, kViewHeight);
}

void CPuzzleMazeWalk::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleMazeWalk::DrawUnderForeground() {
    CPuzzle::DrawUnderForeground();
    EndUnderForeground();
    DrawDarkness();
}

// A rectangle wholly outside the view collapses to zero width or height, which DrawDarkness then
// leaves out.
platform::RECT CPuzzleMazeWalk::ClampToView(platform::RECT r) const {
    const int32_t right = m_viewX + kViewWidth;
    const int32_t bottom = m_viewY + kViewHeight;
    r.left = std::clamp<int32_t>(r.left, m_viewX, right);
    r.right = std::clamp<int32_t>(r.right, m_viewX, right);
    r.top = std::clamp<int32_t>(r.top, m_viewY, bottom);
    r.bottom = std::clamp<int32_t>(r.bottom, m_viewY, bottom);
    return r;
}

void CPuzzleMazeWalk::DrawDarkness() {
    if (m_inert || !m_glow || !g_pInterface) return;
    const int32_t x = TruncateToInt32(m_glow->m_position.x);
    const int32_t y = TruncateToInt32(m_glow->m_position.y);
    // The light is exactly the glow's picture: everything about it in the view is dark.
    const int32_t right = x + m_glow->m_imageWidth;
    const int32_t bottom = y + m_glow->m_imageHeight;
    const int32_t viewRight = m_viewX + kViewWidth;
    const int32_t viewBottom = m_viewY + kViewHeight;
    // The four shades meet without overlapping, so no part is darkened twice. With the view at (0,
    // 0) and a 200 by 200 light at (300, 200), they are the full-width strip above y 200, the
    // parts left of x 300 and right of x 500 below it, and the piece under the light from y 400 to
    // 600.
    const platform::RECT shades[] = {
        {m_viewX, m_viewY, viewRight, y},
        {m_viewX, y, x, viewBottom},
        {right, y, viewRight, viewBottom},
        {x, bottom, right, viewBottom},
    };
    // Using the scene's alpha makes the darkness fade together with the scene.
    const int16_t alpha = m_scene->GetAlpha();
    for (const platform::RECT& shade : shades) {
        const platform::RECT r = ClampToView(shade);
        if (r.right > r.left && r.bottom > r.top) g_pInterface->DrawShade(alpha, &r);
    }
}
