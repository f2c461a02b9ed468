/*
 * Solves the boathouse's three close-ups by finding the pieces by name, reading where they lie and
 * clicking on them. Each solver first works out the places, then moves one piece at a time and
 * reads the positions again before the next move, so it follows what the puzzle really did. The
 * loops stop early once the puzzle has finished. SolvedWithBanner then decides the result, except
 * when a piece is missing, which fails at once.
 */
#include "tests/demo/solvers/boathouse_solvers.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/game_object.h"

namespace demo_test {
namespace {

CGameObject* Find(const std::string& name) {
    return g_pCurrentScene ? g_pCurrentScene->FindObject(name.c_str(), 0, 0) : nullptr;
}

// A position is the picture's upper left corner, so half the size is added: x 100 and width 45
// give 122.
int CentreX(const CGameObject* piece) { return int(piece->m_position.x) + piece->m_imageWidth / 2; }
int CentreY(const CGameObject* piece) {
    return int(piece->m_position.y) + piece->m_imageHeight / 2;
}

// The puzzle has finished: its completion runs (the banner, or the script before it).
bool Finished() {
    // A missing puzzle counts as finished too, since clicks after the close-up is gone would land
    // in another scene. True here does not mean solved; SolvedWithBanner checks that.
    CPuzzle* puzzle = PuzzleRoomGame::Controller();
    return !puzzle || puzzle->m_winState != 0 || (g_pEventLoop && g_pEventLoop->IsBusy());
}

// Takes the piece under (x, y) and puts it down at (toX, toY), moving the hand between.
void Carry(PuzzleRoomGame& game, int x, int y, int toX, int toY) {
    // Each click needs a frame to reach the puzzle. The frame after the move lets the held piece
    // follow the hand before the second click puts it down.
    game.Click(x, y);
    game.game.Frame(16);
    game.game.MoveMouse(float(toX), float(toY));
    game.game.Frame(16);
    game.Click(toX, toY);
    game.game.Frame(16);
}

// The floats are compared exactly, so a piece counts as placed only when its corner has the very
// coordinates of the place.
bool SamePlace(const CGameObject* a, float x, float y) {
    return a->m_position.x == x && a->m_position.y == y;
}

}  // namespace

bool SolvePool(PuzzleRoomGame& game) {
    // The places form rows of 1, 2, 3, 4 and 5. The left side reads 14+2+12+7+11, the right side
    // 14+1+6+10+15 and the bottom 11+4+13+3+15, each 46.
    constexpr int kBalls = 15;
    // Equal sides of 46, as the slate asks: the number wanted on each place, row by row.
    constexpr int kWanted[kBalls] = {14, 2, 1, 12, 5, 6, 7, 8, 9, 10, 11, 4, 13, 3, 15};
    // Indexed by the ball's number, so slot 0 stays null.
    CGameObject* balls[kBalls + 1] = {};
    for (int n = 1; n <= kBalls; ++n) {
        balls[n] = Find("boathouse_balls\\" + std::to_string(n) + ".png");
        if (!balls[n]) {
            ADD_FAILURE() << "no ball " << n;
            return false;
        }
    }
    // The fifteen balls always fill the fifteen places: by row from the top, then from the
    // left, they give the places in order.
    std::vector<std::pair<float, float>> places;
    // The pair holds y before x, so that sorting goes by row first; ballOn therefore passes second
    // as x and first as y.
    for (int n = 1; n <= kBalls; ++n)
        places.emplace_back(balls[n]->m_position.y, balls[n]->m_position.x);
    std::sort(places.begin(), places.end());
    auto ballOn = [&](int place) {
        for (int n = 1; n <= kBalls; ++n)
            if (SamePlace(balls[n], places[size_t(place)].second, places[size_t(place)].first))
                return n;
        return 0;
    };
    // Places before this one already hold their wanted balls, so the wanted ball lies further on
    // and the swap disturbs nothing settled. If place 0 holds ball 5 and ball 14 lies on place 8,
    // the two clicks exchange them, and ball 5 waits on place 8 for its turn.
    for (int place = 0; place < kBalls && !Finished(); ++place) {
        if (ballOn(place) == kWanted[place]) continue;
        const CGameObject* lying = balls[ballOn(place)];
        const CGameObject* wanted = balls[kWanted[place]];
        game.Click(CentreX(lying), CentreY(lying));
        game.game.Frame(16);
        game.Click(CentreX(wanted), CentreY(wanted));
        game.game.Frame(16);
    }
    return game.SolvedWithBanner("pool_solved");
}

bool SolveVenn(PuzzleRoomGame& game) {
    // Must equal the sum of the counts in parts, 2 + 6 + 6.
    constexpr int kTiles = 14;
    struct Part {
        const char* tile;  // tiles' names, numbered from 1
        const char* mark;  // the places' marks, numbered from 1
        int count;
    };
    const Part parts[] = {{"both", "o", 2}, {"human", "h", 6}, {"beast", "b", 6}};
    // Parallel lists: index 0 and 1 are the overlap, 2 to 7 the human group, 8 to 13 the beast
    // group, for tiles and marks alike.
    std::vector<CGameObject*> tiles, marks;
    std::vector<int> tileGroup, markGroup;
    for (int group = 0; group < 3; ++group)
        for (int i = 1; i <= parts[group].count; ++i) {
            tiles.push_back(Find("boathouse_venn_" + std::string(parts[group].tile) +
                                 std::to_string(i) + "."));
            marks.push_back(Find("boathouse_venn_mark_" + std::string(parts[group].mark) +
                                 std::to_string(i) + "."));
            tileGroup.push_back(group);
            markGroup.push_back(group);
        }
    for (int i = 0; i < kTiles; ++i)
        if (!tiles[size_t(i)] || !marks[size_t(i)]) {
            ADD_FAILURE() << "tile or place " << i << " is missing";
            return false;
        }
    // The tile lying on a place, -1 for none.
    auto tileOn = [&](int place) {
        for (int t = 0; t < kTiles; ++t)
            if (SamePlace(tiles[size_t(t)], marks[size_t(place)]->m_position.x,
                          marks[size_t(place)]->m_position.y))
                return t;
        return -1;
    };
    auto placeOf = [&](int tile) {
        for (int place = 0; place < kTiles; ++place)
            if (tileOn(place) == tile) return place;
        return -1;
    };
    // Any place of the right group will do; the order within a group does not matter.
    auto rightlyPlaced = [&](int tile) {
        const int place = placeOf(tile);
        return place >= 0 && markGroup[size_t(place)] == tileGroup[size_t(tile)];
    };
    // A place of the tile's group: an empty one first, else one that holds a stranger.
    auto targetFor = [&](int tile) {
        // Stays -1 when the group's places are all filled with its own tiles, which ends the main
        // loop.
        int stranger = -1;
        for (int place = 0; place < kTiles; ++place) {
            if (markGroup[size_t(place)] != tileGroup[size_t(tile)]) continue;
            const int on = tileOn(place);
            if (on < 0) return place;
            if (stranger < 0 && tileGroup[size_t(on)] != tileGroup[size_t(tile)]) stranger = place;
        }
        return stranger;
    };
    auto held = [&]() {
        // A tile in the hand is told by its z of 5000 or more.
        for (int t = 0; t < kTiles; ++t)
            if (tiles[size_t(t)]->m_position.z >= 5000.0f) return t;
        return -1;
    };
    // A tile put down on a stranger can leave that stranger in the hand, so each step places a
    // held tile before it takes another. The limit of 4 * 14 = 56 steps keeps a puzzle that does
    // not respond from looping for ever.
    for (int step = 0; step < 4 * kTiles && !Finished(); ++step) {
        int tile = held();
        if (tile < 0) {
            for (int t = 0; t < kTiles && tile < 0; ++t)
                if (!rightlyPlaced(t)) tile = t;
            if (tile < 0) break;
            game.Click(CentreX(tiles[size_t(tile)]), CentreY(tiles[size_t(tile)]));
            game.game.Frame(16);
        }
        const int place = targetFor(tile);
        if (place < 0) break;
        const int x = CentreX(marks[size_t(place)]), y = CentreY(marks[size_t(place)]);
        game.game.MoveMouse(float(x), float(y));
        game.game.Frame(16);
        game.Click(x, y);
        game.game.Frame(16);
    }
    return game.SolvedWithBanner("venn_solved");
}

bool SolvePaintings(PuzzleRoomGame& game) {
    constexpr int kPaintings = 4;
    // The order is the solution: the painting at index i belongs on place i from the left.
    const char* names[kPaintings] = {"spring_painting", "summer_painting", "fall_painting",
                                     "winter_painting"};
    CGameObject* paintings[kPaintings] = {};
    for (int i = 0; i < kPaintings; ++i)
        if (!(paintings[i] = Find(names[i]))) {
            ADD_FAILURE() << "no " << names[i];
            return false;
        }
    // The four paintings hang on the four places: from the left they give the places in order.
    std::vector<std::pair<float, float>> places;
    // Here x comes first, because the paintings are ordered from left to right.
    for (const CGameObject* painting : paintings)
        places.emplace_back(painting->m_position.x, painting->m_position.y);
    std::sort(places.begin(), places.end());
    auto placeOf = [&](int painting) {
        for (int place = 0; place < kPaintings; ++place)
            if (SamePlace(paintings[painting], places[size_t(place)].first,
                          places[size_t(place)].second))
                return place;
        return -1;
    };
    // The first painting's half size serves for all four.
    const int w = paintings[0]->m_imageWidth / 2, h = paintings[0]->m_imageHeight / 2;
    for (int place = 0; place < kPaintings && !Finished(); ++place) {
        // Looked up anew on each pass, since a drop may also have moved the painting that hung
        // there. With summer and spring exchanged, one carry of spring to place 0 leaves nothing
        // to do for place 1 if summer has taken the vacated place.
        const int from = placeOf(place);
        if (from == place || from < 0) continue;
        Carry(game, int(places[size_t(from)].first) + w, int(places[size_t(from)].second) + h,
              int(places[size_t(place)].first) + w, int(places[size_t(place)].second) + h);
    }
    return game.SolvedWithBanner("paint_solved");
}

}  // namespace demo_test
