#pragma once
// The fuse box puzzle: fifteen numbered fuses in five colours lie shuffled in a tray; the
// player moves them one at a time into a box of five rows and three columns. Each box place
// asks for one colour, a fuse counts with its number only in a place of its colour, and the
// box is solved when each column counts exactly 100. The controller draws the fuses, their
// numbers and the column totals itself; the scene's fuse objects only lend their pictures.

#include <cstdint>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CPuzzleFusebox : public CPuzzle {
public:
    static constexpr int kColours = 5;
    static constexpr int kFuses = 15;
    static constexpr int kBoxPlaces = 15;
    static constexpr int kTrayPlaces = 15;
    static constexpr int kColumns = 3;
    static constexpr int16_t kColumnTarget = 100;

    struct Fuse {
        CGameObject* large = nullptr;
        CGameObject* small = nullptr;
        int16_t value = 0;
        int16_t colour = 0;
    };

    CPuzzleFusebox();

    // Captions, column totals, the box, the tray, then the carried fuse above their numbers.
    void DrawOverlay() override;
    // Picks up, puts down, swaps or returns a fuse.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the board "living_back_game" and the fuse pictures, then deals the tray.
    void Init(const char* key, CScene* scene) override;

    int16_t ColumnSum(int16_t column) const;
    // The box place (0 to 14) or tray place (0 to 14) whose cell, grown by 5 or 3 pixels,
    // holds the point; else -1.
    int16_t BoxSlotAt(int32_t x, int32_t y) const;
    int16_t TraySlotAt(int32_t x, int32_t y) const;
    static int16_t RequiredColour(int16_t boxPlace);

    const Fuse& FuseOf(int16_t fuse) const { return m_fuses[fuse]; }
    // The fuse in a box place, a tray place, or the hand; -1 for none.
    int16_t BoxFuse(int16_t place) const { return m_places[place]; }
    int16_t TrayFuse(int16_t place) const { return m_places[kBoxPlaces + place]; }
    int16_t Carried() const { return m_carried; }
    const BoardGrid& Box() const { return m_box; }
    const BoardGrid& Tray() const { return m_tray; }
    bool IsInert() const { return m_inert; }

private:
    void PickUp(int16_t place);
    // The carried fuse lands in an empty box place or swaps with the fuse there.
    void PutInBox(int16_t boxPlace);
    void DrawBox();
    void DrawTray();
    void DrawCarried();
    void AddText(int16_t font, const platform::RECT& cell, int16_t value);

    Fuse m_fuses[kFuses];
    // Box places 0 to 14, then tray places 15 to 29.
    int16_t m_places[kBoxPlaces + kTrayPlaces];
    int16_t m_carried = -1;
    int16_t m_origin = -1;  // the place the carried fuse came from, 0 to 29
    BoardGrid m_box;
    BoardGrid m_tray;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
