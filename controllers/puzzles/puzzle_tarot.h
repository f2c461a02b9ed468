#pragma once
// The tarot puzzle: twelve cards lie on a ring of sixteen places around the table, with four
// inner places between the ring and the centre, beside the ring's top, right, bottom and left
// places. The scene's hot spots turn the whole ring one place left or right ("rotate") and
// move a card between a ring place and the inner place beside it ("swap" with a side); the
// condition "action swap <side>_in" or "_out" tells them which moves are possible. The puzzle
// is solved when every card is back on the ring place where it was dealt. The arrangement is
// kept in the chapter tags "outer0" to "outer15" and "inner0" to "inner3".

#include <cstdint>
#include <memory>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/tag_array.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/puzzle.h"

struct TarotPlace {
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    float angle = 0.0f;  // degrees, clockwise from the top
    int16_t card = -1;   // 0 to 11, -1 for none
};

enum TarotState : int16_t {
    TAROT_IDLE = 0,
    TAROT_TURNING = 1,
    TAROT_SWAPPING = 2,
};

enum TarotSide : int16_t {
    TAROT_TOP = 0,
    TAROT_RIGHT = 1,
    TAROT_BOTTOM = 2,
    TAROT_LEFT = 3,
};

class CPuzzleTarot : public CPuzzle {
public:
    static constexpr int kCards = 12;
    static constexpr int kRingPlaces = 16;
    static constexpr int kInnerPlaces = 4;
    static constexpr float kPlaceDegrees = 22.5f;

    // Makes the twelve cards.
    CPuzzleTarot();
    ~CPuzzleTarot() override;

    // The running turn or swap; each move's end saves the board and tests it.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // The twelve cards, in card order.
    void DrawUnderForeground() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // "rotate" with "left" or "right", "swap" with "top", "right", "bottom" or "left";
    // ignored while a move runs.
    void OnAction(const char* word, const char* argument) override;
    // "swap" with "<side>_in" or "<side>_out": whether that move is possible now.
    bool TestAction(const char* word, const char* argument) override;
    // Places the ring about "fortune_game_back", deals, then restores the saved board or
    // shuffles a new one.
    void Init(const char* key, CScene* scene) override;

    // Direction 0 (in): the inner place is empty and the ring place beside it holds a card;
    // direction 1 (out): the other way round.
    bool CanSwap(int16_t side, int16_t direction) const;
    bool IsSolved() const;
    void SaveState() const;
    // The saved board when the tags hold one: each card once, every value a card or empty.
    bool LoadState();

    int16_t State() const { return m_state; }
    const TarotPlace& Ring(int place) const { return m_ring[place]; }
    const TarotPlace& Inner(int place) const { return m_inner[place]; }
    int16_t Solution(int place) const { return m_solution[place]; }
    const CObjSprite* Card(int card) const { return m_cards[card].get(); }
    float CardAngle(int card) const { return m_cardAngles[card]; }
    bool IsInert() const { return m_inert; }

private:
    void PlaceAround(TarotPlace* place, float degrees, float radius, float depth) const;
    // The top-left of a card of this size at this angle on a circle of this radius.
    void CardCorner(float degrees, float radius, int16_t width, int16_t height, float* x,
                    float* y) const;
    void PutCard(int16_t card, const TarotPlace& place);
    void Deal();
    void Shuffle();
    void Turn(float seconds);
    void Swap(float seconds);
    void EndMove();

    std::unique_ptr<CObjSprite> m_cards[kCards];
    float m_cardAngles[kCards] = {};
    int16_t m_solution[kRingPlaces] = {};
    TarotPlace m_ring[kRingPlaces];
    TarotPlace m_inner[kInnerPlaces];
    float m_speed = 0.0f;
    float m_remaining = 0.0f;
    int16_t m_side = TAROT_TOP;
    float m_swapTimer = 0.0f;
    int16_t m_state = TAROT_IDLE;
    float m_centreX = 0.0f;
    float m_centreY = 0.0f;
    bool m_inert = true;
    CTagArray m_outerTags{"outer%d", 0, kRingPlaces};
    CTagArray m_innerTags{"inner%d", 0, kInnerPlaces};
    CSolvedLatch m_solved;
};
