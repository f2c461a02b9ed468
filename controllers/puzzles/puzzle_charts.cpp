/*
 * Turns cursor positions and clicks into place numbers and keeps the tiles' sizes in step with
 * them. m_pick tracks the hovered and selected places, while m_board knows which tile stands on
 * which place. Update handles growth under the cursor; OnLButtonDown acts on the outcome of a
 * click and, after an exchange, checks whether the chart is complete.
 */
#include "controllers/puzzles/puzzle_charts.h"

#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/piece_look.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_charts", MakeController<CPuzzleCharts>);

constexpr float kEnlarged = 1.1f;
constexpr float kNormal = 1.0f;
constexpr int32_t kPlaceMargin = 3;

}  // namespace

CPuzzleCharts::CPuzzleCharts() { m_kind = PUZZLE_KIND_PUZZLE; }

int16_t CPuzzleCharts::PlaceAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    return m_board.PlaceAt(x, y, m_tiles[0]->m_imageWidth, m_tiles[0]->m_imageHeight,
                           kPlaceMargin);
}

void CPuzzleCharts::ScaleTile(int16_t place, float scale) {
    // Goes by place, so the size lands on whichever tile stands there at the moment.
    SetScale(m_board.ObjectOn(place), scale);
}

void CPuzzleCharts::SwapTiles(int16_t a, int16_t b) {
    if (m_inert) return;
    PlayPuzzleSound("sounds\\chart.ogg");
    // Both are reset: the selected tile was enlarged, and the clicked one may be too from
    // hovering.
    ScaleTile(a, kNormal);
    ScaleTile(b, kNormal);
    // The exchange comes before the two moves, which are asked for by place number and need the
    // places to hold their new tiles.
    m_board.Exchange(a, b);
    m_board.MoveHome(a);
    m_board.MoveHome(b);
}

void CPuzzleCharts::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    const int16_t place = PlaceAt(TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY));
    int16_t left = -1;
    if (!m_pick.Hover(place, &left)) return;
    // The first hover, and the first after a selection, leave no place behind.
    if (left >= 0 && left != Selected()) ScaleTile(left, kNormal);
    // The selected tile is skipped here and above because it is already enlarged and must stay so.
    if (place >= 0 && place != Selected()) ScaleTile(place, kEnlarged);
}

void CPuzzleCharts::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleCharts::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    const CSelectSwap::Click click = m_pick.OnPlace(PlaceAt(x, y), true);
    switch (click.outcome) {
        case CSelectSwap::CLICK_SELECTED:
            PlayPuzzleSound("sounds\\chart2.ogg");
            // Set here as well as on hover, since a click can arrive before Update has seen the
            // cursor on this tile.
            ScaleTile(click.second, kEnlarged);
            m_pick.ForgetHover();
            break;
        case CSelectSwap::CLICK_DESELECTED:
            // It grows again only once the cursor has left it and come back.
            ScaleTile(click.second, kNormal);
            break;
        case CSelectSwap::CLICK_SWAP:
            SwapTiles(click.second, click.first);
            if (IsSolved()) m_solved.Complete("event puzzle_charts");
            break;
        case CSelectSwap::CLICK_NOTHING:
            break;
    }
}

void CPuzzleCharts::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_inert = !binder.BindSeries("tab%d", 1, kTiles, m_tiles);
    if (m_inert) return;
    // The tiles are handed over while they still stand where the scene put them, because those
    // spots are their homes; dealing comes after.
    m_board.SetPieces(m_tiles, kTiles);
    m_board.Deal();
}
