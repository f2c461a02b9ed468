/*
 * Finds each named piece in the current scene and compares its position with the list of homes,
 * giving one piece index per home.
 */
#include "tests/support/puzzle_kit/board_view.h"

#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace puzzle_kit {

std::vector<int16_t> PiecesAtHomes(const PuzzleGame& game, const std::vector<std::string>& pieces,
                                   const std::vector<platform::D3DXVECTOR3>& homes) {
    std::vector<int16_t> seen(homes.size(), -1);
    for (size_t piece = 0; piece < pieces.size(); ++piece) {
        const CGameObject* object = game.Object(pieces[piece]);
        if (!object) continue;
        // Equality is exact, so a piece off by any fraction counts for no home. If two pieces
        // stand on one home, the later index stays.
        for (size_t place = 0; place < homes.size(); ++place)
            if (object->m_position.x == homes[place].x && object->m_position.y == homes[place].y &&
                object->m_position.z == homes[place].z)
                seen[place] = int16_t(piece);
    }
    return seen;
}

}  // namespace puzzle_kit
