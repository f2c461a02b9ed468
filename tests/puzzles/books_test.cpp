/*
 * Checks the bookshelf puzzle from deal to completion: how 32 books are dealt, which clicks select
 * or swap, where swapped books end up, which ones glow, and when the shelves count as sorted. The
 * deal follows the game's seed, so tests that need a certain layout fix the seed and search the
 * deal for it. Places are numbered 0 to 31, eight to a shelf, and keep their numbers while books
 * move through them. Clicks go to positions taken from the controller's places or, in the full
 * playthrough, from the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controllers/puzzles/puzzle_books.h"
#include "engine/objects/game_object.h"
#include "shell/d3d.h"
#include "tests/support/puzzle_kit/book_solver.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kBookColours;
using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Place = CPuzzleBooks::Place;

constexpr int kPlaces = CPuzzleBooks::kPlaces;
constexpr float kBoardX = 20.0f, kBoardY = 10.0f;
constexpr uint32_t kGlow = 0xFF00FF00u;
// Below the shelves: the lowest books start at y 376 and end at 476, so a click here hits none of
// them.
constexpr float kBeside[2] = {10.0f, 600.0f};

// Opaque, with red and green at 0x10 * (colour + 4) and the top bit of blue forced on. Colour 0
// gives 0xFF4040C0 and colour 7 gives 0xFFB0B0B0, so a pixel read back tells the colours apart
// from each other and from the glow.
uint32_t BookColour(int colour) { return 0xFF000000u | uint32_t(0x101010 * (colour + 4)) | 0x80; }
// A different depth for each of the 32 books, from 11 (colour 0, width 1) to 42 (colour 7, width
// 4), so a test can tell whether a book kept or exchanged its depth.
float BookDepth(int colour, int width) { return float(10 + colour * 4 + width); }

// The board, thirty-two books (all piled in one corner before the deal) and four glows the
// scene does not show. The glows are green, every book another grey-blue.
void BuildShelves(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_books", "puzzle_books");
    scene.Sprite("scenes\\test\\lib_back_game.png").At(kBoardX, kBoardY, -10).Picture(900, 500,
                                                                                     0xFF302010u);
    for (int colour = 0; colour < 8; ++colour)
        for (int width = 1; width <= 4; ++width)
            scene.Sprite("scenes\\test\\" + std::string(kBookColours[colour]) + "_" +
                         std::to_string(width) + ".png")
                .At(0, 600, BookDepth(colour, width))
                .Picture(width * 25, 100, BookColour(colour));
    for (int width = 1; width <= 4; ++width)
        scene.Sprite("scenes\\test\\glow_" + std::to_string(width) + ".png")
            .At(0, 0, 1)
            .Picture(width * 25, 100, kGlow)
            .Hidden();
    game.Chapter().Tag("books_done").Event("puzzle_books", "tag books_done +1");
    game.AddSound("sounds\\place_book.ogg");
}

std::vector<Place> Places(const CPuzzleBooks& books) {
    std::vector<Place> places;
    for (int16_t p = 0; p < kPlaces; ++p) places.push_back(books.PlaceOf(p));
    return places;
}

CGameObject* BookObject(PuzzleGame& game, const Place& place) {
    return game.Object(std::string(kBookColours[place.colour]) + "_" +
                       std::to_string(place.width) + ".png");
}

float CentreX(const Place& p) { return p.x + float(p.width * 25) / 2.0f; }
float CentreY(const Place& p) { return p.y + 50.0f; }

// A negative place means a click beside the books. The centre is worked out from where the place
// is now, so it still hits after a swap has shifted it.
void ClickPlace(PuzzleGame& game, const CPuzzleBooks& books, int16_t place) {
    if (place < 0)
        game.Click(kBeside[0], kBeside[1]);
    else
        game.Click(CentreX(books.PlaceOf(place)), CentreY(books.PlaceOf(place)));
}

// Reads a single pixel of the back buffer. Alpha is forced to opaque to match BookColour and
// kGlow; an empty read gives 0, which equals neither.
uint32_t Shown(int x, int y) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
    return pixels.empty() ? 0u : pixels[0] | 0xFF000000u;
}

TEST(BooksPuzzle, DealsTwoBooksOfEveryWidthToEachClosedShelf) {
    PuzzleGame game;
    BuildShelves(game);
    ASSERT_TRUE(game.Start());
    const float shelfStarts[4][2] = {{275, 21}, {70, 140}, {275, 258}, {70, 376}};
    std::vector<std::vector<int16_t>> deals;
    // Seed 2 comes back after seed 3, so equal deals at indexes 1 and 3 show that the deal in
    // between has no influence.
    for (uint32_t seed : {1u, 2u, 3u, 2u, 424242u}) {
        SCOPED_TRACE(seed);
        game.Seed(seed);
        ASSERT_TRUE(game.Visit("test_books", kQuickFrameMs));
        auto* books = game.ControllerAs<CPuzzleBooks>();
        ASSERT_NE(books, nullptr);
        ASSERT_FALSE(books->IsInert());
        EXPECT_FALSE(books->IsSolved());
        EXPECT_EQ(books->Selected(), -1);
        std::set<std::pair<int, int>> pairs;
        std::vector<int16_t> deal;
        for (int shelf = 0; shelf < 4; ++shelf) {
            int widths[5] = {};
            float x = shelfStarts[shelf][0];
            for (int i = 0; i < 8; ++i) {
                const Place& place = books->PlaceOf(int16_t(shelf * 8 + i));
                ++widths[place.width];
                pairs.insert({place.colour, place.width});
                // One number per book: width runs from 1 to 4, so colour 0 width 4 gives 4 and
                // colour 1 width 1 gives 5, with no two alike.
                deal.push_back(int16_t(place.colour * 4 + place.width));
                EXPECT_EQ(place.x, x) << "the shelf is closed";
                EXPECT_EQ(place.y, shelfStarts[shelf][1]);
                const CGameObject* object = BookObject(game, place);
                EXPECT_EQ(object->m_position.x, place.x);
                EXPECT_EQ(object->m_position.y, place.y);
                EXPECT_EQ(object->m_position.z, BookDepth(place.colour, place.width))
                    << "the deal keeps each book's depth";
                x += float(place.width * 25);
            }
            // Two of each width come to 2 * (1 + 2 + 3 + 4) * 25 = 500, so the shelves are equally
            // long however their books are shuffled.
            EXPECT_EQ(x - shelfStarts[shelf][0], 500.0f);
            for (int width = 1; width <= 4; ++width) EXPECT_EQ(widths[width], 2) << width;
        }
        EXPECT_EQ(pairs.size(), 32u) << "every colour in every width once";
        deals.push_back(deal);
    }
    EXPECT_EQ(deals[1], deals[3]) << "one seed, one deal";
    EXPECT_NE(deals[1], deals[2]);
}

// Which second click swaps, moves the selection or drops it.
TEST(BooksPuzzle, ClicksSelectSwapOrMoveTheSelection) {
    using Finder = std::function<std::pair<int16_t, int16_t>(const std::vector<Place>&)>;
    // Turns a condition on two places into a search of the deal; the first fitting pair wins, with
    // the lowest first place. The -2 for no match stays apart from -1, which stands for a click
    // beside the books.
    auto find = [](std::function<bool(int16_t, int16_t, const std::vector<Place>&)> fits) {
        return [fits](const std::vector<Place>& places) {
            for (int16_t a = 0; a < kPlaces; ++a)
                for (int16_t b = 0; b < kPlaces; ++b)
                    if (fits(a, b, places)) return std::make_pair(a, b);
            return std::make_pair(int16_t(-2), int16_t(-2));
        };
    };
    auto sameShelf = [](int16_t a, int16_t b) { return a / 8 == b / 8; };
    enum Expect { SELECTS_SECOND, SWAPS, DESELECTS, KEEPS_FIRST, NOTHING };
    struct Case {
        const char* name;
        Finder places;  // first and second click; -1 beside the books
        Expect expect;
    };
    // Two books swap if they are neighbours on one shelf or equally wide anywhere; another second
    // book just becomes the selection. Places 7 and 8 have consecutive numbers but lie on
    // different shelves, so they do not count as neighbours.
    const Case cases[] = {
        {"beside the books first", [](auto&) { return std::make_pair(int16_t(-1), int16_t(-1)); },
         NOTHING},
        {"the selection again", [](auto&) { return std::make_pair(int16_t(9), int16_t(9)); },
         DESELECTS},
        {"then beside the books", [](auto&) { return std::make_pair(int16_t(9), int16_t(-1)); },
         KEEPS_FIRST},
        {"a wider book two places on",
         find([&](int16_t a, int16_t b, auto& p) {
             return b == a + 2 && sameShelf(a, b) && p[a].width < p[b].width;
         }),
         SELECTS_SECOND},
        {"a book of another width on another shelf",
         find([&](int16_t a, int16_t b, auto& p) {
             return !sameShelf(a, b) && p[a].width != p[b].width && b == a + 7;
         }),
         SELECTS_SECOND},
        {"the last of a shelf and the first of the next",
         find([&](int16_t a, int16_t b, auto& p) {
             return a % 8 == 7 && b == a + 1 && p[a].width != p[b].width;
         }),
         SELECTS_SECOND},
        {"a neighbour of another width",
         find([&](int16_t a, int16_t b, auto& p) {
             return b == a - 1 && sameShelf(a, b) && p[a].width != p[b].width;
         }),
         SWAPS},
        {"as wide, on another shelf",
         find([&](int16_t a, int16_t b, auto& p) {
             return !sameShelf(a, b) && p[a].width == p[b].width;
         }),
         SWAPS},
        {"as wide, further along the shelf",
         find([&](int16_t a, int16_t b, auto& p) {
             return sameShelf(a, b) && b > a + 1 && p[a].width == p[b].width;
         }),
         SWAPS},
    };
    PuzzleGame game;
    BuildShelves(game);
    ASSERT_TRUE(game.Start(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding again before each visit gives every case the same deal, so one case's swap
        // cannot reach the next.
        game.Seed(7);
        ASSERT_TRUE(game.Visit("test_books", kQuickFrameMs));
        auto* books = game.ControllerAs<CPuzzleBooks>();
        const std::vector<Place> before = Places(*books);
        const auto [first, second] = c.places(before);
        ASSERT_NE(first, -2) << "the deal of seed 7 has such books";
        game.Sounds().Clear();
        ClickPlace(game, *books, first);
        EXPECT_EQ(books->Selected(), first);
        ClickPlace(game, *books, second);
        const std::vector<Place> after = Places(*books);
        // Indexed by Expect, so its entries must keep the order of the enumerators.
        const int16_t selected[] = {second, -1, -1, first, -1};
        EXPECT_EQ(books->Selected(), selected[c.expect]);
        EXPECT_EQ(game.Sounds().Count("sounds\\place_book.ogg"), c.expect == SWAPS ? 1 : 0);
        if (c.expect != SWAPS) {
            for (int16_t p = 0; p < kPlaces; ++p)
                EXPECT_EQ(after[p].colour * 4 + after[p].width,
                          before[p].colour * 4 + before[p].width);
            continue;
        }
        EXPECT_EQ(after[first].colour, before[second].colour);
        EXPECT_EQ(after[second].colour, before[first].colour);
        EXPECT_EQ(after[first].width, before[second].width);
    }
}

TEST(BooksPuzzle, SwapsKeepTheShelvesClosedOrExchangePlacesAndTheGlowsShow) {
    PuzzleGame game;
    BuildShelves(game);
    ASSERT_TRUE(game.Start(7));
    auto* books = game.ControllerAs<CPuzzleBooks>();
    ASSERT_NE(books, nullptr);
    std::vector<Place> places = Places(*books);

    // Neighbours of widths 1 and 4 (either way round): the wider starts where the narrower
    // did, the narrower follows it directly, and each is found where it now stands.
    int16_t a = -1;
    // A sum of 5 also fits widths 2 and 3, so the minimum of 1 is needed too. The test on p % 8
    // leaves out the last place of a shelf, whose successor lies on the next one.
    for (int16_t p = 0; p + 1 < kPlaces && a < 0; ++p)
        if (p % 8 != 7 && places[p].width + places[p + 1].width == 5 &&
            std::min(places[p].width, places[p + 1].width) == 1)
            a = p;
    ASSERT_GE(a, 0) << "the deal of seed 7 has a book of width 1 beside one of width 4";
    const int16_t b = int16_t(a + 1);
    const Place left = places[a], right = places[b];
    CGameObject* leftBook = BookObject(game, left);
    CGameObject* rightBook = BookObject(game, right);
    // With widths 1 and 4 at x 275 and 300, the swap puts the wide book at 275 and the narrow one
    // at 275 + 100 = 375, so the start of place b moves as well.
    ClickPlace(game, *books, b);
    ClickPlace(game, *books, a);
    EXPECT_EQ(rightBook->m_position.x, left.x);
    EXPECT_EQ(leftBook->m_position.x, left.x + float(right.width * 25));
    EXPECT_EQ(books->PlaceOf(b).x, left.x + float(right.width * 25));
    EXPECT_EQ(books->PlaceOf(a).x, left.x);
    EXPECT_EQ(books->PlaceOf(a).width, right.width);
    // Edges are half open: the last column of the first book still belongs to a, the next column
    // to b; row 99 is inside and row 100 outside.
    EXPECT_EQ(books->BookAt(int32_t(left.x) + right.width * 25 - 1, int32_t(left.y)), a);
    EXPECT_EQ(books->BookAt(int32_t(left.x) + right.width * 25, int32_t(left.y) + 99), b);
    EXPECT_EQ(books->BookAt(int32_t(left.x), int32_t(left.y) + 100), -1) << "a book is 100 high";

    // Two books of width 3 on different shelves exchange their positions, depth and all.
    places = Places(*books);
    // q starts at the first place of the next shelf, for p = 5 at (0 + 1) * 8 = 8, so the pair
    // never shares a shelf. Each shelf is dealt two books of width 3, so there is a match.
    int16_t c = -1, d = -1;
    for (int16_t p = 0; p < kPlaces && d < 0; ++p)
        for (int16_t q = int16_t((p / 8 + 1) * 8); q < kPlaces && d < 0; ++q)
            if (places[p].width == 3 && places[q].width == 3) c = p, d = q;
    ASSERT_GE(d, 0);
    CGameObject* upper = BookObject(game, places[c]);
    CGameObject* lower = BookObject(game, places[d]);
    const platform::D3DXVECTOR3 upperAt = upper->m_position, lowerAt = lower->m_position;
    ClickPlace(game, *books, c);
    ClickPlace(game, *books, d);
    EXPECT_EQ(upper->m_position.x, lowerAt.x);
    EXPECT_EQ(upper->m_position.y, lowerAt.y);
    EXPECT_EQ(upper->m_position.z, lowerAt.z);
    EXPECT_EQ(lower->m_position.x, upperAt.x);
    EXPECT_EQ(lower->m_position.z, upperAt.z);
    EXPECT_EQ(books->PlaceOf(c).x, places[c].x) << "the places stay";
    EXPECT_EQ(books->PlaceOf(c).colour, places[d].colour);

    // The selected book and the one under the cursor glow; the others show as they are.
    places = Places(*books);
    // The selection stays at place 3 while the pointer goes to place 20, so both glows have to
    // show at once.
    ClickPlace(game, *books, 3);
    game.Move(CentreX(places[20]), CentreY(places[20]));
    game.Frame(kQuickFrameMs);
    EXPECT_EQ(books->Hovered(), 20);
    EXPECT_EQ(Shown(int(CentreX(places[3])), int(CentreY(places[3]))), kGlow);
    // Read 5 right of and 30 below the pointer. Even a book 25 wide reaches 12.5 to each side of
    // its centre and 50 down, so the pixel is still on it.
    EXPECT_EQ(Shown(int(CentreX(places[20])) + 5, int(CentreY(places[20])) + 30), kGlow);
    EXPECT_EQ(Shown(int(CentreX(places[12])), int(CentreY(places[12]))),
              BookColour(places[12].colour));
    game.Move(kBeside[0], kBeside[1]);
    game.Frame(kQuickFrameMs);
    EXPECT_EQ(books->Hovered(), -1);
    EXPECT_EQ(Shown(int(CentreX(places[20])) + 5, int(CentreY(places[20])) + 30),
              BookColour(places[20].colour));
    EXPECT_EQ(Shown(int(CentreX(places[3])), int(CentreY(places[3]))), kGlow);
}

TEST(BooksPuzzle, PlaysToCompletionOnceThroughTheShelves) {
    PuzzleGame game;
    BuildShelves(game);
    ASSERT_TRUE(game.Start(2024));
    auto* books = game.ControllerAs<CPuzzleBooks>();
    ASSERT_NE(books, nullptr);
    // Asks the solver for the next pair from what the scene holds, then clicks both books. It ends
    // when the wanted orders need no more swaps or, with untilSolved, as soon as the controller
    // reports the shelves solved. The limit of 400 swaps turns a run that never gets there into a
    // failure.
    auto play = [&](const puzzle_kit::WidthOrders& orders, bool untilSolved) {
        for (int swaps = 0; swaps < 400; ++swaps) {
            if (untilSolved && books->IsSolved()) return;
            const auto next = puzzle_kit::NextBookSwap(puzzle_kit::SeeBooks(game.Scene()), orders);
            if (!next) return;
            EXPECT_EQ(game.Tag("books_done"), untilSolved ? 0 : 1);
            for (const puzzle_kit::SeenBook& book : *next)
                game.Click(book.CentreX(), book.CentreY());
            game.Frame(kQuickFrameMs);
            game.Sounds().Quiet();
            if (!untilSolved) {
                EXPECT_TRUE(books->IsSolved()) << "swaps within a group";
            }
        }
        ADD_FAILURE() << "the shelves never come sorted";
    };
    play(puzzle_kit::NarrowFirst(), true);
    EXPECT_TRUE(books->IsSolved());
    // The tag rises through queued commands, so they have to run before it is read.
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("books_done"), 1);

    // The red books in the order 4, 1, 3, 2 still make a sorted group; the visit has completed
    // once, and does not again.
    puzzle_kit::WidthOrders redMixed = puzzle_kit::NarrowFirst();
    // Only the red widths change their order, so the swaps stay within that colour's four places
    // and the shelves must remain solved after each one.
    redMixed[5] = {4, 1, 3, 2};
    play(redMixed, false);
    const int16_t red = 20;  // the second half of the third shelf
    const int16_t widths[] = {4, 1, 3, 2};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(books->PlaceOf(int16_t(red + i)).colour, 5);
        EXPECT_EQ(books->PlaceOf(int16_t(red + i)).width, widths[i]);
    }
    EXPECT_TRUE(books->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("books_done"), 1);
}

TEST(BooksPuzzle, ShelvesWithoutAGlowStayAsTheSceneHasThem) {
    PuzzleGame game;
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_books", "puzzle_books");
    scene.Sprite("scenes\\test\\lib_back_game.png").At(0, 0, 0);
    // Covers x 5 to 30 and y 6 to 106, so the click at 10, 20 lands on the picture and the checks
    // show that an inert controller neither selects nor finds it.
    scene.Sprite("scenes\\test\\red_1.png").At(5, 6, 0).Picture(25, 100);
    ASSERT_TRUE(game.Start());
    auto* books = game.ControllerAs<CPuzzleBooks>();
    ASSERT_NE(books, nullptr);
    EXPECT_TRUE(books->IsInert());
    game.Click(10, 20);
    game.Frame(kQuickFrameMs);
    EXPECT_EQ(books->Selected(), -1);
    EXPECT_EQ(books->BookAt(10, 20), -1);
    EXPECT_EQ(game.Object("red_1.png")->m_position.x, 5.0f);
}

}  // namespace
