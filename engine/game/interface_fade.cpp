#include <algorithm>

#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "shell/d3d.h"

using namespace platform;

void CInterface::StartFade(int16_t mode, CEventLoop* waiter, float speed) {
    m_fadeMode = mode;
    m_fadeSpeed = speed;
    m_fadeAlpha = mode == SCREEN_FADE_OUT ? 0.0f : 255.0f;
    if (mode == SCREEN_FADE_IDLE) m_fadeAlpha = 0.0f;
    m_fadeWaiter = waiter;
    m_fadeSignalPending = mode != SCREEN_FADE_IDLE ? 1 : 0;
}

void CInterface::HoldScreenBlack() {
    m_fadeMode = SCREEN_FADE_OUT;
    m_fadeAlpha = 255.0f;
    m_fadeWaiter = nullptr;
    m_fadeSignalPending = 0;
}

void CInterface::SendFadeDone() {
    // Once per fade: a fade out resting at black, or one whose alpha a script set to black
    // already, has nothing more to say.
    if (!m_fadeSignalPending) return;
    m_fadeSignalPending = 0;
    CEventLoop* waiter = m_fadeWaiter ? m_fadeWaiter : g_pEventLoop;
    m_fadeWaiter = nullptr;
    if (waiter) waiter->EventDone("fade", nullptr);
}

void CInterface::UpdateFade(float seconds) {
    if (m_fadeMode == SCREEN_FADE_IN) {
        if (m_fadeAlpha > 0.0f) m_fadeAlpha -= seconds * m_fadeSpeed;
        if (m_fadeAlpha <= 0.0f) {
            m_fadeMode = SCREEN_FADE_IDLE;
            m_fadeAlpha = 0.0f;
            SendFadeDone();
        }
    } else if (m_fadeMode == SCREEN_FADE_OUT) {
        // The mode stays 1: the screen rests black and input stays refused until a fade in.
        if (m_fadeAlpha < 255.0f) m_fadeAlpha += seconds * m_fadeSpeed;
        if (m_fadeAlpha >= 255.0f) {
            m_fadeAlpha = 255.0f;
            SendFadeDone();
        }
    }
}

IDirect3DTexture9* CInterface::ShadeTexture() {
    if (m_shadeTexture || !g_pd3dDevice) return m_shadeTexture.get();
    IDirect3DTexture9* made = nullptr;
    if (D3DXCreateTexture(g_pd3dDevice, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made) !=
        D3D_OK)
        return nullptr;
    ComPtr<IDirect3DTexture9> texture(made);
    D3DLOCKED_RECT locked;
    if (!texture || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return nullptr;
    *static_cast<uint32_t*>(locked.pBits) = 0xFFFFFFFFu;
    texture->UnlockRect(0);
    m_shadeTexture = std::move(texture);
    return m_shadeTexture.get();
}

void CInterface::DrawShade(int16_t alpha, const RECT* rect) {
    if (alpha <= 0 || !g_pd3dDevice) return;
    IDirect3DTexture9* texture = ShadeTexture();
    if (!texture) return;
    // Without a rectangle the quad reaches one pixel beyond every edge of the screen; with one
    // it covers exactly the rectangle's pixels.
    const float l = rect ? float(rect->left) : -1.0f;
    const float t = rect ? float(rect->top) : -1.0f;
    const float r = rect ? float(rect->right) : float(BACK_BUFFER_WIDTH + 1);
    const float b = rect ? float(rect->bottom) : float(BACK_BUFFER_HEIGHT + 1);
    const D3DCOLOR colour = D3DCOLOR(std::min<int16_t>(alpha, 255)) << 24;
    const SpriteVertex quad[6] = {
        {l, t, colour, 0.0f, 0.0f}, {r, t, colour, 1.0f, 0.0f}, {l, b, colour, 0.0f, 1.0f},
        {r, t, colour, 1.0f, 0.0f}, {r, b, colour, 1.0f, 1.0f}, {l, b, colour, 0.0f, 1.0f},
    };
    DrawTexturedTriangles(g_pd3dDevice, texture, quad, 6, SpriteBlend::Alpha, SpriteFilter::Point);
}
