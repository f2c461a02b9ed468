/*
 * Keeps fifteen fuses in thirty numbered places plus the player's hand, and draws them from that
 * record alone. A click picks a fuse up, and the next one puts it in the box, swaps it, or sends
 * it to the tray or back to its origin. Each landing in an empty box place tests the three column
 * sums. Init binds the pictures, sets both grids from the board's position and deals the tray;
 * until it succeeds, clicks and drawing do nothing.
 */
#include "controllers/puzzles/puzzle_fusebox.h"

#include <cstdio>
#include <vector>

#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/piece_look.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_fusebox", MakeController<CPuzzleFusebox>);

// One colour's two pictures and the numbers of its three fuses. The first numbers of all five
// colours add up to 100 (8 + 12 + 19 + 26 + 35), and so do the second and the third ones, which
// gives at least one solution. A changed number must keep the total of 300.
struct FuseColour {
    const char* large;
    const char* small;
    int16_t values[3];
};
constexpr FuseColour kColourTable[CPuzzleFusebox::kColours] = {
    {"fuse_blue", "fuse_small_blue", {8, 16, 32}},
    {"fuse_green", "fuse_small_green", {12, 28, 21}},
    {"fuse_purple", "fuse_small_purple", {19, 37, 6}},
    {"fuse_red", "fuse_small_red", {26, 4, 17}},
    {"fuse_yellow", "fuse_small_yellow", {35, 15, 24}},
};

// The colour each box place asks for, row after row: every row and column asks for each
// colour once.
constexpr int16_t kRequired[CPuzzleFusebox::kBoxPlaces] = {
    3, 4, 0,  //
    0, 2, 3,  //
    4, 0, 1,  //
    1, 3, 2,  //
    2, 1, 4,
};

// The box and the tray from the board's corner: columns, rows, cell sizes and the distances
// from one cell to the next.
constexpr int32_t kBoxOffsetX = 95, kBoxOffsetY = 149;
// The two leading zeros are the left and top edges, which Init fills in from the board.
constexpr BoardGrid kBoxCells{0, 0, CPuzzleFusebox::kColumns, 5, 142, 39, 223, 54};
constexpr int32_t kTrayOffsetX = 167, kTrayOffsetY = 474;
constexpr BoardGrid kTrayCells{0, 0, 5, 3, 71, 20, 84, 34};
// Grown cells must not overlap. Box rows have a gap of 54 - 39 = 15 pixels and two margins take
// 10; tray columns have 84 - 71 = 13 and two margins take 6.
constexpr int32_t kBoxMargin = 5;
constexpr int32_t kTrayMargin = 3;
constexpr int16_t kBoxFont = 12;
constexpr int16_t kTrayFont = 10;
constexpr uint32_t kTextColour = 0xCE000000u;
constexpr uint32_t kTextFormat = 5;  // centred both ways
constexpr Tint kWrongTint{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

CPuzzleFusebox::CPuzzleFusebox() {
    m_kind = PUZZLE_KIND_PUZZLE;
    // An empty place must be -1, since 0 is a valid fuse number.
    for (int16_t& place : m_places) place = -1;
}

// The -1 for a place outside the box matches no colour, as those run from 0 to 4.
int16_t CPuzzleFusebox::RequiredColour(int16_t boxPlace) {
    return boxPlace >= 0 && boxPlace < kBoxPlaces ? kRequired[boxPlace] : int16_t(-1);
}

int16_t CPuzzleFusebox::ColumnSum(int16_t column) const {
    int16_t sum = 0;
    if (column < 0 || column >= kColumns) return sum;
    // Steps down one column, as places are numbered row after row: column 1 visits 1, 4, 7, 10 and
    // 13. Empty places and fuses of the wrong colour add nothing.
    for (int16_t place = column; place < kBoxPlaces; place = int16_t(place + kColumns)) {
        const int16_t fuse = m_places[place];
        if (fuse >= 0 && m_fuses[fuse].colour == kRequired[place])
            sum = int16_t(sum + m_fuses[fuse].value);
    }
    return sum;
}

int16_t CPuzzleFusebox::BoxSlotAt(int32_t x, int32_t y) const {
    return m_inert ? int16_t(-1) : m_box.CellAtGrown(x, y, kBoxMargin);
}

int16_t CPuzzleFusebox::TraySlotAt(int32_t x, int32_t y) const {
    return m_inert ? int16_t(-1) : m_tray.CellAtGrown(x, y, kTrayMargin);
}

// The caller makes sure that the hand is empty and the place is not. The emptied place stays free
// while a fuse is in hand, so there is always somewhere to return it.
void CPuzzleFusebox::PickUp(int16_t place) {
    m_carried = m_places[place];
    m_origin = place;
    m_places[place] = -1;
}

void CPuzzleFusebox::PutInBox(int16_t boxPlace) {
    const int16_t there = m_places[boxPlace];
    // Must be worked out before m_carried is overwritten by the fuse that was there.
    const bool right = m_fuses[m_carried].colour == kRequired[boxPlace];
    m_places[boxPlace] = m_carried;
    // A swap keeps the first fuse's origin for the fuse now in hand.
    m_carried = there;
    PlayPuzzleSound(right ? "sounds\\fuse_right.ogg" : "sounds\\fuse_wrong.ogg");
    // With a fuse still in hand at most fourteen are in the box: no test then.
    if (there >= 0) return;
    m_origin = -1;
    // All fuses together are worth 300 and each counts at most once, so three columns of 100 mean
    // that all fifteen lie in places of their colour.
    bool solved = true;
    for (int16_t column = 0; column < kColumns; ++column)
        solved = solved && ColumnSum(column) == kColumnTarget;
    if (solved) m_solved.Complete("event puzzle_fusebox");
}

// The box and tray cells lie far enough apart that a point can hit one of them but not both. With
// an empty hand, a click on an empty place does nothing.
void CPuzzleFusebox::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    const int16_t box = BoxSlotAt(x, y);
    const int16_t tray = TraySlotAt(x, y);
    if (m_carried < 0) {
        if (box >= 0 && m_places[box] >= 0)
            PickUp(box);
        else if (tray >= 0 && m_places[kBoxPlaces + tray] >= 0)
            PickUp(int16_t(kBoxPlaces + tray));
        return;
    }
    if (box >= 0) {
        PutInBox(box);
        return;
    }
    // An occupied tray place does not swap as a box place does: the fuse goes back to its origin.
    // After a swap that is the first fuse's origin, so if a fuse from place 15 replaced one in
    // place 3, the replaced one returns to 15.
    const int16_t target =
        tray >= 0 && m_places[kBoxPlaces + tray] < 0 ? int16_t(kBoxPlaces + tray) : m_origin;
    m_places[target] = m_carried;
    m_carried = -1;
    m_origin = -1;
}

// Eight characters hold any int16_t value: "-32768" takes six and the ending zero one more.
void CPuzzleFusebox::AddText(int16_t font, const platform::RECT& cell, int16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    m_scene->m_textList.AddText(font, cell, kTextColour, text, m_scene->GetAlpha(), kTextFormat);
}

void CPuzzleFusebox::DrawBox() {
    const int16_t alpha = m_scene->GetAlpha();
    for (int16_t place = 0; place < kBoxPlaces; ++place) {
        const platform::RECT cell = m_box.CellRect(place);
        // The column total is drawn once per column, one row pitch above the top cell: the box
        // starts 149 pixels below the board's top, so the totals start at 149 - 54 = 95.
        if (m_box.Row(place) == 0) {
            const int32_t rise = m_box.pitchY;
            const platform::RECT above{cell.left, cell.top - rise, cell.right, cell.bottom - rise};
            AddText(kBoxFont, above, ColumnSum(m_box.Column(place)));
        }
        const int16_t fuse = m_places[place];
        if (fuse < 0) continue;
        const bool right = m_fuses[fuse].colour == kRequired[place];
        StampTinted(m_fuses[fuse].large, float(cell.left), float(cell.top), 0.0f, alpha,
                    right ? kTintWhite : kWrongTint);
        // A fuse in the wrong place shows 0, which is what it adds to its column.
        AddText(kBoxFont, cell, right ? m_fuses[fuse].value : int16_t(0));
    }
}

void CPuzzleFusebox::DrawTray() {
    const int16_t alpha = m_scene->GetAlpha();
    for (int16_t place = 0; place < kTrayPlaces; ++place) {
        const int16_t fuse = m_places[kBoxPlaces + place];
        if (fuse < 0) continue;
        const platform::RECT cell = m_tray.CellRect(place);
        StampPiece(m_fuses[fuse].small, float(cell.left), float(cell.top), 0.0f, alpha);
        AddText(kTrayFont, cell, m_fuses[fuse].value);
    }
}

void CPuzzleFusebox::DrawCarried() {
    if (m_carried < 0) return;
    const Fuse& fuse = m_fuses[m_carried];
    // Centres the picture on the mouse, then moves it 15 pixels left and 5 up. Whole pixels keep
    // it in line with the integer text cell below.
    const int32_t x = TruncateToInt32(g_mouseX - float(fuse.large->m_imageWidth / 2) - 15.0f);
    const int32_t y = TruncateToInt32(g_mouseY - float(fuse.large->m_imageHeight / 2) - 5.0f);
    StampPiece(fuse.large, float(x), float(y), 0.0f, m_scene->GetAlpha());
    // Submitted after the picture: the scene draws it at the end of the frame, above it.
    AddText(kBoxFont, {x, y, x + m_box.cellWidth, y + m_box.cellHeight}, fuse.value);
}

void CPuzzleFusebox::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
    if (m_inert || !m_scene) return;
    DrawBox();
    DrawTray();
    // The numbers so far lie under the carried fuse.
    m_scene->m_textList.Draw();
    DrawCarried();
}

// The grids are computed once here, so they do not follow a board that moves later.
void CPuzzleFusebox::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    const CGameObject* board = binder.Bind("living_back_game");
    for (int16_t colour = 0; colour < kColours; ++colour) {
        CGameObject* large = binder.Bind(kColourTable[colour].large);
        CGameObject* small = binder.Bind(kColourTable[colour].small);
        // A fuse's number is its colour times three plus its index in the table: fuse 7 is colour
        // 2, index 1, the purple one worth 37.
        for (int i = 0; i < 3; ++i)
            m_fuses[colour * 3 + i] = {large, small, kColourTable[colour].values[i], colour};
    }
    m_inert = !binder.AllFound();
    // The board's position may be read only after this test.
    if (m_inert) return;
    const float x = board->m_position.x, y = board->m_position.y;
    m_box = kBoxCells;
    m_box.left = TruncateToInt32(x + float(kBoxOffsetX));
    m_box.top = TruncateToInt32(y + float(kBoxOffsetY));
    m_tray = kTrayCells;
    m_tray.left = TruncateToInt32(x + float(kTrayOffsetX));
    m_tray.top = TruncateToInt32(y + float(kTrayOffsetY));
    const std::vector<int16_t> dealt = DealPermutation(kFuses);
    for (int16_t place = 0; place < kTrayPlaces; ++place)
        m_places[kBoxPlaces + place] = dealt[size_t(place)];
}
