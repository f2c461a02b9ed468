#pragma once
// The picture object: a game object whose image is a picture file cut into square textures
// (a TileSet), drawn through a D3DX sprite, optionally scrolling endlessly in one of four
// directions, and hit-tested by its rectangle or by the alpha of its pixels. Scene sprites read
// a "SPRT" block after their record; engine parts and controllers also make plain sprites:
// construct, SetImage, set the base fields, Draw or DrawAt, forward the device hooks, delete.

#include <cstdint>
#include <memory>

#include "engine/objects/game_object.h"
#include "engine/objects/tile_set.h"
#include "platform/com_ptr.h"
#include "platform/device.h"
#include "platform/sprite.h"

enum ScrollMode : int16_t {
    SCROLL_NONE = 0,
    SCROLL_LEFT = 1,
    SCROLL_RIGHT = 2,
    SCROLL_UP = 3,
    SCROLL_DOWN = 4,
};

class CObjSprite : public CGameObject {
public:
    CObjSprite();
    ~CObjSprite() override;

    // Releases the old picture and sprite, then loads the new picture; the sprite is made only
    // when the picture loaded.
    bool SetImage(const char* path) override;
    void Draw() override;
    // Fade and zoom, then the scrolling step.
    void Update(float seconds) override;
    // The picture's rectangle at the unscaled place; with pixelExact, the alpha of the pixel
    // for one-tile pictures that have alpha and do not scroll.
    bool HitTestPixel(int16_t x, int16_t y, uint8_t pixelExact, uint8_t visibleOnly) override;
    void EndDrag(int16_t x, int16_t y) override;
    // The record and picture, then the optional "SPRT" block.
    bool Load(MemFile* file) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    void Move(int16_t dx, int16_t dy) override;

    // A new tile set filled by LoadTiles; true when it holds at least one texture.
    virtual bool LoadImage(const char* path);
    // Releases the sprite and deletes the sprite's own tile set; the displayed set is none.
    virtual void Unload();

    // Loads a picture into the set (archives first, then the disk; ".bmp" from the disk only)
    // and takes its size and source format. A picture that would need more tiles than the set
    // has room for, or whose tiles cannot all be made, leaves the set as it was and gives false.
    // Sets of the same file share its textures (decoded once); each texture is its piece's size.
    bool LoadTiles(TileSet* set, const char* path);
    // The device states for additive drawing, for the next sprite batch.
    void SetAdditiveStates();

    // The colour a sprite draws with: the object's alpha and tint, each clamped to 0..255.
    platform::D3DCOLOR DrawColour() const;

    // The displayed set: the sprite's own, or one a subclass owns (an animation's frame).
    TileSet* m_tileSet = nullptr;
    std::unique_ptr<TileSet> m_ownTileSet;   // made by LoadImage
    platform::ComPtr<platform::ID3DXSprite> m_sprite;
    int16_t m_scrollMode = SCROLL_NONE;
    float m_scrollSpeed = 1000.0f;           // 0.05 x speed pixels per second
    float m_scrollRemainder = 0.0f;
    platform::D3DXVECTOR3 m_scrollPosition;  // set by the "SPRT" block and EndDrag
    uint8_t m_additive = 0;                  // ONE / ONE blending (the hint glow)
    int16_t m_tileSize = 32;
    platform::D3DFORMAT m_sourceFormat = platform::D3DFMT_UNKNOWN;

protected:
    void ReadSpriteBlock(MemFile* file);
    void Scroll(float seconds);
    // The set's tiles with the object's scale, rotation, tint and alpha, the picture's top-left
    // at the place; a scrolling picture also draws its wrapped copy.
    void DrawTileSet(const TileSet& set, platform::D3DXVECTOR3 place, int16_t scrollMode);

private:
    void DrawTiles(const TileSet& set, const platform::D3DXMATRIX& transform,
                   platform::D3DCOLOR colour, bool copy, float copyX, float copyY);
};

// A plain sprite with the picture loaded; it stays empty, and draws nothing, when the picture
// is missing.
std::unique_ptr<CObjSprite> MakeSprite(const char* path);
