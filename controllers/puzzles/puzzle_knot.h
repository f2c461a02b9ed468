#pragma once
// The knot puzzle: a slot machine of three reels, each showing five of seven knot pictures,
// spinning downward from the start with a looping sound. Each click stops the next reel, left
// to right, on the nearest picture; when all three rest on their own pictures the knot is
// tied, otherwise a conversation line plays and the reels spin again. The reels are drawn
// clipped to the machine's board.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CPuzzleKnot : public CPuzzle {
public:
    static constexpr int kSymbols = 7;
    static constexpr int kReels = 3;
    static constexpr int kStrip = 5;
    static constexpr float kStep = 191.0f;   // one picture's height on a reel
    static constexpr float kRest = 85.0f;    // the scroll position of a reel at rest
    static constexpr float kSpeed = 250.0f;  // pixels per second

    enum ReelState : int16_t {
        REEL_SPINNING = 0,
        REEL_STOPPING = 1,       // runs on to the rest position
        REEL_STEPPING_BACK = 2,  // runs back to it
        REEL_STOPPING_NEXT = 3,  // runs on through the next picture, then stops
        REEL_STOPPED = 4,
        REEL_JUDGED = 5,         // reel 0 only: this spin's result was given
    };

    CPuzzleKnot();
    // Stops the spinning sound.
    ~CPuzzleKnot() override;

    void Update(float seconds) override;
    void DrawOverlay() override;
    // The reels.
    void DrawUnderForeground() override;
    // Stops the next reel.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // "reset" spins the reels again from where they stand.
    void OnAction(const char* word, const char* argument) override;
    // Binds the pictures and the board, deals the strips and offsets and starts the spin.
    void Init(const char* key, CScene* scene) override;
    void PreDraw() override;

    bool IsInert() const { return m_inert; }
    int16_t Offset(int reel) const { return m_offsets[reel]; }
    float Scroll(int reel) const { return m_scroll[reel]; }
    int16_t State(int reel) const { return m_states[reel]; }
    int16_t Strip(int reel, int position) const { return m_strips[reel][position]; }
    int16_t NextReel() const { return m_next; }
    // The strip position shown in the stop row (the third of the four drawn rows).
    int16_t ShownInStopRow(int reel) const { return m_strips[reel][m_offsets[reel]]; }
    float ReelX(int reel) const { return m_reelX[reel]; }
    float ReelTop() const { return m_reelTop; }

private:
    void Deal();
    void StartSpin();
    void UpdateReel(int reel, float seconds);
    void Judge();

    CGameObject* m_symbols[kSymbols] = {};
    CGameObject* m_board = nullptr;
    int16_t m_strips[kReels][kStrip] = {};
    int16_t m_offsets[kReels] = {};
    float m_scroll[kReels] = {};
    int16_t m_states[kReels] = {};
    int16_t m_next = 0;
    float m_reelTop = 0.0f;
    float m_reelX[kReels] = {};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
