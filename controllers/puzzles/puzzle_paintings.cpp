/*
 * Swaps paintings among fixed places. m_order maps each place to the index of the painting hanging
 * there, so the puzzle is solved when every entry equals its own index. Init records the places,
 * then deals; one click goes through PlaceAt to PickUp, and the next through Drop, which swaps two
 * entries and has Hang move the pictures to match. A carried painting keeps its entry in m_order,
 * so a drop outside every place only has to hang it again.
 */
#include "controllers/puzzles/puzzle_paintings.h"

#include <utility>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_paint", MakeController<CPuzzlePaintings>);

constexpr const char* kNames[CPuzzlePaintings::kPaintings] = {
    "spring_painting", "summer_painting", "fall_painting", "winter_painting"};
// Indexed by place. No entry equals its own index, so no painting starts where it belongs.
constexpr int16_t kStartOrder[CPuzzlePaintings::kPaintings] = {3, 0, 1, 2};

}  // namespace

CPuzzlePaintings::CPuzzlePaintings() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzlePaintings::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int i = 0; i < kPaintings; ++i) m_paintings[i] = binder.Bind(kNames[i]);
    m_inert = !binder.AllFound();
    if (m_inert) return;
    m_width = m_paintings[0]->m_imageWidth;
    m_height = m_paintings[0]->m_imageHeight;
    // The places must be read before the deal, which moves the paintings away from where the scene
    // put them.
    for (int i = 0; i < kPaintings; ++i) {
        m_placeX[i] = int16_t(TruncateToInt32(m_paintings[i]->m_position.x));
        m_placeY[i] = int16_t(TruncateToInt32(m_paintings[i]->m_position.y));
    }
    DealUntilUnsolved([this] { Deal(); }, [this] { return IsSolved(); });
}

void CPuzzlePaintings::Deal() {
    if (m_inert) return;
    for (int16_t place = 0; place < kPaintings; ++place) {
        m_order[place] = kStartOrder[place];
        CGameObject* painting = m_paintings[m_order[place]];
        painting->m_position.x = float(m_placeX[place]);
        painting->m_position.y = float(m_placeY[place]);
    }
}

bool CPuzzlePaintings::IsSolved() const {
    if (m_inert) return false;
    for (int16_t place = 0; place < kPaintings; ++place)
        if (m_order[place] != place) return false;
    return true;
}

int16_t CPuzzlePaintings::PlaceAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    for (int16_t place = 0; place < kPaintings; ++place) {
        // A place at (50, 40) with paintings of 120 by 200 gives the rectangle (50, 40, 170, 240).
        const platform::RECT rect{m_placeX[place], m_placeY[place], m_placeX[place] + m_width,
                                  m_placeY[place] + m_height};
        if (PointInRect(rect, x, y)) return place;
    }
    return -1;
}

void CPuzzlePaintings::PickUp(int16_t place) {
    // The -1 that PlaceAt returns for a click on bare wall arrives here unchecked and is turned
    // away.
    if (m_inert || place < 0 || place >= kPaintings || m_carry.IsCarrying()) return;
    m_carriedFrom = place;
    m_carry.PickUp(m_paintings[m_order[place]], g_mouseX, g_mouseY, CCarriedPiece::ANCHOR_CENTRE,
                   kLiftDepth);
}

void CPuzzlePaintings::Hang(int16_t place) {
    // Reads the painting from m_order, so a swap has to be made there before this is called.
    CGameObject* painting = m_paintings[m_order[place]];
    painting->m_position = {float(m_placeX[place]), float(m_placeY[place]), kHungDepth};
}

void CPuzzlePaintings::Drop() {
    if (m_inert || !m_carry.IsCarrying()) return;
    const int16_t place = PlaceAt(TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY));
    // Kept in a local, since the member is reset before the painting is hung.
    const int16_t from = m_carriedFrom;
    m_carry.Drop(kHungDepth);
    m_carriedFrom = -1;
    if (place < 0) {
        Hang(from);
        return;
    }
    // Dropping the painting of place 0 on place 1 right after the deal turns 3, 0, 1, 2 into 0, 3,
    // 1, 2. When both places are the same the swap changes nothing, and the painting simply goes
    // back.
    std::swap(m_order[place], m_order[from]);
    Hang(place);
    Hang(from);
    if (IsSolved()) m_solved.Complete("event puzzle_paint");
}

void CPuzzlePaintings::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    if (m_carry.IsCarrying()) {
        Drop();
        return;
    }
    PickUp(PlaceAt(x, y));
}

bool CPuzzlePaintings::IsCapturingInput() { return m_carry.IsCarrying(); }

void CPuzzlePaintings::Update(float seconds) {
    CPuzzle::Update(seconds);
    m_carry.Follow(g_mouseX, g_mouseY);
}

void CPuzzlePaintings::DrawOverlay() {
    CPuzzle::DrawOverlay();
    // Without a bar there is no tab to test, and the captions are drawn as well.
    if (m_kind == PUZZLE_KIND_PUZZLE && (!g_pInGameBar || g_pInGameBar->m_tab == BAR_TAB_ITEMS))
        DrawCaptions();
}
