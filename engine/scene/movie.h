#pragma once
// The movie player: one full-screen Ogg Theora movie "movies\<name>.ogg", read as a loose file,
// its picture drawn at (0, 84) between two black bands, its Vorbis track streamed from the same
// file on the movie channel, a skip button in the top band and subtitles from "text\<name>.txt"
// in the bottom one. A scene owns at most one; the script engine's click hook reads its skip
// rectangle.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

class CDialogue;
class CObjSprite;
class CSoundManager;
namespace platform {
class ID3DXSprite;
class IDirect3DTexture9;
class VideoClip;
class VideoManager;
}  // namespace platform

inline constexpr int32_t kMoviePictureTop = 84;
inline constexpr int32_t kMoviePictureWidth = 1024;
inline constexpr int32_t kMoviePictureHeight = 600;

class CMovie {
public:
    CMovie();
    ~CMovie();
    CMovie(const CMovie&) = delete;
    CMovie& operator=(const CMovie&) = delete;

    // False, with nothing made, when the movie's file cannot be opened: the movie then counts as
    // finished at once.
    bool Play(const char* name, bool loop);
    // True when the movie has finished (every frame from then on).
    bool Update(float seconds);
    void Draw();
    void OnDeviceLost();
    void OnDeviceReset();
    void Close();

    const platform::RECT& SkipRect() const { return m_skipRect; }

private:
    // The clip's frame into the texture, within both sizes and at the texture's pitch.
    void UploadFrame(const uint8_t* pixels, int width, int height);

    FixedText<256> m_path;
    uint8_t m_paused = 0;
    uint8_t m_loop = 0;
    std::vector<uint8_t> m_frameBuffer;  // the copied frame, at most 1024 x 600 pixels
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    platform::VideoManager* m_videoManager = nullptr;
    platform::VideoClip* m_clip = nullptr;
    CSoundManager* m_soundManager = nullptr;
    platform::ComPtr<platform::IDirect3DTexture9> m_texture;
    platform::ComPtr<platform::ID3DXSprite> m_sprite;
    std::unique_ptr<CObjSprite> m_skipButton;
    std::unique_ptr<CObjSprite> m_skipHover;
    platform::RECT m_skipRect{0, 0, 0, 0};
    std::unique_ptr<CDialogue> m_subtitles;
};
