#pragma once
// The vases puzzle: four vases float in a row. The player chooses one of four things (a rose,
// a bouquet, water, a rock) through hot spots that send the thing's name as an action, then
// clicks a vase to put it in; the heavier the thing, the deeper the vase sinks. When each vase
// holds its right thing and all are at rest the puzzle is solved. The chosen thing answers the
// condition "action <thing>", so the scene can show which one is chosen.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"

enum VaseThing : int16_t {
    VASE_EMPTY = 0,
    VASE_ROSE = 1,
    VASE_BOUQUET = 2,
    VASE_WATER = 3,
    VASE_ROCK = 4,
};

enum VaseMotion : int16_t {
    VASE_AT_REST = 0,
    VASE_SINKING = 1,
    VASE_RISING = 2,
};

struct VaseState {
    int16_t contents = VASE_EMPTY;
    float centreX = 0.0f;
    float bottomY = 0.0f;
    float targetBottomY = 0.0f;
    int16_t motion = VASE_AT_REST;
};

class CPuzzleVases : public CPuzzle {
public:
    static constexpr int kVases = 4;
    static constexpr int kThings = 5;  // with the empty vase's picture
    static constexpr float kDepthPerThing = 30.0f;

    CPuzzleVases();

    // Sinks and raises the moving vases; when the last one stops the row is tested.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Each vase as the picture of what it holds, its bottom centre at the vase's place.
    void DrawUnderForeground() override;
    // Puts the chosen thing into the vase clicked.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // "rose", "bouquet", "water" or "rock" is chosen; every action refreshes the scene's
    // objects, whose conditions may ask what is chosen.
    void OnAction(const char* word, const char* argument) override;
    // True for the word of the chosen thing.
    bool TestAction(const char* word, const char* argument) override;
    // Binds the five vase pictures and "din_game_front".
    void Init(const char* key, CScene* scene) override;

    // The vase under the point, -1 for none.
    int16_t VaseAt(int16_t x, int16_t y) const;
    void FillVase(int16_t vase, int16_t thing);
    bool IsSolved() const;

    const VaseState& Vase(int vase) const { return m_vases[vase]; }
    int16_t Selected() const { return m_selected; }
    int16_t Baseline() const { return m_baseline; }
    bool IsInert() const { return m_inert; }

private:
    // The picture of what the vase holds, over its bottom centre.
    platform::RECT VaseRect(const VaseState& vase) const;

    int16_t m_selected = VASE_EMPTY;
    VaseState m_vases[kVases];
    CGameObject* m_pictures[kThings] = {};
    int16_t m_baseline = 0;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
