/*
 * Deals books onto shelves at random and lets clicks swap them until each group of places holds
 * one colour in the full set of widths. The places hold colour, width and position, and the book
 * object is looked up from colour and width, so objects and places must change together. Init
 * binds the pieces and deals only when all are found; otherwise the board is inert, and hovering,
 * clicks and glows do nothing.
 */
#include "controllers/puzzles/puzzle_books.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_books", MakeController<CPuzzleBooks>);

constexpr const char* kColourNames[CPuzzleBooks::kColours] = {
    "black", "blue", "brown", "green", "purple", "red", "white", "yellow"};

// Where each shelf starts, from the board's corner.
constexpr int32_t kShelfOffsets[CPuzzleBooks::kShelves][2] = {
    {255, 11}, {50, 130}, {255, 248}, {50, 366}};

constexpr int16_t kBooksOfAWidthPerShelf = 2;
constexpr int16_t kGroupWidth = 10;  // 1 + 2 + 3 + 4
constexpr float kGlowDepth = 1.0f;

int16_t ShelfOf(int16_t place) { return int16_t(place / CPuzzleBooks::kPlacesPerShelf); }

}  // namespace

CPuzzleBooks::CPuzzleBooks() { m_kind = PUZZLE_KIND_PUZZLE; }

// Each pair of colour and width is dealt once, so a place names one book. Widths count from 1, the
// array from 0.
CGameObject* CPuzzleBooks::BookOn(int16_t place) const {
    const Place& p = m_places[place];
    return m_books[p.colour][p.width - 1];
}

void CPuzzleBooks::DealShelves() {
    // The colours already dealt in each width, kept across all shelves so that no book is dealt
    // twice; the width counts below start again on each shelf.
    std::vector<bool> usedPairs[kWidths];
    for (std::vector<bool>& colours : usedPairs) colours.assign(kColours, false);
    for (int shelf = 0; shelf < kShelves; ++shelf) {
        int32_t x = TruncateToInt32(float(kShelfOffsets[shelf][0]) + m_board->m_position.x);
        const int32_t y = TruncateToInt32(float(kShelfOffsets[shelf][1]) + m_board->m_position.y);
        int16_t widthCounts[kWidths] = {};
        for (int position = 0; position < kPlacesPerShelf; ++position) {
            Place& place = m_places[shelf * kPlacesPerShelf + position];
            place.x = float(x);
            place.y = float(y);
            std::vector<bool> fullWidths(kWidths, false);
            for (int w = 0; w < kWidths; ++w)
                fullWidths[size_t(w)] = widthCounts[w] >= kBooksOfAWidthPerShelf;
            // Each shelf takes two of every width, so a width and a colour are always free.
            const int16_t width = DrawUntaken(kWidths, fullWidths);
            ++widthCounts[width];
            const int16_t colour = DrawUntaken(kColours, usedPairs[width]);
            usedPairs[width][size_t(colour)] = true;
            place.colour = colour;
            place.width = int16_t(width + 1);
            // The next book starts where this one ends. After widths 3 and 1, the third book
            // stands 4 * kWidthPixels from the shelf's start.
            x += place.width * kWidthPixels;
        }
    }
}

void CPuzzleBooks::Deal() {
    // Shelves dealt sorted are dealt again.
    DealUntilUnsolved([this] { DealShelves(); }, [this] { return IsSolved(); });
    // The objects move only after the dealing has ended, to the arrangement that was kept. Their
    // depth is left alone.
    for (int16_t place = 0; place < kPlaces; ++place) {
        CGameObject* book = BookOn(place);
        book->m_position.x = m_places[place].x;
        book->m_position.y = m_places[place].y;
    }
}

int16_t CPuzzleBooks::BookAt(int32_t x, int32_t y) const {
    if (m_inert) return -1;
    // Built anew on each call, because a swap of neighbours changes where a place starts and how
    // wide it is.
    platform::RECT rects[kPlaces];
    for (int16_t place = 0; place < kPlaces; ++place) {
        const Place& p = m_places[place];
        rects[place] = {TruncateToInt32(p.x), TruncateToInt32(p.y),
                        TruncateToInt32(p.x + float(p.width * kWidthPixels)),
                        TruncateToInt32(p.y + float(kBookHeight))};
    }
    return FirstRectAt(rects, kPlaces, x, y);
}

// The last place of one shelf and the first of the next are one apart in number but do not touch,
// hence the shelf test.
bool CPuzzleBooks::AreNeighbours(int16_t a, int16_t b) {
    return (a - b == 1 || b - a == 1) && ShelfOf(a) == ShelfOf(b);
}

void CPuzzleBooks::SwapBooks(int16_t a, int16_t b) {
    // The lower place must come first: the neighbour case below takes a as the left book.
    if (m_inert || a < 0 || b >= kPlaces || a >= b) return;
    PlayPuzzleSound("sounds\\place_book.ogg");
    Place& first = m_places[a];
    Place& second = m_places[b];
    // Looked up before the colours and widths are exchanged; afterwards BookOn would give the
    // opposite books.
    CGameObject* firstBook = BookOn(a);
    CGameObject* secondBook = BookOn(b);
    if (AreNeighbours(a, b)) {
        // The shelf stays closed: the second book starts where the first did, and the first
        // follows it directly.
        const float secondWidth = float(second.width * kWidthPixels);
        // With first.x 100, a first book of width 3 and a second of width 1, the second book goes
        // to 100 and the first to 100 + kWidthPixels. Place a keeps its start, but place b's start
        // moves to that same point, or its click area and glow would miss the book.
        secondBook->m_position.x = first.x;
        firstBook->m_position.x = first.x + secondWidth;
        second.x = float(TruncateToInt32(first.x)) + secondWidth;
    } else {
        // A click gets here only with books of equal width, so both places keep their starts and
        // no gap or overlap appears. Depth is exchanged as well.
        std::swap(firstBook->m_position, secondBook->m_position);
    }
    std::swap(first.colour, second.colour);
    std::swap(first.width, second.width);
}

// The group's first book sets its colour. Neither the order within a group nor which colour lies
// where matters: widths 3, 1, 4, 2 pass just as 1, 2, 3, 4 do, both adding up to 10.
bool CPuzzleBooks::IsSolved() const {
    for (int group = 0; group < kPlaces / kGroupSize; ++group) {
        const int16_t colour = m_places[group * kGroupSize].colour;
        int16_t widths = 0;
        for (int i = 0; i < kGroupSize; ++i) {
            const Place& place = m_places[group * kGroupSize + i];
            if (place.colour != colour) return false;
            widths = int16_t(widths + place.width);
        }
        if (widths != kGroupWidth) return false;
    }
    return true;
}

void CPuzzleBooks::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    // Off every book the place is -1, which ends the hover and its glow.
    m_pick.Hover(BookAt(TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY)), nullptr);
}

void CPuzzleBooks::DrawGlow(int16_t place) const {
    const Place& p = m_places[place];
    // The glow picture is picked by the book's width so that it fits; with no scene it is drawn at
    // alpha 255.
    StampPiece(m_glows[p.width - 1], p.x, p.y, kGlowDepth, m_scene ? m_scene->GetAlpha() : 255);
}

void CPuzzleBooks::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
    if (m_inert) return;
    if (Selected() >= 0) DrawGlow(Selected());
    // A book both selected and hovered gets one glow, not two on top of each other.
    if (Hovered() >= 0 && Hovered() != Selected()) DrawGlow(Hovered());
}

void CPuzzleBooks::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    const int16_t place = BookAt(x, y);
    const int16_t selected = Selected();
    // Worked out before OnPlace, which changes the selection. Both places are tested for -1 before
    // they index m_places.
    const bool swappable = place >= 0 && selected >= 0 &&
                           (m_places[place].width == m_places[selected].width ||
                            AreNeighbours(place, selected));
    const CSelectSwap::Click click = m_pick.OnPlace(place, swappable);
    if (click.outcome != CSelectSwap::CLICK_SWAP) return;
    SwapBooks(std::min(click.first, click.second), std::max(click.first, click.second));
    // Tested only after a swap, the one click outcome that changes the arrangement.
    if (IsSolved()) m_solved.Complete("event puzzle_books");
}

void CPuzzleBooks::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_board = binder.Bind("lib_back_game");
    for (int colour = 0; colour < kColours; ++colour) {
        char format[32];
        std::snprintf(format, sizeof format, "%s_%%d.png", kColourNames[colour]);
        binder.BindSeries(format, 1, kWidths, m_books[colour]);
    }
    binder.BindSeries("glow_%d.png", 1, kWidths, m_glows);
    // Asked after the last bind, so it covers every piece. One missing picture stops the whole
    // board, because dealing and swapping use the board and the books without testing for null.
    m_inert = !binder.AllFound();
    if (!m_inert) Deal();
}
