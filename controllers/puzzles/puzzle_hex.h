#pragma once
// The hex puzzle: seventeen hexagonal blocks each stand at one of six orientations and must
// all be turned upright; five of them may also rest upside down. A block's hot spot turns it
// by 60 degrees (action "turn" with the block index). The arrangement is kept between visits
// in the chapter tags "hex0" to "hex16".

#include <cstdint>
#include <vector>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "controllers/puzzles/kit/tag_array.h"
#include "engine/scene/puzzle.h"

class CPuzzleHex : public CPuzzle {
public:
    static constexpr int kBlocks = 17;

    CPuzzleHex();

    // Turns the moving block; when it stops the board is tested, and saved unless solved.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // "turn" with a block index 0 to 16, ignored while a block turns.
    void OnAction(const char* word, const char* argument) override;
    // Binds "block_1" to "block_17", then restores the saved arrangement or deals a new one.
    void Init(const char* key, CScene* scene) override;

    bool IsSolved() const;
    void SaveAngles() const;

    float Angle(int block) const { return m_rotors[block].Angle(); }
    int16_t TurningBlock() const { return m_turning; }
    bool IsInert() const { return m_inert; }

private:
    void SetAngle(int block, float degrees);
    // A saved arrangement: some tag above 0 and every tag a sixth of a turn (0 to 5).
    bool RestoreAngles();
    void Deal();

    CGameObject* m_blocks[kBlocks] = {};
    CStepRotor m_rotors[kBlocks];
    int16_t m_turning = -1;
    bool m_inert = true;
    CTagArray m_tags{"hex%d", 0, kBlocks};
    CSolvedLatch m_solved;
};
