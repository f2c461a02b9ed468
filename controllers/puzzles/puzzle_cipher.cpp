/*
 * Carries one card over a page and fixes it at a set offset from the page's corner. OnLButtonDown
 * starts and ends the carry, while Update moves the card and calls LockCard without waiting for a
 * click. The tag cipher_locked is the lasting record of the lock: LockCard sets it, OnLButtonDown
 * refuses clicks by it, and Init uses it to place the card.
 */
#include "controllers/puzzles/puzzle_cipher.h"

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "engine/scene/script_conditions.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_cipher", MakeController<CPuzzleCipher>);

// Clicks this close to the card's edge miss it.
constexpr int32_t kEdgeMargin = 5;
// The card locks when its whole pixels lie this close to its place on both axes.
constexpr int32_t kLockSlack = 4;

// The slack is inclusive: with the target at 136, a card at 140.9 truncates to 140 and is near,
// while 141 is not.
bool Near(int32_t a, int32_t b) { return a - b >= -kLockSlack && a - b <= kLockSlack; }

}  // namespace

void CPuzzleCipher::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert || !m_carried.IsCarrying()) return;
    m_carried.Follow(g_mouseX, g_mouseY);
    // The target is worked out from the page's present position, and the test follows the move so
    // that it sees this frame's card position.
    const float targetX = m_page->m_position.x + float(kTargetX);
    const float targetY = m_page->m_position.y + float(kTargetY);
    if (Near(TruncateToInt32(m_card->m_position.x), TruncateToInt32(targetX)) &&
        Near(TruncateToInt32(m_card->m_position.y), TruncateToInt32(targetY)))
        LockCard();
}

void CPuzzleCipher::LockCard() {
    // The carry ends before the card is set exactly on its place; otherwise the next Update would
    // pull it back to the cursor.
    m_carried.Drop(m_carried.TakenDepth());
    m_card->m_position.x = m_page->m_position.x + float(kTargetX);
    m_card->m_position.y = m_page->m_position.y + float(kTargetY);
    RunPuzzleScript("tag cipher_locked");
    if (!EvalCondition("used cipher")) RunPuzzleScript("use cipher");
}

void CPuzzleCipher::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

bool CPuzzleCipher::CanLeaveCard() const {
    if (m_inert) return false;
    const platform::RECT card = PieceRect(m_card);
    if (!RectHolds(PieceRect(m_page), card)) return false;
    // The bar limits the card only while the scene shows its interface; a bottom edge exactly on
    // kBarZoneY still passes.
    return !(m_scene && m_scene->m_showInterface) || card.bottom <= kBarZoneY;
}

void CPuzzleCipher::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert || EvalCondition("tag cipher_locked")) return;
    if (m_carried.IsCarrying()) {
        // Where the page would clip it away or the bar cover it, the card goes back.
        if (CanLeaveCard())
            m_carried.Drop(m_carried.TakenDepth());
        else
            m_carried.PutBack();
        // Without this return, the click that lets the card go could take it up again at once.
        return;
    }
    // The negative margin shrinks the rectangle on each side, so a card 100 pixels wide can be
    // taken across its middle 90.
    if (PointInRect(InflatedRect(PieceRect(m_card), -kEdgeMargin, -kEdgeMargin), x, y))
        m_carried.PickUp(m_card, float(x), float(y), CCarriedPiece::ANCHOR_GRAB,
                         m_card->m_position.z);
}

void CPuzzleCipher::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_card = binder.Bind("book_bells_cipher");
    m_page = binder.Bind("book_bells_back");
    m_inert = !binder.AllFound();
    if (m_inert || !EvalCondition("tag cipher_locked")) return;
    m_card->m_position.x = m_page->m_position.x + float(kTargetX);
    m_card->m_position.y = m_page->m_position.y + float(kTargetY);
}

void CPuzzleCipher::PreDraw() { ClipToBoard(m_page); }
