/*
 * Passes scripts and sounds to the global event loop and sound manager, dropping the request while
 * the one needed is absent.
 */
#include "controllers/puzzles/kit/puzzle_signals.h"

#include "engine/scene/event_loop.h"
#include "shell/sound_manager.h"

void RunPuzzleScript(const char* script) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script, nullptr);
}

void PlayPuzzleSound(const char* file) {
    if (g_pSoundManager) g_pSoundManager->PlaySound(file, SOUND_EFFECTS, false, false, false);
}

bool CSolvedLatch::Complete(const char* script) {
    if (m_solved) return false;
    // Set before the script runs, so a nested Complete call returns false.
    m_solved = true;
    RunPuzzleScript(script);
    return true;
}
