#pragma once
// The chapel's pictures (chapter 3): the tarot cards and their table, the gears and their
// board, the crypt's stone bars and levers, and a surround with a window cut in it.

#include <string>

#include "tools/content/pictures.h"
#include "tools/demo/demo_source.h"

namespace demo {

bool IsChapelKind(const std::string& kind);
// False with a reason for bad words.
bool PaintChapel(const PaintSpec& spec, content::Picture* picture, std::string* error);

}  // namespace demo
