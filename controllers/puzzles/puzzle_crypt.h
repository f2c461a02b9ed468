#pragma once
// The crypt bars puzzle: five stone bars slide left and right in a frame; each of five levers
// (action "bar" with "0" to "4") slides two or three of them at once by 128 or 256 pixels, up
// to the ends of their runs. The crypt opens when the first, middle and last bars stand at
// their left ends and the other two at their right ends. The frame clips the bars.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzleCrypt : public CPuzzle {
public:
    static constexpr int kBars = 5;
    enum Motion : int16_t { MOTION_STILL = 0, MOTION_LEFT = 1, MOTION_RIGHT = 2 };

    CPuzzleCrypt();

    // Slides the moving bars; the completion is tested when the last one stops.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // "bar" with a lever's number, ignored while a bar moves.
    void OnAction(const char* word, const char* argument) override;
    // "bar" with a bar's number: that bar can still go toward its solved end, and none moves.
    bool TestAction(const char* word, const char* argument) override;
    // Binds the five bars ("bar_top", "bar_m_top", "bar_mid", "bar_m_bot", "bar_bot") and the
    // frame ("crypt_back_game"); the first bar's place sets the runs.
    void Init(const char* key, CScene* scene) override;
    void PreDraw() override;

    // Sets the bar moving by the distance (left or right), up to the end of its run; a bar
    // already there stays still.
    void MoveBar(int16_t bar, Motion direction, int32_t distance);
    bool IsMoving() const;
    bool IsSolved() const;
    // The ends of a bar's run.
    int32_t LeftEnd(int16_t bar) const;
    int32_t RightEnd(int16_t bar) const;

    float BarX(int16_t bar) const;
    Motion BarMotion(int16_t bar) const { return m_motion[bar]; }
    int32_t BaseX() const { return m_baseX; }
    bool IsInert() const { return m_inert; }

private:
    CGameObject* m_bars[kBars] = {};
    CGameObject* m_frame = nullptr;
    Motion m_motion[kBars] = {};
    int32_t m_target[kBars] = {};
    int32_t m_baseX = 0;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
