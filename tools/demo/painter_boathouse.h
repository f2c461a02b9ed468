#pragma once
// The boathouse's own paint kinds: "ball" (a pool ball: its colour, "solid" or "stripe", its
// number) and "oval" (a ring's fill, its edge colour and the edge's width).

#include <string>

#include "tools/content/pictures.h"
#include "tools/demo/demo_source.h"

namespace demo {

bool IsBoathouseKind(const std::string& kind);
// False with a reason for bad words.
bool PaintBoathouse(const PaintSpec& spec, content::Picture* picture, std::string* error);

}  // namespace demo
