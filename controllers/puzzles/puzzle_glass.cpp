/*
 * Lays twenty pieces out on a board and lets neighbours trade places until each stands at home. A
 * click goes through m_pick, which answers with an outcome; a swap starts m_slide and notes the
 * two places in m_sliding. Update runs the slide, and at its end FinishSwap changes the board,
 * writes the tags and tests for completion. Until then the board still holds the old arrangement,
 * so clicks are ignored while pieces move.
 */
#include "controllers/puzzles/puzzle_glass.h"

#include <vector>

#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/piece_look.h"
#include "engine/scene/controller_factory.h"

namespace {

const ControllerRegistration kRegistration("puzzle_glass", MakeController<CPuzzleGlass>);

constexpr int32_t kSlotSize = 109;
constexpr Tint kSelectedTint{1.0f, 0.5f, 0.5f, 1.0f};
// Only adjacency is read from it: the places themselves lie at their homes.
constexpr BoardGrid kGrid{0, 0, CPuzzleGlass::kColumns, CPuzzleGlass::kRows, 1, 1, 1, 1};

}  // namespace

CPuzzleGlass::CPuzzleGlass() { m_kind = PUZZLE_KIND_PUZZLE; }

int16_t CPuzzleGlass::SlotAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    return m_board.PlaceAt(x, y, kSlotSize, kSlotSize, 0);
}

// Places are numbered row by row, four to a row: 5 lies right above 9, but 3 ends the first row
// and 4 begins the second.
bool CPuzzleGlass::IsAdjacent(int16_t a, int16_t b) { return kGrid.AreNeighbours(a, b); }

void CPuzzleGlass::SaveArrangement() const { m_tags.Write(m_board.Arrangement()); }

bool CPuzzleGlass::RestoreArrangement() {
    const std::vector<int16_t> saved = m_tags.Read();
    // A permutation holds 0 just once, so one of its first two numbers is above 0: 0, 7 goes on to
    // the full test, 0, 0 ends here.
    if (saved[0] <= 0 && saved[1] <= 0) return false;
    // Edited or damaged tags, and a chapter listing only some of them, are no arrangement.
    if (!IsPermutation(saved)) return false;
    m_board.Arrange(saved);
    return true;
}

void CPuzzleGlass::FinishSwap() {
    SetTint(m_slide.First(), kTintWhite);
    SetTint(m_slide.Second(), kTintWhite);
    // The exchange comes before the save and the test, or both would work on the arrangement from
    // before the slide.
    m_board.Exchange(m_sliding[0], m_sliding[1]);
    m_sliding[0] = m_sliding[1] = -1;
    SaveArrangement();
    if (IsSolved()) m_solved.Complete("event puzzle_glass");
}

void CPuzzleGlass::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (!m_inert && m_slide.Advance(seconds)) FinishSwap();
}

void CPuzzleGlass::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleGlass::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert || m_slide.IsRunning()) return;
    const int16_t place = SlotAt(x, y);
    const CSelectSwap::Click click = m_pick.OnPlace(place, IsAdjacent(Selected(), place));
    switch (click.outcome) {
        case CSelectSwap::CLICK_SELECTED:
            SetTint(m_board.ObjectOn(click.second), kSelectedTint);
            break;
        case CSelectSwap::CLICK_DESELECTED:
            SetTint(m_board.ObjectOn(click.first), kTintWhite);
            break;
        case CSelectSwap::CLICK_SWAP:
            SetTint(m_board.ObjectOn(click.second), kSelectedTint);
            m_sliding[0] = click.first;
            m_sliding[1] = click.second;
            m_slide.Start(m_board.ObjectOn(click.first), m_board.ObjectOn(click.second));
            PlayPuzzleSound("sounds\\slide_short.ogg");
            break;
        case CSelectSwap::CLICK_NOTHING:
            break;
    }
}

void CPuzzleGlass::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_inert = !binder.BindSeries("scenes\\church\\vestibule\\piece_%d.png", 1, kPieces, m_pieces);
    if (m_inert) return;
    m_board.SetPieces(m_pieces, kPieces);
    // Without its tags the chapter keeps no arrangement: the board is dealt at every visit.
    m_tags.ReportUnlisted(key);
    if (RestoreArrangement()) return;
    m_board.Deal();
    // A new deal is saved at once, so that leaving before the first swap does not lose it.
    SaveArrangement();
}
