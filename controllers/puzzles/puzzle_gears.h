#pragma once
// The gears puzzle: a drive gear turns on the first of nine pegs. The player takes gears of
// three sizes from a tray (action "small", "medium" or "large") and puts them on the seven free
// pegs, so that the turning passes on to the fixed gear on the last peg. One sprite per size
// stands for every gear of that size: the pegs keep only which size they hold, drawn as stamps
// clipped to the board; the carried one is the tray's sprite itself, above the foreground.

#include <cstdint>

#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzleGears : public CPuzzle {
public:
    static constexpr int kGears = 4;
    static constexpr int kPegs = 9;
    enum Gear : int16_t { GEAR_NONE = -1, GEAR_TINY = 0, GEAR_MEDIUM = 1, GEAR_LARGE = 2,
                          GEAR_FIXED = 3 };
    enum Direction : int16_t { CLOCKWISE = 0, ANTICLOCKWISE = 1 };

    struct Peg {
        Gear gear = GEAR_NONE;
        bool turning = false;
        Direction direction = CLOCKWISE;
        float x = 0.0f;  // the centre on screen
        float y = 0.0f;
        float angle = 0.0f;  // degrees
    };

    CPuzzleGears();

    // Turns the turning pegs; the carried gear follows the cursor.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // The gears on the pegs, larger ones over smaller ones.
    void DrawUnderForeground() override;
    // Puts the carried gear on a peg, or takes one off.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Puts the carried gear back in the tray.
    void OnRButtonDown(int16_t x, int16_t y) override;
    // "small", "medium", "large": takes that gear from the tray, or puts it back.
    void OnAction(const char* word, const char* argument) override;
    // Binds the four gears and the board ("lantern_back_game"), whose place sets the pegs'.
    void Init(const char* key, CScene* scene) override;
    void PreDraw() override;

    // The free peg (1 to 7) whose centre lies under 50 whole pixels from the point, else -1.
    int16_t PegAt(int16_t x, int16_t y) const;
    // Whether the peg turns (and peg 7's direction), from its gear and the pegs before it.
    void UpdateDrive(int16_t peg);

    const Peg& PegState(int16_t peg) const { return m_pegs[peg]; }
    Gear Carried() const { return m_carriedGear; }
    bool IsInert() const { return m_inert; }

private:
    void Carry(Gear gear);
    void PutBack();
    // Settles the train from the changed peg up; the completion when the last peg turns.
    void Changed(int16_t peg);

    CGameObject* m_gears[kGears] = {};
    CGameObject* m_board = nullptr;
    Peg m_pegs[kPegs];
    Gear m_carriedGear = GEAR_NONE;
    CCarriedPiece m_carried;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
