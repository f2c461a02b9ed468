#pragma once
// Boards where the player selects one place and then a second to swap them: the first click
// selects, a click on the selection deselects it, a second click swaps when the puzzle's rule
// allows it and otherwise moves or drops the selection. It also keeps the hovered place, whose
// previous value is -1 (none) on the first hover, so no caller restores "place -1".

#include <cstdint>

class CSelectSwap {
public:
    enum Refusal : int16_t {
        REFUSE_MOVES_SELECTION,    // the second place becomes the selection
        REFUSE_DESELECTS,          // nothing stays selected
        REFUSE_OR_MISS_DESELECTS,  // nothing stays selected, nor after a click beside every place
    };
    enum Outcome : int16_t {
        CLICK_NOTHING,     // no place clicked: nothing changes
        CLICK_SELECTED,    // the place is now selected (first click, or a refused second one)
        CLICK_DESELECTED,  // the selection was clicked again, or a refused or missed second click
        CLICK_SWAP,        // swap first and second; nothing stays selected
    };
    struct Click {
        Outcome outcome = CLICK_NOTHING;
        int16_t first = -1;   // the selection before the click
        int16_t second = -1;  // the place clicked
    };

    explicit CSelectSwap(Refusal refusal) : m_refusal(refusal) {}

    // A click on a place (-1 for none). swappable: may the selection and this place swap (only
    // read while something else is selected).
    Click OnPlace(int16_t place, bool swappable);
    // The hovered place becomes place; true when it changed, with the one it replaced
    // (-1 when none) in previous.
    bool Hover(int16_t place, int16_t* previous);
    void Deselect() { m_selected = -1; }
    // No place is hovered now: the next hover, even of the place under the cursor, is a change.
    void ForgetHover() { m_hovered = -1; }

    int16_t Selected() const { return m_selected; }
    int16_t Hovered() const { return m_hovered; }

private:
    Refusal m_refusal;
    int16_t m_selected = -1;
    int16_t m_hovered = -1;
};
