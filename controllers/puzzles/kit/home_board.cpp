/*
 * Keeps m_arrangement, which maps each place to a piece, beside the fixed homes that SetPieces
 * records and that the other calls rely on. Arrange and Deal also move the pieces, while Exchange
 * leaves that to later MoveHome calls. Solving is judged by the arrangement alone, wherever the
 * pieces are on the screen. The piece pointers are borrowed.
 */
#include "controllers/puzzles/kit/home_board.h"

#include <utility>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "engine/objects/game_object.h"

void CHomeBoard::SetPieces(CGameObject* const* pieces, int16_t count) {
    m_pieces.assign(pieces, pieces + (count > 0 ? count : 0));
    m_homes.clear();
    m_arrangement.clear();
    for (int16_t i = 0; i < Count(); ++i) {
        // The pointer is used without a test, so the pieces passed in must not be null.
        m_homes.push_back(m_pieces[size_t(i)]->m_position);
        m_arrangement.push_back(i);
    }
}

int16_t CHomeBoard::PieceOn(int16_t place) const {
    return place >= 0 && place < Count() ? m_arrangement[size_t(place)] : int16_t(-1);
}

CGameObject* CHomeBoard::ObjectOn(int16_t place) const {
    const int16_t piece = PieceOn(place);
    return piece >= 0 ? m_pieces[size_t(piece)] : nullptr;
}

void CHomeBoard::Arrange(const std::vector<int16_t>& arrangement) {
    // Only the size is checked here; the values must already be a permutation of 0 to Count() - 1,
    // since they index m_pieces.
    if (arrangement.size() != m_pieces.size()) return;
    m_arrangement = arrangement;
    for (int16_t place = 0; place < Count(); ++place) MoveHome(place);
}

void CHomeBoard::Deal() {
    std::vector<int16_t> dealt;
    // Deals go into a local list, so the pieces move only once, after a deal has been accepted.
    DealUntilUnsolved([&] { dealt = DealPermutation(Count()); },
                      [&] { return IsIdentity(dealt); });
    Arrange(dealt);
}

void CHomeBoard::Exchange(int16_t a, int16_t b) {
    if (PieceOn(a) < 0 || PieceOn(b) < 0) return;
    std::swap(m_arrangement[size_t(a)], m_arrangement[size_t(b)]);
}

void CHomeBoard::MoveHome(int16_t place) {
    // Copies depth along with x and y, so a piece lifted while carried returns to its resting
    // depth.
    if (CGameObject* piece = ObjectOn(place)) piece->m_position = Home(place);
}

bool CHomeBoard::IsSolved() const { return IsIdentity(m_arrangement); }

int16_t CHomeBoard::PlaceAt(int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t grow) const {
    for (int16_t place = 0; place < Count(); ++place) {
        const int32_t left = TruncateToInt32(Home(place).x);
        const int32_t top = TruncateToInt32(Home(place).y);
        const platform::RECT rect{left, top, left + width, top + height};
        if (PointInRect(InflatedRect(rect, grow, grow), x, y)) return place;
    }
    return -1;
}
