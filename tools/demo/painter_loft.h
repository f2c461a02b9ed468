#pragma once
// The loft's pictures: roof shingles cut to their shapes and the roof plan that shows where
// each goes, a chess board inside its frame, chess queens, and pins with a coloured head whose
// point is the picture's bottom-left corner.

#include <string>

#include "tools/content/pictures.h"
#include "tools/demo/demo_source.h"

namespace demo {

bool IsLoftKind(const std::string& kind);
// False with a reason for bad words.
bool PaintLoft(const PaintSpec& spec, content::Picture* picture, std::string* error);

}  // namespace demo
