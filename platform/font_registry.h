#pragma once
// For the platform layer only: the process's registered font faces, the installed ones, and the
// matching of a face name, weight and slant to one of them.

#include <memory>
#include <string>
#include <string_view>

#include "platform/sfnt_reader.h"

namespace platform {

struct MatchedFace {
    std::shared_ptr<const std::string> bytes;  // the whole file; kept alive by every font using it
    SfntFace info;
};

// The face of the family (registered and installed alike, else the fallback family) with the
// closest slant, then the closest weight. Null bytes when there is no face at all.
MatchedFace MatchFontFace(std::string_view familyUtf8, int weight, bool italic);

}  // namespace platform
