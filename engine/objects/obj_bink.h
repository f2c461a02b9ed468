#pragma once
// The video sprite: a sprite whose picture is the current frame of an Ogg Theora clip, with an
// optional mask clip of the same size ("<name>.msk") whose red channel is the transparency. It
// starts paused, plays while it is shown, and at the end of its clip either starts it again or
// stops there and tells the script engine ("waitfor", "bink"). Scripts pause and resume it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/obj_sprite.h"
#include "engine/objects/tile_set.h"

namespace platform {
class VideoClip;
class VideoManager;
}  // namespace platform

class CObjBink : public CObjSprite {
public:
    CObjBink();
    ~CObjBink() override;

    // Nothing while hidden (not even the fade); otherwise fade and zoom, the play time against
    // the clip's duration, the frames due and the texture's upload.
    void Update(float seconds) override;
    void Draw() override;
    // The unscaled rectangle at the position; pixels do not count.
    bool HitTestPixel(int16_t x, int16_t y, uint8_t pixelExact, uint8_t visibleOnly) override;
    // The record, the clip and the "SPRT" block, then the "BNKX" block. Always true.
    bool Load(MemFile* file) override;
    // Hiding pauses the clip, showing resumes it.
    void Hide() override;
    void Show() override;
    // Opens the clip (and the mask clip beside it, when there is one) and makes the texture,
    // paused; false with no clip, or no texture (the clips then stay open until Unload).
    bool LoadImage(const char* path) override;
    // Both clips restarted and destroyed, the texture and buffers released, then the sprite's
    // own unload.
    void Unload() override;

    void Pause();
    void Resume();
    void Rewind();
    // Swaps red and blue of the width x height frame in the frame buffer into the texture's
    // order and takes the alpha from the mask buffer, within the buffers' own size.
    bool ColorCorrection(int width, int height);

    // A clip is open, does not loop and plays: its end will report ("waitfor", "bink").
    bool EndPending() const;

    platform::VideoManager* m_videoManager = nullptr;  // not owned
    platform::VideoClip* m_colourClip = nullptr;       // made and destroyed through the manager
    platform::VideoClip* m_maskClip = nullptr;
    TileSet m_texture;                                 // the one texture, width x height
    std::vector<uint8_t> m_frameBuffer;                // width x height x 4: the converted frame
    std::vector<uint8_t> m_maskBuffer;                 // the same size; only with a mask clip
    float m_playTime = 0.0f;                           // seconds since the clip last started
    uint8_t m_loop = 1;
    uint8_t m_paused = 0;

private:
    // The manager this object was made with is still the game's (clips die with their manager).
    bool ManagerAlive() const;
    void ReadVideoBlock(MemFile* file);
    // A frame's pixels into a buffer of the clip's size, within both sizes.
    void CopyFrame(const uint8_t* pixels, int width, int height, std::vector<uint8_t>* buffer) const;
    void Upload();
    bool m_frameChanged = false;
};

// The object as a video sprite, or null when it is none.
CObjBink* AsVideoSprite(CGameObject* object);
// Some video sprite of an open scene will report the end of its clip; a 'waitfor bink' without
// one has nothing to wait for.
bool VideoSpriteEndPending();
