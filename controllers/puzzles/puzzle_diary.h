#pragma once
// The diary shapes puzzle, a repeat-after-me game: four shapes light up one after another,
// each with its sound, in an order drawn once per visit; the player then presses the shape
// hot spots (action "shape" with the shape number) in the same order. A wrong shape says so in
// a conversation line and the same order is shown again. Chapter scripts may also finish it
// with the action "test" once the four shape tags are set.

#include <cstdint>
#include <vector>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/sequence_input.h"
#include "engine/scene/puzzle.h"

enum DiaryPhase : int16_t {
    DIARY_PAUSE = 0,    // a second before the show
    DIARY_SHOW = 1,     // the next shape lights up
    DIARY_LIT = 2,      // a shape is lit
    DIARY_INPUT = 3,    // waiting for the player
    DIARY_DONE = 4,
};

class CPuzzleDiary : public CPuzzle {
public:
    static constexpr int kShapes = 4;

    // Draws the order.
    CPuzzleDiary();

    // Plays the order: the phase lives in the base's spare state, its timer in the spare timer.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // "shape", "reset" and "test", only while waiting for the player.
    void OnAction(const char* word, const char* argument) override;
    // Binds "shape_star", "shape_triangle", "shape_diamond" and "shape_square".
    void Init(const char* key, CScene* scene) override;

    int16_t Phase() const { return m_spareState; }
    const std::vector<int16_t>& Order() const { return m_input.Expected(); }
    bool IsInert() const { return m_inert; }

private:
    void PressShape(const char* argument);
    void Reset(const char* argument);
    void Test(const char* argument);
    void Light(int16_t shape);

    CGameObject* m_shapes[kShapes] = {};
    CSequenceInput m_input;
    int16_t m_shown = 0;  // the position in the order while it is shown
    bool m_inert = true;
    CSolvedLatch m_solved;
};
