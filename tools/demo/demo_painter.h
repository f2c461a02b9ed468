#pragma once
// Paints the demo's pictures in a painted style: gradients, soft shapes and grain, all from a
// few words, so the same words give the same picture on every build.

#include <cstdint>
#include <string>

#include "tools/content/pictures.h"
#include "tools/demo/demo_source.h"

namespace demo {

// "#rrggbb" (opaque) or "#aarrggbb".
bool ParseColour(const std::string& word, uint32_t* argb);

// Frame selects the variant of animated kinds (0 for still pictures). False with a reason for an
// unknown kind or bad words.
bool Paint(const PaintSpec& spec, int frame, content::Picture* picture, std::string* error);

}  // namespace demo
