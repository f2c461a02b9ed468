#pragma once
// The pipes puzzle: a grid of six by five pipe tiles, each a straight, corner, three-way or
// four-way pipe, must be turned until every pipe lies the way its solution says. A click on a
// tile turns it a quarter turn clockwise, one tile at a time; each visit deals the tiles at
// new random angles, never already solved.

#include <cstdint>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/scene/puzzle.h"

enum PipeType : int16_t {
    PIPE_STRAIGHT = 0,
    PIPE_CORNER = 1,
    PIPE_THREE_WAY = 2,
    PIPE_FOUR_WAY = 3,
};

class CPuzzlePipes : public CPuzzle {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 5;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kTileSize = 100;
    static constexpr int kTypes = 4;

    CPuzzlePipes();

    // Turns the turning tile; when it stops the grid is tested.
    void Update(float seconds) override;
    // The captions, then the thirty tiles over everything else.
    void DrawOverlay() override;
    // Starts a tile's turn, unless one turns already.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the four pipe pictures and "laundry_back_game", then deals.
    void Init(const char* key, CScene* scene) override;

    // The cell under the point, -1 for none.
    int16_t CellAt(int16_t x, int16_t y) const;
    bool IsSolved() const;
    // Whether a tile of this type at this angle lies as its solution (quarter turns) says.
    static bool LiesRight(PipeType type, float angle, int16_t solution);

    static PipeType TypeOf(int cell);
    static int16_t SolutionOf(int cell);
    float Angle(int cell) const { return m_rotors[cell].Angle(); }
    int16_t TurningCell() const { return m_turning; }
    const BoardGrid& Grid() const { return m_grid; }
    bool IsInert() const { return m_inert; }

private:
    void Deal();

    CGameObject* m_pictures[kTypes] = {};
    CStepRotor m_rotors[kCells];
    BoardGrid m_grid;
    int16_t m_turning = -1;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
