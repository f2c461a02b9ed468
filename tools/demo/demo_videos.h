#pragma once
// The demo's video sprite clips, made as Ogg Theora from painted frames: the colour clip and, when
// asked for, a mask clip whose brightness is the frames' alpha.

#include <string>

#include "tools/demo/demo_source.h"

namespace demo {

// The clip and (for a masked job) its mask; false with a reason for bad paint words.
bool MakeVideo(const VideoJob& job, std::string* clip, std::string* mask, std::string* error);
// "<name>.ogg" gives "<name>.msk".
std::string MaskPathOf(const std::string& clipPath);

}  // namespace demo
