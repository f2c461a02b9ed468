#pragma once
// The lighthouse's pictures: hex blocks with their upright arrows, pieces of the sea chart,
// the floating vases and what goes in them, the knot reels' pictures, the reel machine's face
// and the lock-pick's gauge.

#include <string>

#include "tools/content/pictures.h"
#include "tools/demo/demo_source.h"

namespace demo {

bool IsLighthouseKind(const std::string& kind);
// Paints one of the kinds above; false with a reason for bad words.
bool PaintLighthouse(const PaintSpec& spec, content::Picture* picture, std::string* error);

}  // namespace demo
