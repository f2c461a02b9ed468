#pragma once
// The hot spot: an invisible clickable region, its rectangle or polygon from the object record.
// While the cursor rests on it (and it has a click script that can run now) it shows another
// scene object and plays a sound; a click plays its click sound. Its label (the record's
// description) lets scripts and scene searches find it.

#include <cstdint>

#include "engine/objects/conditional_entry.h"
#include "engine/objects/obj_sprite.h"

// A mouse-over object of this name (any case) shows nothing: the scene puts its sparkle on the
// first visible hot spot that carries it.
inline constexpr const char* kParticlesMouseOver = "particles";

class CObjHotSpot : public CObjSprite {
public:
    CObjHotSpot();
    ~CObjHotSpot() override;

    // The sprite's update, then the mouse-over while input is allowed.
    void Update(float seconds) override;
    // The click sound; the click road calls this before it runs the hot spot's script.
    void OnClick() override;
    // The record and the "SPRT" block, then the "HOTS" block.
    bool Load(MemFile* file) override;
    // No picture: no textures and no sprite, so nothing is drawn and the pixel test is false.
    bool LoadImage(const char* path) override;

    // True when the mouse-over object names something to show or hide.
    bool HasMouseOverObject() const;

    OwnedText m_mouseOverObject;  // none: nothing
    OwnedText m_mouseOverSound;
    OwnedText m_clickSound;
    uint8_t m_mouseOver = 0;      // 1 while the cursor rests on the hot spot

private:
    void ReadHotSpotBlock(MemFile* file);
    void ShowMouseOverObject(bool show);
};
