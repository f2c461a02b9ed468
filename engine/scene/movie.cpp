/*
 * Plays a video clip with its sound, subtitles and skip button. Play opens them, Update moves at
 * most one decoded frame per call through the frame buffer into the texture and returns true when
 * the movie is over, and Draw shows the result. Play returns false for a missing file; if only the
 * clip could not be made, it returns true and the first Update reports the end. Close releases
 * everything and may run more than once, as the destructor calls it too.
 */
#include "engine/scene/movie.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/game/chapter_tables.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/dialogue.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "platform/video_clip.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "shell/video_update.h"

using namespace platform;

namespace {

constexpr const char* kSkipPicture = "scenes\\ui\\art\\button_skip.png";
constexpr const char* kSkipHoverPicture = "scenes\\ui\\art\\button_skip_over.png";
constexpr int32_t kSkipRight = 1014;

}  // namespace

CMovie::CMovie() : m_skipButton(MakeSprite(kSkipPicture)), m_skipHover(MakeSprite(kSkipHoverPicture)) {
    const int32_t width = m_skipButton->m_imageWidth;
    const int32_t height = m_skipButton->m_imageHeight;
    // The button is centred in height between the screen's top and the picture, with its right
    // edge fixed at 1014: a button 100 wide starts at x 914.
    const int32_t top = (kMoviePictureTop - height) / 2;
    m_skipRect = {kSkipRight - width, top, kSkipRight, top + height};
}

CMovie::~CMovie() { Close(); }

bool CMovie::Play(const char* name, bool loop) {
    m_loop = loop ? 1 : 0;
    // The managers are remembered so that Close can tell whether they are still the current ones.
    m_videoManager = g_pVideoManager;
    m_soundManager = g_pSoundManager;
    char path[256];
    std::snprintf(path, sizeof path, "movies\\%s.ogg", name ? name : "");
    m_path = path;
    if (!FileExists(m_path.c_str())) return false;

    if (m_videoManager) {
        m_clip = m_videoManager->CreateVideoClip(m_path.c_str(), VIDEO_OUTPUT_XRGB);
        if (m_clip) {
            IDirect3DTexture9* texture = nullptr;
            // A failed texture or sprite is logged and leaves a null pointer. The movie still runs
            // to its end with sound, and Draw leaves out the picture.
            if (!g_pd3dDevice ||
                D3DXCreateTexture(g_pd3dDevice, UINT(m_clip->GetWidth()), UINT(m_clip->GetHeight()),
                                  1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture) != D3D_OK)
                DebugLog("D3DXCreateTexture failed 'CMovie::Play' '%s'", m_path.c_str());
            m_texture.reset(texture);
            ID3DXSprite* sprite = nullptr;
            if (!g_pd3dDevice || D3DXCreateSprite(g_pd3dDevice, &sprite) != D3D_OK)
                DebugLog("D3DXCreateSprite failed 'CMovie::Play' '%s'", m_path.c_str());
            m_sprite.reset(sprite);
            // Only the part of the picture that the screen shows between its bands is copied.
            m_frameWidth = std::min(m_clip->GetWidth(), kMoviePictureWidth);
            m_frameHeight = std::min(m_clip->GetHeight(), kMoviePictureHeight);
            m_frameBuffer.assign(size_t(m_frameWidth) * size_t(m_frameHeight) * 4, 0);
            m_clip->SetAutoRestart(m_loop != 0);
        }
    }
    // The sound comes from the same file as the picture but is played separately, so Update has to
    // stop or rewind it when the clip ends.
    if (m_soundManager) m_soundManager->PlaySound(m_path.c_str(), SOUND_MOVIE, true, m_loop != 0, false);
    // The movie's name serves both as the table's name and as the conversation's id.
    if (LoadSubtitleTable(name)) {
        m_subtitles = std::make_unique<CDialogue>(true);
        m_subtitles->Start(name, -1);
    }
    return true;
}

bool CMovie::Update(float seconds) {
    if (!m_videoManager || !m_clip) return true;
    if (m_subtitles) m_subtitles->Update(seconds);
    if (m_paused) return false;
    if (VideoFrame* frame = m_clip->GetNextFrame()) {
        // The pixels are copied before PopFrame hands the frame back to the clip.
        UploadFrame(frame->GetBuffer(), frame->GetWidth(), frame->GetHeight());
        m_clip->PopFrame();
    }
    if (!m_clip->IsDone()) return false;
    if (!m_loop) {
        if (m_soundManager) m_soundManager->StopSound(m_path.c_str());
        return true;
    }
    // Picture and sound go back to the beginning together, so each round of a loop starts in step.
    m_clip->Restart();
    if (m_soundManager) m_soundManager->RewindSound(m_path.c_str());
    return false;
}

void CMovie::UploadFrame(const uint8_t* pixels, int width, int height) {
    // The clip's bytes (255, red, green, blue) reversed are the texture's (blue, green, red,
    // alpha 255). Rows are copied within the frame's, the buffer's and the texture's sizes.
    const int columns = std::min(width, m_frameWidth);
    const int rows = std::min(height, m_frameHeight);
    if (columns <= 0 || rows <= 0) return;
    const size_t stride = size_t(m_frameWidth) * 4;
    for (int y = 0; y < rows; ++y) {
        // The input advances by the frame's full width, so a wider frame is cut at the right
        // without shifting its rows. With a frame 1100 wide and a buffer 1024 wide, row 1 starts
        // at byte 4400 of the input and 4096 of the output.
        const uint8_t* in = pixels + size_t(y) * size_t(width) * 4;
        uint8_t* out = m_frameBuffer.data() + size_t(y) * stride;
        for (int x = 0; x < columns; ++x, in += 4, out += 4) {
            // For example, the bytes 255, 10, 20, 30 become 30, 20, 10, 255.
            out[0] = in[3];
            out[1] = in[2];
            out[2] = in[1];
            out[3] = in[0];
        }
    }
    if (!m_texture) return;
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    if (m_texture->GetLevelDesc(0, &desc) != D3D_OK ||
        m_texture->LockRect(0, &locked, nullptr, 0) != D3D_OK)
        return;
    // D3DXCreateTexture may choose another size than the one asked for, so the copy is limited to
    // the real one.
    const size_t rowBytes = std::min(stride, size_t(desc.Width) * 4);
    const size_t copiedRows = std::min(size_t(m_frameHeight), size_t(desc.Height));
    auto* bits = static_cast<uint8_t*>(locked.pBits);
    // The texture's pitch can be larger than a row's bytes, so the rows are copied one at a time.
    for (size_t y = 0; y < copiedRows; ++y)
        std::memcpy(bits + y * size_t(locked.Pitch), m_frameBuffer.data() + y * stride, rowBytes);
    m_texture->UnlockRect(0);
}

void CMovie::Draw() {
    if (!m_videoManager || !m_clip) return;
    if (m_sprite && m_texture && m_sprite->Begin(D3DXSPRITE_DONOTSAVESTATE) == D3D_OK) {
        const D3DXVECTOR3 position{0.0f, float(kMoviePictureTop), 0.0f};
        m_sprite->Draw(m_texture.get(), nullptr, nullptr, &position, 0xFFFFFFFFu);
        m_sprite->End();
    }
    const float left = float(m_skipRect.left), top = float(m_skipRect.top);
    m_skipButton->DrawAt(left, top, 0.0f, -1, 0.0f);
    if (PtInRect(m_skipRect, TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY)))
        m_skipHover->DrawAt(left, top, 0.0f, -1, 0.0f);
    if (m_subtitles) m_subtitles->Draw();
}

void CMovie::OnDeviceLost() {
    // A D3DX sprite has to release its device resources before the device is reset. The texture
    // needs no such step, as Direct3D restores the managed pool itself.
    if (m_sprite) m_sprite->OnLostDevice();
    m_skipButton->OnDeviceLost();
    m_skipHover->OnDeviceLost();
    if (m_subtitles) m_subtitles->OnDeviceLost();
}

void CMovie::OnDeviceReset() {
    if (m_sprite) m_sprite->OnResetDevice();
    m_skipButton->OnDeviceReset();
    m_skipHover->OnDeviceReset();
    if (m_subtitles) m_subtitles->OnDeviceReset();
}

void CMovie::Close() {
    // A clip of a manager that shut down went with it.
    if (m_videoManager && m_clip && m_videoManager == g_pVideoManager) {
        m_clip->Restart();
        m_videoManager->DestroyVideoClip(m_clip);
    }
    // As with the clip, a sound manager that is no longer the current one is not called.
    if (m_soundManager && m_soundManager == g_pSoundManager) m_soundManager->StopSound(m_path.c_str());
    // With these null, a second Close leaves the managers alone and cannot stop a sound that
    // another movie has since started under the same path.
    m_videoManager = nullptr;
    m_clip = nullptr;
    m_soundManager = nullptr;
    m_paused = 0;
    m_texture.reset();
    m_sprite.reset();
    m_frameBuffer.clear();
    // Clearing keeps the capacity, so this asks for the memory of a whole frame to be given back.
    m_frameBuffer.shrink_to_fit();
    m_subtitles.reset();
}
