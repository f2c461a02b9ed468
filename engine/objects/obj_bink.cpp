/*
 * Plays a video clip, with an optional second clip as its alpha mask, as a sprite. Update keeps
 * its own play time, copies each new frame into m_frameBuffer, converts it there and uploads it to
 * the single texture that Draw displays. LoadImage leaves the clips paused; Show and Hide resume
 * and pause them. Clips belong to the video manager, so they are touched only while the manager
 * remembered at construction is still the global one. When a clip that does not loop ends, the
 * event loop is told, and VideoSpriteEndPending reports whether such an end is still to come.
 */
#include "engine/objects/obj_bink.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/objects/class_blocks.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/texture.h"
#include "platform/video_clip.h"
#include "shell/d3d.h"
#include "shell/text_util.h"
#include "shell/video_update.h"

using namespace platform;

namespace {

bool LooseFileExists(const std::string& path) {
    std::optional<std::string> resolved = ResolvePath(path);
    return resolved && IsRegularFile(*resolved);
}

// "movie.ogg" gives "movie.msk"; a name that does not end in ".ogg" has no mask.
std::optional<std::string> MaskPath(const std::string& path) {
    if (path.size() < 4 || CompareNoCase(path.c_str() + path.size() - 4, ".ogg") != 0)
        return std::nullopt;
    // Only the last three characters are replaced, so the dot stays and "MOVIE.OGG" gives
    // "MOVIE.msk".
    return path.substr(0, path.size() - 3) + "msk";
}

}  // namespace

CObjBink::CObjBink() {
    m_classId = CLASS_BINK;
    m_videoManager = g_pVideoManager;
}

CObjBink::~CObjBink() { CObjBink::Unload(); }

// Compares the pointer kept since construction with the current global one. Once the manager is
// gone or replaced, the clip pointers must not be followed.
bool CObjBink::ManagerAlive() const { return m_videoManager && m_videoManager == g_pVideoManager; }

bool CObjBink::LoadImage(const char* path) {
    DebugLog("CObjBink::LoadImage - 1");
    if (!ManagerAlive()) return false;
    const std::string name = path ? path : "";
    if (name.empty() || !LooseFileExists(name)) {
        if (!name.empty()) ReportFailure("open clip", name, "not found, or not a regular file");
        DebugLog("CObjBink::LoadImage - 2");
        return false;
    }
    m_colourClip = m_videoManager->CreateVideoClip(name.c_str(), VIDEO_OUTPUT_RGBX);
    if (!m_colourClip) {
        DebugLog("CObjBink::LoadImage - 2");
        return false;
    }
    const int width = m_colourClip->GetWidth(), height = m_colourClip->GetHeight();
    if (std::optional<std::string> mask = MaskPath(name); mask && LooseFileExists(*mask)) {
        m_maskClip = m_videoManager->CreateVideoClip(mask->c_str(), VIDEO_OUTPUT_RGBX);
        // A mask of another size would not cover the picture pixel for pixel: no mask.
        if (m_maskClip && (m_maskClip->GetWidth() != width || m_maskClip->GetHeight() != height)) {
            m_videoManager->DestroyVideoClip(m_maskClip);
            m_maskClip = nullptr;
        }
    }
    DebugLog("CObjBink::LoadImage - 3");
    m_imageWidth = int16_t(width);
    m_imageHeight = int16_t(height);

    IDirect3DTexture9* texture = nullptr;
    // One mip level in the managed pool: Direct3D keeps a system memory copy, so the texture can
    // be locked and outlives a lost device.
    if (D3DXCreateTexture(g_pd3dDevice, UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8,
                          D3DPOOL_MANAGED, &texture) != D3D_OK) {
        DebugLog("D3DXCreateTexture failed 'ObjSprite::LoadImage' '%s'", name.c_str());
        DebugLog("CObjBink::LoadImage - 4");
        return false;
    }
    // Made transparent black, as the frame buffer is.
    m_texture.textures[0].reset(texture);
    m_texture.count = m_texture.columns = m_texture.rows = 1;
    // Four bytes per pixel: 640 x 480 takes 1228800 bytes. The mask buffer gets the same size,
    // which ColorCorrection requires before it uses the mask.
    m_frameBuffer.assign(size_t(width) * size_t(height) * 4, 0);
    if (m_maskClip) m_maskBuffer.assign(m_frameBuffer.size(), 0);
    m_frameChanged = false;
    DebugLog("CObjBink::LoadImage - 5");
    Pause();
    return true;
}

void CObjBink::Unload() {
    for (VideoClip** clip : {&m_colourClip, &m_maskClip}) {
        // Clips of a manager that is gone went with it.
        if (*clip && ManagerAlive()) {
            (*clip)->Restart();
            m_videoManager->DestroyVideoClip(*clip);
        }
        *clip = nullptr;
    }
    m_texture.Release();
    m_texture.columns = m_texture.rows = 0;
    // Assigning an empty vector gives the memory back, whereas clear() would keep the capacity.
    m_frameBuffer = std::vector<uint8_t>();
    m_maskBuffer = std::vector<uint8_t>();
    m_frameChanged = false;
    CObjSprite::Unload();
}

// Colour and mask clips are paused, resumed and rewound together, so that their frames keep
// matching.
void CObjBink::Pause() {
    if (!m_colourClip || !ManagerAlive()) return;
    m_paused = 1;
    m_colourClip->Pause();
    if (m_maskClip) m_maskClip->Pause();
}

void CObjBink::Resume() {
    if (!m_colourClip || !ManagerAlive()) return;
    m_paused = 0;
    m_colourClip->Play();
    if (m_maskClip) m_maskClip->Play();
}

void CObjBink::Rewind() {
    if (!m_colourClip || !ManagerAlive()) return;
    m_colourClip->Restart();
    if (m_maskClip) m_maskClip->Restart();
    // The end of the clip is judged by this counter, so it has to go back to zero along with the
    // clips.
    m_playTime = 0.0f;
}

void CObjBink::Hide() {
    CGameObject::Hide();
    Pause();
}

void CObjBink::Show() {
    CGameObject::Show();
    Resume();
}

// True while Update can still be expected to send the "waitfor" event: a looping clip sends none,
// and a paused one does not advance.
bool CObjBink::EndPending() const {
    return m_colourClip && ManagerAlive() && !m_loop && !m_paused;
}

void CObjBink::Update(float seconds) {
    // A hidden video does not advance its play time, its fade or its zoom.
    if (!IsVisible()) return;
    CObjSprite::Update(seconds);
    if (!ManagerAlive() || m_paused || !m_colourClip) return;
    m_playTime += seconds;
    // Time beyond the duration is dropped: in a clip of 10 s, reaching 10.02 s restarts the count
    // at 0. No frame is taken in this update, so the texture keeps its picture.
    if (m_playTime >= m_colourClip->GetDuration()) {
        if (m_loop) {
            Pause();
            Rewind();
            Resume();
        } else {
            // The clip stays on its last frame.
            Pause();
            // The clip is already paused here, so EndPending is false for it if the receiver asks
            // during the call.
            if (g_pEventLoop) g_pEventLoop->EventDone("waitfor", "bink");
            m_playTime = 0.0f;
        }
        return;
    }
    VideoFrame* colour = m_colourClip->GetNextFrame();
    VideoFrame* mask = m_maskClip ? m_maskClip->GetNextFrame() : nullptr;
    // With a mask, a frame is taken only together with its mask.
    if (colour && (mask || !m_maskClip)) {
        CopyFrame(colour->GetBuffer(), colour->GetWidth(), colour->GetHeight(), &m_frameBuffer);
        if (mask) CopyFrame(mask->GetBuffer(), mask->GetWidth(), mask->GetHeight(), &m_maskBuffer);
        ColorCorrection(colour->GetWidth(), colour->GetHeight());
        // Frames are popped only after their pixels have been copied. A colour frame whose mask
        // has not arrived is not popped and is asked for again in the next update.
        m_colourClip->PopFrame();
        if (mask) m_maskClip->PopFrame();
        m_frameChanged = true;
    }
    // Called even without a new frame, so an upload that failed earlier is tried again.
    Upload();
}

void CObjBink::CopyFrame(const uint8_t* pixels, int width, int height,
                         std::vector<uint8_t>* buffer) const {
    // The frame is clipped to the image size, and source and target rows have their own lengths. A
    // frame 320 wide in an image 300 wide copies 1200 bytes of each 1280-byte row. A buffer that
    // is too small is left unchanged.
    const int rows = std::min(height, int(m_imageHeight));
    const size_t rowBytes = size_t(std::max(std::min(width, int(m_imageWidth)), 0)) * 4;
    const size_t stride = size_t(std::max<int16_t>(m_imageWidth, 0)) * 4;
    if (buffer->size() < stride * size_t(std::max(rows, 0))) return;
    for (int y = 0; y < rows; ++y)
        std::memcpy(buffer->data() + size_t(y) * stride, pixels + size_t(y) * size_t(width) * 4, rowBytes);
}

// Has to run exactly once per copied frame, since a second swap would undo the first. It is
// therefore limited to the area CopyFrame has just filled; pixels outside a smaller frame would
// otherwise flip at every call.
bool CObjBink::ColorCorrection(int width, int height) {
    const int columns = std::clamp(width, 0, int(m_imageWidth));
    const int rows = std::clamp(height, 0, int(m_imageHeight));
    const size_t stride = size_t(std::max<int16_t>(m_imageWidth, 0)) * 4;
    if (m_frameBuffer.size() < stride * size_t(rows)) return false;
    const bool masked = !m_maskBuffer.empty() && m_maskBuffer.size() == m_frameBuffer.size();
    for (int y = 0; y < rows; ++y) {
        uint8_t* pixel = m_frameBuffer.data() + size_t(y) * stride;
        const uint8_t* alpha = masked ? m_maskBuffer.data() + size_t(y) * stride : nullptr;
        for (int x = 0; x < columns; ++x, pixel += 4) {
            // The clip delivers red first, while D3DFMT_A8R8G8B8 lies in memory as blue, green,
            // red, alpha: bytes 10, 20, 30 become 30, 20, 10. The mask's first byte serves as
            // alpha; without a mask the fourth byte stays as delivered.
            std::swap(pixel[0], pixel[2]);
            if (alpha) pixel[3] = alpha[size_t(x) * 4];
        }
    }
    return true;
}

// Only a new frame changes the texture: the pixels are those of the last upload otherwise.
void CObjBink::Upload() {
    IDirect3DTexture9* texture = m_texture.count > 0 ? m_texture.textures[0].get() : nullptr;
    if (!m_frameChanged || !texture) return;
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    // On failure m_frameChanged stays set, so the frame is not lost.
    if (texture->GetLevelDesc(0, &desc) != D3D_OK || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK)
        return;
    const size_t stride = size_t(std::max<int16_t>(m_imageWidth, 0)) * 4;
    // D3DX may create a texture larger than requested, so the copy is limited by both the image
    // and the real surface.
    const size_t rowBytes = std::min(stride, size_t(desc.Width) * 4);
    const size_t rows = std::min(size_t(std::max<int16_t>(m_imageHeight, 0)), size_t(desc.Height));
    auto* bits = static_cast<uint8_t*>(locked.pBits);
    // Texture rows are Pitch bytes apart, which can be more than the pixels need, so the rows are
    // copied one by one. The size test keeps the last row inside the buffer.
    for (size_t y = 0; y < rows && (y + 1) * stride <= m_frameBuffer.size(); ++y)
        std::memcpy(bits + y * size_t(locked.Pitch), m_frameBuffer.data() + y * stride, rowBytes);
    texture->UnlockRect(0);
    m_frameChanged = false;
}

void CObjBink::Draw() {
    if (!IsVisible() || !ManagerAlive() || !m_colourClip || m_texture.count <= 0 ||
        !m_texture.textures[0])
        return;
    // Video sprites do not scroll.
    DrawTileSet(m_texture, m_position, SCROLL_NONE);
}

// The pixel-exact argument is ignored: the whole picture rectangle counts, even where the mask is
// transparent. Right and bottom are exclusive, so at x = 100 a width of 50 covers 100 to 149.
bool CObjBink::HitTestPixel(int16_t x, int16_t y, uint8_t, uint8_t visibleOnly) {
    if (visibleOnly && !IsVisible()) return false;
    const int32_t left = TruncateToInt32(m_position.x), top = TruncateToInt32(m_position.y);
    const int32_t right = TruncateToInt32(float(m_imageWidth) + m_position.x);
    const int32_t bottom = TruncateToInt32(float(m_imageHeight) + m_position.y);
    return x >= left && x < right && y >= top && y < bottom;
}

bool CObjBink::Load(MemFile* file) {
    CObjSprite::Load(file);
    ReadVideoBlock(file);
    return true;
}

void CObjBink::ReadVideoBlock(MemFile* file) {
    // Without the block the clips keep the restart setting they were created with.
    if (!ReadClassBlock<VideoBlockLayout>(file, m_loop)) return;
    // This object loops the clip itself.
    if (m_colourClip && ManagerAlive()) m_colourClip->SetAutoRestart(false);
    if (m_maskClip && ManagerAlive()) m_maskClip->SetAutoRestart(false);
}

CObjBink* AsVideoSprite(CGameObject* object) {
    // The class tag is a public field that can be changed, so the cast still checks the real type;
    // null gives null.
    return object && object->m_classId == CLASS_BINK ? dynamic_cast<CObjBink*>(object) : nullptr;
}

bool VideoSpriteEndPending() {
    if (!g_pSceneManager) return false;
    for (size_t s = 0; s < g_pSceneManager->GetSceneCount(); ++s) {
        CScene* scene = g_pSceneManager->GetScene(s);
        if (!scene) continue;
        // The index runs through the scene's video objects until none is found.
        for (int16_t i = 0; CGameObject* object = scene->FindObjectByType(CLASS_BINK, i); ++i) {
            if (const CObjBink* video = AsVideoSprite(object); video && video->EndPending())
                return true;
            // Leaves before the increment, which would wrap 32767 to a negative index.
            if (i == INT16_MAX) break;
        }
    }
    return false;
}
