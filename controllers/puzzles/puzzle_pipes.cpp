/*
 * Turns tiles on a grid until each angle agrees with a fixed solution. Types and solutions are
 * constant tables and every cell has its own rotor, so in play only the angles change. A click
 * stores the cell in m_turning and starts its rotor; Update advances it and, once it stops, frees
 * m_turning and tests the grid. The tiles are not scene objects of their own: DrawOverlay stamps
 * them from four shared pictures.
 */
#include "controllers/puzzles/puzzle_pipes.h"

#include <cstdio>

#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/random.h"

namespace {

const ControllerRegistration kRegistration("puzzle_pipes", MakeController<CPuzzlePipes>);

// A quarter turn takes 90 / 250 = 0.36 seconds.
constexpr float kDegreesPerSecond = 250.0f;
constexpr float kQuarter = 90.0f;
constexpr float kGridLeft = 100.0f;
constexpr float kGridTop = 50.0f;

constexpr const char* kPictureNames[CPuzzlePipes::kTypes] = {"straight_pipe", "corner_pipe",
                                                             "3way_pipe", "4way_pipe"};

// By cell, row after row from the top-left.
constexpr PipeType kCellTypes[CPuzzlePipes::kCells] = {
    PIPE_STRAIGHT, PIPE_CORNER,    PIPE_CORNER,   PIPE_THREE_WAY, PIPE_STRAIGHT, PIPE_CORNER,
    PIPE_CORNER,   PIPE_THREE_WAY, PIPE_CORNER,   PIPE_CORNER,    PIPE_STRAIGHT, PIPE_THREE_WAY,
    PIPE_STRAIGHT, PIPE_CORNER,    PIPE_CORNER,   PIPE_CORNER,    PIPE_STRAIGHT, PIPE_CORNER,
    PIPE_STRAIGHT, PIPE_THREE_WAY, PIPE_FOUR_WAY, PIPE_CORNER,    PIPE_CORNER,   PIPE_CORNER,
    PIPE_CORNER,   PIPE_CORNER,    PIPE_CORNER,   PIPE_STRAIGHT,  PIPE_CORNER,   PIPE_CORNER,
};
// Quarter turns clockwise.
constexpr int16_t kCellSolutions[CPuzzlePipes::kCells] = {
    1, 2, 1, 2, 1, 2,
    1, 0, 3, 0, 1, 3,
    0, 1, 2, 1, 1, 3,
    0, 1, 0, 3, 1, 2,
    0, 3, 0, 1, 3, 0,
};

}  // namespace

CPuzzlePipes::CPuzzlePipes() {
    m_kind = PUZZLE_KIND_PUZZLE;
    for (CStepRotor& rotor : m_rotors) rotor.SetSpeed(kDegreesPerSecond);
}

// Neither lookup checks its index: the cell must lie from 0 to kCells - 1.
PipeType CPuzzlePipes::TypeOf(int cell) { return kCellTypes[cell]; }
int16_t CPuzzlePipes::SolutionOf(int cell) { return kCellSolutions[cell]; }

bool CPuzzlePipes::LiesRight(PipeType type, float angle, int16_t solution) {
    switch (type) {
        // Solution 1 accepts 90 and 270 degrees, solution 0 accepts 0 and 180. The comparison is
        // exact, with no tolerance for an angle in between.
        case PIPE_STRAIGHT:
            // Symmetric: a half turn lies the same way.
            return angle == float(solution % 2) * kQuarter ||
                   angle == float(solution % 2 + 2) * kQuarter;
        // Looks the same after any quarter turn, so its entry in the solution table has no effect.
        case PIPE_FOUR_WAY:
            return true;
        default:
            // A corner with solution 3 fits at 270 degrees and nowhere else.
            return angle == float(solution) * kQuarter;
    }
}

bool CPuzzlePipes::IsSolved() const {
    // Needs just the rotors and the tables, which is why Deal can use it before Init has laid out
    // the grid.
    for (int cell = 0; cell < kCells; ++cell)
        if (!LiesRight(kCellTypes[cell], Angle(cell), kCellSolutions[cell])) return false;
    return true;
}

int16_t CPuzzlePipes::CellAt(int16_t x, int16_t y) const {
    if (m_inert) return -1;
    return m_grid.CellAt(x, y);
}

void CPuzzlePipes::Deal() {
    DealUntilUnsolved(
        [this] {
            // The random number runs from 0 to 3, giving 0, 90, 180 or 270 degrees, the only
            // angles LiesRight can accept.
            for (CStepRotor& rotor : m_rotors)
                rotor.SetAngle(float(GameRandomBelow(4)) * kQuarter);
        },
        [this] { return IsSolved(); });
}

void CPuzzlePipes::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert || m_turning < 0) return;
    // While the rotor is still moving nothing is tested, so passing through a right angle does not
    // count.
    if (!m_rotors[m_turning].Advance(seconds)) return;
    m_turning = -1;
    if (IsSolved()) m_solved.Complete("event puzzle_pipes");
}

void CPuzzlePipes::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
    if (m_inert || !m_scene) return;
    const int16_t alpha = m_scene->GetAlpha();
    for (int16_t cell = 0; cell < kCells; ++cell) {
        CGameObject* picture = m_pictures[kCellTypes[cell]];
        const platform::RECT place = m_grid.CellRect(cell);
        // Cells of one type share a picture, so the roll has to be set right before each stamp;
        // otherwise a tile would show the angle of the cell drawn before it.
        SetRollDegrees(picture, Angle(cell));
        StampPiece(picture, float(place.left), float(place.top), 0.0f, alpha);
    }
}

void CPuzzlePipes::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    // Clicks during a turn are dropped, not queued, so a single index is enough to track the
    // moving tile.
    if (m_inert || m_turning >= 0) return;
    const int16_t cell = CellAt(x, y);
    if (cell < 0) return;
    m_turning = cell;
    m_rotors[cell].Turn(kQuarter);
    char sound[32];
    // Picks one of four sounds, pipe1 to pipe4.
    std::snprintf(sound, sizeof sound, "sounds\\pipe%d.ogg", GameRandomBelow(4) + 1);
    PlayPuzzleSound(sound);
}

void CPuzzlePipes::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int type = 0; type < kTypes; ++type) m_pictures[type] = binder.Bind(kPictureNames[type]);
    CGameObject* board = binder.Bind("laundry_back_game");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    // Each picture turns about its middle.
    for (CGameObject* picture : m_pictures)
        CentreRotation(picture, picture->m_imageWidth, picture->m_imageHeight);
    Deal();
    m_grid.left = TruncateToInt32(board->m_position.x + kGridLeft);
    m_grid.top = TruncateToInt32(board->m_position.y + kGridTop);
    m_grid.columns = kColumns;
    m_grid.rows = kRows;
    // Cell size and pitch are equal, so the tiles touch without gaps: with the board at (0, 0),
    // the cell in column 2 of row 1, both counted from 0, starts at (300, 150).
    m_grid.cellWidth = m_grid.cellHeight = kTileSize;
    m_grid.pitchX = m_grid.pitchY = kTileSize;
}
