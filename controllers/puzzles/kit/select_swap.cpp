/*
 * Turns a click into one outcome and updates the selection to match. The swap itself is left to
 * the caller, who finds both places in the returned Click, the selection being cleared by then.
 */
#include "controllers/puzzles/kit/select_swap.h"

CSelectSwap::Click CSelectSwap::OnPlace(int16_t place, bool swappable) {
    Click click;
    click.first = m_selected;
    click.second = place;
    if (place < 0) {
        if (m_selected >= 0 && m_refusal == REFUSE_OR_MISS_DESELECTS) {
            m_selected = -1;
            click.outcome = CLICK_DESELECTED;
        }
        return click;
    }
    if (m_selected < 0) {
        m_selected = place;
        click.outcome = CLICK_SELECTED;
    } else if (place == m_selected) {
        m_selected = -1;
        click.outcome = CLICK_DESELECTED;
    } else if (swappable) {
        m_selected = -1;
        click.outcome = CLICK_SWAP;
    } else if (m_refusal == REFUSE_MOVES_SELECTION) {
        // With 2 selected, a refused click on 5 leaves 5 selected while first still says 2.
        m_selected = place;
        click.outcome = CLICK_SELECTED;
    } else {
        m_selected = -1;
        click.outcome = CLICK_DESELECTED;
    }
    return click;
}

bool CSelectSwap::Hover(int16_t place, int16_t* previous) {
    // Leaving every place (-1) is a change too.
    if (place == m_hovered) return false;
    if (previous) *previous = m_hovered;
    m_hovered = place;
    return true;
}
