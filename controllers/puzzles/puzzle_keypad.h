#pragma once
// The keypad puzzle, in two stages. Four torn paper strips lie loose on a board: a click takes
// a strip (with every strip joined to it), the next click puts it down, and a strip put down
// close enough beside its neighbour in the right order joins it for good. Once the four form
// one strip, which shows the code, the keypad takes keys (one-character actions): the right
// four complete the puzzle. Before that a key only says that the code is not known.

#include <cstdint>
#include <string>

#include "controllers/puzzles/kit/sequence_input.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzleKeypad : public CPuzzle {
public:
    static constexpr int kStrips = 4;
    static constexpr float kCarriedDepth = 5010.0f;

    struct Strip {
        CGameObject* object = nullptr;
        int16_t left = -1;  // the strip joined on the left, -1 for none
        int16_t right = -1;
        int16_t leftOffset = 0;   // from the left neighbour's x to this strip's x
        int16_t rightOffset = 0;  // from this strip's x to the right neighbour's x
        // Where the strip lay when its chain was taken, for a refused drop.
        float takenX = 0.0f;
        float takenY = 0.0f;
        float takenDepth = 0.0f;
    };

    CPuzzleKeypad();

    // The carried chain follows the cursor, centred by the carried strip.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Takes a chain, or puts the carried one down.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // One-character words are keys.
    void OnAction(const char* word, const char* argument) override;
    // Binds "lab_lock_paper1" to "lab_lock_paper4" and the board "lab_back_lock".
    void Init(const char* key, CScene* scene) override;

    // The topmost strip whose picture is hit (the lower index among equals), else -1.
    int16_t StripAt(int16_t x, int16_t y);
    // The carried chain lies wholly on the board and clear of every hot spot.
    bool CanDrop();
    // The chain of the given strip, from its leftmost or rightmost strip.
    int16_t ChainLeftIndex(int16_t strip) const;
    int16_t ChainRightIndex(int16_t strip) const;
    int32_t ChainLeftX(int16_t strip) const;
    // The rightmost strip's x and its right offset (where a neighbour would join), or its
    // picture's right edge.
    int32_t ChainRightX(int16_t strip, bool useOffset) const;
    void SaveChainPosition(int16_t strip);
    void RestoreChainPosition(int16_t strip);
    void SetChainDepth(int16_t strip, float depth);
    // The strip's centre to (x, y), the rest of its chain beside it.
    void MoveChain(int16_t strip, int32_t x, int32_t y);
    // Joins the chain to the next strip on that side when it lies within 10 pixels.
    void SnapLeft(int16_t strip);
    void SnapRight(int16_t strip);
    bool IsJoined() const;

    const Strip& StripState(int16_t strip) const { return m_strips[strip]; }
    int16_t Carried() const { return m_carried; }
    std::string Code() const;
    uint16_t NextDropDepth() const { return m_nextDropDepth; }
    bool IsInert() const { return m_inert; }

private:
    void PressKey(char key);
    void PutDown();

    CSequenceInput m_code;
    uint16_t m_nextDropDepth = 1;
    Strip m_strips[kStrips];
    int16_t m_carried = -1;
    CGameObject* m_board = nullptr;
    bool m_inert = true;
};
