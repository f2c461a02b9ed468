/*
 * Lets the player strip a heap of chains by clicking, with m_next holding the count still to come
 * off and, the pairs aside, the number due next. A click goes through ChainToRemoveAt, which
 * allows the due chain or its partner, and RemoveChain then flags and fades it. A click on a chain
 * that is not due runs a script instead, and OnAction restores the heap when it receives the word
 * "reset".
 */
#include "controllers/puzzles/puzzle_chains.h"

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/random.h"

namespace {

const ControllerRegistration kRegistration("puzzle_chains", MakeController<CPuzzleChains>);

}  // namespace

CPuzzleChains::CPuzzleChains() {
    m_kind = PUZZLE_KIND_PUZZLE;
    m_keepObjectsOnResume = 1;
}

void CPuzzleChains::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

bool CPuzzleChains::HitChain(int16_t x, int16_t y, int16_t n) {
    // The range test comes before the array access because m_next is 0 once the last chain is off.
    if (m_inert || n < 1 || n > kChains || m_removed[n - 1]) return false;
    return Chain(n)->HitTest(x, y, 1);
}

int16_t CPuzzleChains::ChainToRemoveAt(int16_t x, int16_t y) {
    if (HitChain(x, y, m_next)) return m_next;
    // The side-by-side pairs: either one first, then the other through its partner's rule.
    if (m_next == 10 && HitChain(x, y, 9)) return 9;
    // If 9 went first, m_next dropped from 10 to 9; 9 is now flagged as removed, so this line lets
    // 10 follow and the count reaches 8.
    if (m_next == 9 && HitChain(x, y, 10)) return 10;
    if (m_next == 3 && HitChain(x, y, 4)) return 4;
    if (m_next == 4 && HitChain(x, y, 3)) return 3;
    return -1;
}

int16_t CPuzzleChains::AnyChainAt(int16_t x, int16_t y) {
    for (int16_t n = 1; n <= kChains; ++n)
        if (HitChain(x, y, n)) return n;
    return -1;
}

void CPuzzleChains::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    const int16_t n = ChainToRemoveAt(x, y);
    if (n > 0) {
        RemoveChain(n);
        // The value before the decrement is compared, so this completes on the twelfth removal.
        if (m_next-- == 1) m_solved.Complete("event puzzle_chains");
    } else if (AnyChainAt(x, y) > 0) {
        RunPuzzleScript("conv 10b04, action reset");
    }
}

void CPuzzleChains::RemoveChain(int16_t n) {
    if (m_inert || n < 1 || n > kChains) return;
    PlayPuzzleSound(GameRandom() % 2 ? "sounds\\chain_remove1.ogg" : "sounds\\chain_remove2.ogg");
    m_removed[n - 1] = true;
    // It hides itself at the end of the fade; no script waits for it.
    Chain(n)->FadeOut(nullptr);
}

void CPuzzleChains::RestoreChains() {
    if (m_inert) return;
    // The count only picks the sound: one chain, several, or silence for none.
    int restored = 0;
    for (int16_t n = 1; n <= kChains; ++n) {
        CGameObject* chain = Chain(n);
        // A chain still fading out comes back too, its fade turned round.
        if (chain->IsVisible() && !m_removed[n - 1]) continue;
        m_removed[n - 1] = false;
        chain->FadeIn(nullptr);
        ++restored;
    }
    if (restored == 1)
        PlayPuzzleSound("sounds\\chain_reset.ogg");
    else if (restored > 1)
        PlayPuzzleSound("sounds\\chains_reset.ogg");
}

void CPuzzleChains::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || !IsActionWord(word, "reset")) return;
    RestoreChains();
    m_next = kChains;
}

void CPuzzleChains::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_inert = !binder.BindSeries("chain%d", 1, kChains, m_chains);
}
