/*
 * Lets the player swap numbered balls in a triangle until the numbers along every side add up to
 * the same total. A place keeps the rectangle it got in Init, while the sprite and number in it
 * move from place to place. A click becomes a place through BallAt, and m_pick's answer decides
 * whether OnLButtonDown tints a ball, clears the tint or goes on to SwapBalls, which exchanges two
 * balls and tests the sums.
 */
#include "controllers/puzzles/puzzle_pool.h"

#include <cstdio>
#include <utility>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/piece_look.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"

namespace {

const ControllerRegistration kRegistration("puzzle_pool", MakeController<CPuzzlePool>);

// Places count row by row from the top of the triangle. The corners 0, 10 and 14 each belong to
// two sides, so a ball there counts in two sums.
constexpr int16_t kSidePlaces[CPuzzlePool::kSides][CPuzzlePool::kPlacesPerSide] = {
    {0, 1, 3, 6, 10}, {0, 2, 5, 9, 14}, {10, 11, 12, 13, 14}};
// Beside the left side, the right side and the base, from the board's corner.
constexpr platform::RECT kSumBoxes[CPuzzlePool::kSides] = {
    {128, 227, 208, 259}, {593, 227, 673, 259}, {360, 543, 440, 575}};
constexpr Tint kSelectedTint{1.0f, 0.5f, 0.5f, 1.0f};
constexpr uint32_t kSumColour = 0xCEFFFFFFu;
constexpr uint32_t kSumFormat = 0x100005u;  // centred both ways

}  // namespace

CPuzzlePool::CPuzzlePool() { m_kind = PUZZLE_KIND_PUZZLE; }

const int16_t* CPuzzlePool::SidePlaces(int16_t side) {
    return side >= 0 && side < kSides ? kSidePlaces[side] : nullptr;
}

void CPuzzlePool::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    // By the whole file name: "1.png" as a part of a name would also find "11.png".
    for (int i = 0; i < kPlaces; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%d.png", i + 1);
        PoolBall& ball = m_places[i];
        ball.sprite = binder.BindFile(name);
        ball.number = int16_t(i + 1);
        // Taken from where the scene lays the ball; from here on the rectangle belongs to the
        // place, not to the ball.
        ball.place = PieceRect(ball.sprite);
    }
    const CGameObject* board = binder.Bind("den_back_game");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    const int32_t left = TruncateToInt32(board->m_position.x);
    const int32_t top = TruncateToInt32(board->m_position.y);
    for (int side = 0; side < kSides; ++side) {
        const platform::RECT& box = kSumBoxes[side];
        // With the board at (100, 20), the first box becomes (228, 247, 308, 279).
        m_sumBoxes[side] = {left + box.left, top + box.top, left + box.right, top + box.bottom};
    }
}

int16_t CPuzzlePool::GetSideSum(int16_t side) const {
    const int16_t* places = SidePlaces(side);
    int16_t sum = 0;
    // An unknown side adds up to 0. At the start place i holds ball i + 1, so the sides give
    // 1+2+4+7+11 = 25, 1+3+6+10+15 = 35 and 11+12+13+14+15 = 65.
    if (!places) return sum;
    for (int i = 0; i < kPlacesPerSide; ++i) sum = int16_t(sum + m_places[places[i]].number);
    return sum;
}

bool CPuzzlePool::IsSolved() const {
    // Two comparisons are enough, since equality carries over from the first side to the third.
    return !m_inert && GetSideSum(0) == GetSideSum(1) && GetSideSum(1) == GetSideSum(2);
}

int16_t CPuzzlePool::BallAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    for (int16_t i = 0; i < kPlaces; ++i)
        if (PointInRect(m_places[i].place, x, y)) return i;
    return -1;
}

void CPuzzlePool::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    const CSelectSwap::Click click = m_pick.OnPlace(BallAt(x, y), true);
    switch (click.outcome) {
        case CSelectSwap::CLICK_SELECTED:
            // For a fresh selection the chosen place arrives in click.second; click.first is used
            // when deselecting and for the earlier pick of a swap.
            m_first = click.second;
            SetTint(m_places[m_first].sprite, kSelectedTint);
            break;
        case CSelectSwap::CLICK_DESELECTED:
            SetTint(m_places[click.first].sprite, kTintWhite);
            m_first = -1;
            break;
        case CSelectSwap::CLICK_SWAP:
            // SwapBalls takes no arguments and reads its pair from these two members, so both must
            // be set before the call.
            m_first = click.first;
            m_second = click.second;
            SwapBalls();
            break;
        case CSelectSwap::CLICK_NOTHING:
            break;
    }
}

void CPuzzlePool::SwapBalls() {
    if (m_inert || m_first < 0 || m_second < 0) return;
    PlayPuzzleSound("sounds\\pool_ball.ogg");
    PoolBall& a = m_places[m_first];
    PoolBall& b = m_places[m_second];
    // Cleared while a and b still name the picked balls, so the selection colour does not travel
    // with a sprite to its new place.
    SetTint(a.sprite, kTintWhite);
    SetTint(b.sprite, kTintWhite);
    // Sprite and number move together and the rectangle stays. Swapping places 0 and 4 at the
    // start puts ball 5 at the top, which raises the first two sums by 4 each, to 29 and 39.
    std::swap(a.sprite, b.sprite);
    std::swap(a.number, b.number);
    // The sprites have already changed places in the records, so each one moves to the corner of
    // the place that now holds it.
    for (PoolBall* ball : {&a, &b}) {
        ball->sprite->m_position.x = float(ball->place.left);
        ball->sprite->m_position.y = float(ball->place.top);
    }
    // The pair here and the selection inside m_pick are cleared together, so that the next click
    // begins a new pair.
    m_first = m_second = -1;
    m_pick.Deselect();
    if (IsSolved()) m_solved.Complete("event puzzle_pool");
}

void CPuzzlePool::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
    if (m_inert || !m_scene) return;
    const int16_t alpha = m_scene->GetAlpha();
    for (int16_t side = 0; side < kSides; ++side) {
        char text[16];
        // Added up anew on each draw, so a swap shows without any stored total to keep in step.
        std::snprintf(text, sizeof text, "%d", GetSideSum(side));
        m_scene->m_textList.AddText(kSumFont, m_sumBoxes[side], kSumColour, text, alpha,
                                    kSumFormat);
    }
}
