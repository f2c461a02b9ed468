#pragma once
// Boards of pieces that each have a home: the place a piece stands on in the scene file is the
// home of that place, the pieces are dealt onto the wrong places, and the board is solved
// when every place holds its own piece again. Pieces rest at the home of their place, depth
// included.

#include <cstdint>
#include <vector>

#include "platform/d3dx_math.h"

class CGameObject;

class CHomeBoard {
public:
    // Piece i's position now is the home of place i; the pieces stand on their homes.
    void SetPieces(CGameObject* const* pieces, int16_t count);

    int16_t Count() const { return int16_t(m_pieces.size()); }
    const platform::D3DXVECTOR3& Home(int16_t place) const { return m_homes[size_t(place)]; }
    // The piece standing on the place, -1 outside the board.
    int16_t PieceOn(int16_t place) const;
    CGameObject* ObjectOn(int16_t place) const;
    const std::vector<int16_t>& Arrangement() const { return m_arrangement; }

    // The pieces stand as the arrangement (a permutation of the pieces) says.
    void Arrange(const std::vector<int16_t>& arrangement);
    // A new permutation on the game's generator, dealt again while it comes out solved.
    void Deal();
    // The two places exchange their pieces in the arrangement; the pieces stay where they are.
    void Exchange(int16_t a, int16_t b);
    // The piece on the place goes to the place's home.
    void MoveHome(int16_t place);
    bool IsSolved() const;

    // The first place, in order, whose rectangle holds the point: its home's truncated corner,
    // width by height, grown by grow on every side.
    int16_t PlaceAt(int32_t x, int32_t y, int32_t width, int32_t height, int32_t grow) const;

private:
    std::vector<CGameObject*> m_pieces;
    std::vector<platform::D3DXVECTOR3> m_homes;
    std::vector<int16_t> m_arrangement;
};
