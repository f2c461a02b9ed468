#pragma once
// The cellar's own pictures: the stained-glass window and its pieces, hanging chains and the
// mixing pot with its fillings.

#include <string>

#include "tools/content/pictures.h"
#include "tools/demo/demo_source.h"

namespace demo {

bool IsCellarKind(const std::string& kind);
// False with a reason for bad words.
bool PaintCellar(const PaintSpec& spec, content::Picture* picture, std::string* error);

}  // namespace demo
