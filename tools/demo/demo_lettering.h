#pragma once
// Words painted into the demo's pictures (button captions, the logos' titles) with Debian's
// DejaVu Serif Bold, centred, so the menus read without any text drawn by the game.

#include <cstdint>
#include <string>

#include "tools/content/pictures.h"

namespace demo {

// Blends the text, centred in the picture, in this colour (0xAARRGGBB) at this point size.
// False with a reason when the font is not installed or the text cannot be rendered.
bool LetterPicture(content::Picture* picture, const std::string& text, int points, uint32_t argb,
                   std::string* error);

}  // namespace demo
