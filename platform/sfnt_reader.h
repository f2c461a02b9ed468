#pragma once
// For the platform layer only: the facts of a TrueType or OpenType file (or collection) that
// font matching and line metrics need, as FreeType reads them from its tables.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SfntFace {
    int index = 0;        // face number inside a collection
    std::string family;   // name id 1 (Windows names first), UTF-8
    int weight = 400;
    bool italic = false;
    int unitsPerEm = 0;
    // The cell above and below the baseline in font units: the Windows metrics when present,
    // else the horizontal header's.
    int cellAscent = 0;
    int cellDescent = 0;
};

// Every face that has a family name and usable metrics; empty for anything else.
std::vector<SfntFace> ReadSfntFaces(std::string_view bytes);

}  // namespace platform
