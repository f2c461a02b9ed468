/*
 * The m_held flag pairs each capture with one release, so repeated calls do nothing and an
 * unmatched Release leaves the window's capture alone.
 */
#include "controllers/puzzles/kit/mouse_capture.h"

#include "platform/window.h"
#include "shell/win_main.h"

void CMouseCapture::Capture() {
    if (m_held) return;
    platform::SetCapture(g_hWnd);
    m_held = true;
}

void CMouseCapture::Release() {
    if (!m_held) return;
    m_held = false;
    platform::ReleaseCapture();
}

bool CMouseCapture::WasTakenAway() const {
    return m_held && !platform::IsMouseCaptured();
}
