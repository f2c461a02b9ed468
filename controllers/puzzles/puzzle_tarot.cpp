/*
 * Runs a ring of tarot cards that turns by one place at a time, with four inner places that trade
 * a card with the ring place beside them. Init deals the solved order, then loads the saved board
 * or shuffles. OnAction starts a move only when idle, Update drives it through Turn or Swap, and
 * both finish in EndMove, which saves and tests for the solution. A place's card is an index into
 * m_cards, or -1 when empty, and changes only once a move is over.
 */
#include "controllers/puzzles/puzzle_tarot.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "controllers/puzzles/kit/stamp.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/random.h"

namespace {

const ControllerRegistration kRegistration("puzzle_tarot", MakeController<CPuzzleTarot>);

constexpr float kRingRadius = 255.0f;
constexpr float kInnerRadius = 90.0f;
constexpr float kCardShift = 11.0f;  // the cards stand a little left of the circle
constexpr float kTurnDegreesPerSecond = 60.0f;
constexpr float kSwapSeconds = 0.5f;
constexpr float kFirstDepth = 10.0f;
constexpr int kShuffleAttempts = 16;

struct SideWords {
    const char* side;
    const char* in;
    const char* out;
};

// By side: top, right, bottom, left.
constexpr SideWords kSides[CPuzzleTarot::kInnerPlaces] = {
    {"top", "top_in", "top_out"},
    {"right", "right_in", "right_out"},
    {"bottom", "bottom_in", "bottom_out"},
    {"left", "left_in", "left_out"},
};

// Side 1, the right, goes with ring place 4. The inner place stands at side * 90 degrees, so the
// ring needs four places to each quarter turn for the two to line up.
int16_t RingPlaceBeside(int16_t side) { return int16_t(side * 4); }

}  // namespace

// The cards are sprites owned by this puzzle and not bound from the scene, so it draws them and
// passes on device loss and reset itself. File numbers start at 1, card indexes at 0.
CPuzzleTarot::CPuzzleTarot() {
    m_kind = PUZZLE_KIND_PUZZLE;
    for (int card = 0; card < kCards; ++card) {
        char path[64];
        std::snprintf(path, sizeof path, "scenes\\penny\\fortune\\tarot%d.png", card + 1);
        m_cards[card] = std::make_unique<CObjSprite>();
        m_cards[card]->SetImage(path);
        CentreRotation(m_cards[card].get(), m_cards[card]->m_imageWidth,
                       m_cards[card]->m_imageHeight);
    }
}

CPuzzleTarot::~CPuzzleTarot() = default;

// Gives the top-left corner of a card whose middle lies on the circle. Angles start at the top and
// run clockwise, and y grows downward: at 0 degrees the middle is straight above the centre, at 90
// to its right, in both cases less the shift to the left.
void CPuzzleTarot::CardCorner(float degrees, float radius, int16_t width, int16_t height,
                              float* x, float* y) const {
    const float radians = degrees * kDegreesToRadians;
    *x = m_centreX + std::sin(radians) * radius - kCardShift - float(width / 2);
    *y = m_centreY - std::cos(radians) * radius - float(height / 2);
}

void CPuzzleTarot::PlaceAround(TarotPlace* place, float degrees, float radius,
                               float depth) const {
    // Places are laid out for the size of card 1.
    const CObjSprite* first = m_cards[0].get();
    CardCorner(degrees, radius, first->m_imageWidth, first->m_imageHeight, &place->x, &place->y);
    place->depth = depth;
    place->angle = degrees;
    place->card = -1;
}

// An empty place's -1 is ignored, so callers need not test for it. The angle is set from the
// place, which also drops any error gathered during a turn.
void CPuzzleTarot::PutCard(int16_t card, const TarotPlace& place) {
    if (card < 0 || card >= kCards) return;
    m_cards[card]->m_position = {place.x, place.y, place.depth};
    m_cardAngles[card] = place.angle;
    SetRollDegrees(m_cards[card].get(), place.angle);
}

// Direction 0 moves a card in from the ring, any other value moves one out; the goal must be
// empty. Right after the deal no side can swap, but one turn to the left brings the card of place
// 1 to place 0, and the top can then take it in.
bool CPuzzleTarot::CanSwap(int16_t side, int16_t direction) const {
    if (m_inert || side < 0 || side >= kInnerPlaces) return false;
    const bool innerHolds = m_inner[side].card >= 0;
    const bool ringHolds = m_ring[RingPlaceBeside(side)].card >= 0;
    return direction == 0 ? !innerHolds && ringHolds : innerHolds && !ringHolds;
}

// Empty places must match as well. A dealt card left on an inner place fails the test, since it is
// missing from the ring.
bool CPuzzleTarot::IsSolved() const {
    for (int place = 0; place < kRingPlaces; ++place)
        if (m_ring[place].card != m_solution[place]) return false;
    return true;
}

// Stored values are one higher than the card index, so 0 stands for an empty place and card 0 is
// stored as 1.
void CPuzzleTarot::SaveState() const {
    if (m_inert) return;
    std::vector<int16_t> outer, inner;
    for (const TarotPlace& place : m_ring) outer.push_back(int16_t(place.card + 1));
    for (const TarotPlace& place : m_inner) inner.push_back(int16_t(place.card + 1));
    m_outerTags.Write(outer);
    m_innerTags.Write(inner);
}

bool CPuzzleTarot::LoadState() {
    const std::vector<int16_t> outer = m_outerTags.Read();
    const std::vector<int16_t> inner = m_innerTags.Read();
    if (!AnyAbove(outer, 0)) return false;
    // Tags come from the profile: missing ones (-1), values past the cards and a card in two
    // places are no board.
    std::vector<int16_t> cards;
    for (const std::vector<int16_t>* tags : {&outer, &inner})
        for (int16_t value : *tags) {
            if (value < 0 || value > kCards) return false;
            if (value > 0) cards.push_back(int16_t(value - 1));
        }
    // The whole board is checked before any place is changed, so a refused load leaves the dealt
    // board whole for Shuffle.
    if (cards.size() != size_t(kCards) || !IsPermutation(cards)) return false;
    for (int place = 0; place < kRingPlaces; ++place) {
        m_ring[place].card = int16_t(outer[size_t(place)] - 1);
        PutCard(m_ring[place].card, m_ring[place]);
    }
    for (int place = 0; place < kInnerPlaces; ++place) {
        m_inner[place].card = int16_t(inner[size_t(place)] - 1);
        PutCard(m_inner[place].card, m_inner[place]);
    }
    return true;
}

// Cards go out in order, card 0 on place 1 and card 3 on place 5. The solution is noted in the
// same pass, before anything moves, with -1 for the empty places.
void CPuzzleTarot::Deal() {
    int16_t next = 0;
    for (int place = 0; place < kRingPlaces; ++place) {
        // The places beside the inner ones start empty.
        if (place % 4 != 0) {
            m_ring[place].card = next++;
            PutCard(m_ring[place].card, m_ring[place]);
            m_cards[m_ring[place].card]->Show();
        }
        m_solution[place] = m_ring[place].card;
    }
}

void CPuzzleTarot::Shuffle() {
    DealUntilUnsolved(
        [this] {
            // These are tries and not swaps: a draw of the same place twice or of an empty place
            // is skipped. Swaps can also cancel out, which is why IsSolved is handed over as the
            // check.
            for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
                const int a = GameRandomBelow(kRingPlaces);
                const int b = GameRandomBelow(kRingPlaces);
                if (a == b || m_ring[a].card < 0 || m_ring[b].card < 0) continue;
                std::swap(m_ring[a].card, m_ring[b].card);
                PutCard(m_ring[a].card, m_ring[a]);
                PutCard(m_ring[b].card, m_ring[b]);
            }
        },
        [this] { return IsSolved(); });
}

void CPuzzleTarot::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    if (m_state == TAROT_TURNING)
        Turn(seconds);
    else if (m_state == TAROT_SWAPPING)
        Swap(seconds);
}

// Counts down the degrees left of one place's step. Until it ends, only the cards' angles and
// positions change, at 6 degrees for a frame of 0.1 seconds. Then the cards are reassigned and set
// exactly on their places, so a long last frame cannot overshoot.
void CPuzzleTarot::Turn(float seconds) {
    m_remaining -= seconds * std::fabs(m_speed);
    if (m_remaining > 0.0f) {
        for (const TarotPlace& place : m_ring) {
            if (place.card < 0) continue;
            CObjSprite* card = m_cards[place.card].get();
            m_cardAngles[place.card] += m_speed * seconds;
            CardCorner(m_cardAngles[place.card], kRingRadius, card->m_imageWidth,
                       card->m_imageHeight, &card->m_position.x, &card->m_position.y);
            SetRollDegrees(card, m_cardAngles[place.card]);
        }
        return;
    }
    // Turning left, each place takes the card of the next one and the last takes that of place 0.
    // Empty places move along in the same way.
    if (m_speed < 0.0f) {
        const int16_t first = m_ring[0].card;
        for (int place = 0; place < kRingPlaces - 1; ++place)
            m_ring[place].card = m_ring[place + 1].card;
        m_ring[kRingPlaces - 1].card = first;
    } else {
        const int16_t last = m_ring[kRingPlaces - 1].card;
        for (int place = kRingPlaces - 1; place > 0; --place)
            m_ring[place].card = m_ring[place - 1].card;
        m_ring[0].card = last;
    }
    for (const TarotPlace& place : m_ring) PutCard(place.card, place);
    EndMove();
}

void CPuzzleTarot::Swap(float seconds) {
    TarotPlace& inner = m_inner[m_side];
    TarotPlace& ring = m_ring[RingPlaceBeside(m_side)];
    // OnAction starts a swap without asking whether one is possible. With both places full or both
    // empty nothing can slide, so the move ends here.
    if ((inner.card >= 0) == (ring.card >= 0)) {
        EndMove();
        return;
    }
    m_swapTimer -= seconds;
    // Held at 0 so that the share ends at exactly 0, on the goal. With 0.2 seconds left it is 0.4,
    // and the card has gone 60 percent of the way.
    if (m_swapTimer < 0.0f) m_swapTimer = 0.0f;
    const float share = m_swapTimer / kSwapSeconds;
    // The card slides from the place it leaves (share 1) to the one it goes to (share 0).
    TarotPlace& from = inner.card >= 0 ? inner : ring;
    // The direction is worked out anew each frame and stays the same, because neither place's card
    // changes until the slide is over.
    TarotPlace& to = inner.card >= 0 ? ring : inner;
    CObjSprite* card = m_cards[from.card].get();
    card->m_position.x = to.x + (from.x - to.x) * share;
    card->m_position.y = to.y + (from.y - to.y) * share;
    if (m_swapTimer > 0.0f) return;
    to.card = from.card;
    from.card = -1;
    PutCard(to.card, to);
    EndMove();
}

// The state must be idle before the refresh, as TestAction answers false in any other state.
void CPuzzleTarot::EndMove() {
    m_state = TAROT_IDLE;
    m_speed = 0.0f;
    // Hot spots whose conditions ask what moves are possible show or hide.
    if (m_scene) m_scene->RefreshObjects();
    SaveState();
    if (IsSolved()) m_solved.Complete("event puzzle_tarot");
}

void CPuzzleTarot::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleTarot::DrawUnderForeground() {
    CPuzzle::DrawUnderForeground();
    if (m_inert || !m_scene) return;
    const int16_t alpha = m_scene->GetAlpha();
    // Each card turned by its own roll.
    for (const auto& card : m_cards)
        StampPiece(card.get(), card->m_position.x, card->m_position.y, card->m_position.z, alpha);
}

void CPuzzleTarot::OnDeviceLost() {
    CPuzzle::OnDeviceLost();
    for (auto& card : m_cards) card->OnDeviceLost();
}

void CPuzzleTarot::OnDeviceReset() {
    CPuzzle::OnDeviceReset();
    for (auto& card : m_cards) card->OnDeviceReset();
}

void CPuzzleTarot::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    // Actions that come during a move are dropped, not queued.
    if (m_inert || m_state != TAROT_IDLE) return;
    if (IsActionWord(word, "rotate")) {
        if (IsActionWord(argument, "left"))
            m_speed = -kTurnDegreesPerSecond;
        else if (IsActionWord(argument, "right"))
            m_speed = kTurnDegreesPerSecond;
        else
            return;
        PlayPuzzleSound("sounds\\slide_long.ogg");
        m_remaining = kPlaceDegrees;
        m_state = TAROT_TURNING;
    } else if (IsActionWord(word, "swap")) {
        // Only a side starts a swap: another argument neither moves nor sounds.
        for (int16_t side = 0; side < kInnerPlaces; ++side) {
            if (!IsActionWord(argument, kSides[side].side)) continue;
            m_swapTimer = kSwapSeconds;
            m_side = side;
            m_state = TAROT_SWAPPING;
            // Only the sound depends on whether a card can move; the state is already set, and
            // Swap ends an impossible move on the next update.
            if (CanSwap(side, 0) || CanSwap(side, 1)) PlayPuzzleSound("sounds\\slide_short.ogg");
            return;
        }
    }
}

bool CPuzzleTarot::TestAction(const char* word, const char* argument) {
    if (m_inert || m_state != TAROT_IDLE || !IsActionWord(word, "swap")) return false;
    for (int16_t side = 0; side < kInnerPlaces; ++side) {
        if (IsActionWord(argument, kSides[side].in)) return CanSwap(side, 0);
        if (IsActionWord(argument, kSides[side].out)) return CanSwap(side, 1);
    }
    return false;
}

void CPuzzleTarot::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    const CGameObject* table = binder.Bind("fortune_game_back");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    m_centreX = table->m_position.x + float(table->m_imageWidth / 2);
    m_centreY = table->m_position.y + float(table->m_imageHeight / 2);
    for (int place = 0; place < kRingPlaces; ++place)
        PlaceAround(&m_ring[place], float(place) * kPlaceDegrees, kRingRadius,
                    kFirstDepth + float(place));
    for (int place = 0; place < kInnerPlaces; ++place)
        PlaceAround(&m_inner[place], float(place) * 90.0f, kInnerRadius,
                    kFirstDepth + float(place));
    // The order matters: the places must be laid out and empty before the deal, and the deal must
    // come before the load, since the solution is not saved with the board. The refresh is last,
    // so that conditions are asked about the final board.
    Deal();
    if (!LoadState()) Shuffle();
    SaveState();
    scene->RefreshObjects();
}
