#pragma once
// An interface whose fonts measure by fixed metrics (7 pixels a character, 16 a line), so the
// fuzzers of laid-out tables measure without font files. Made once and kept for the run.

#include <cstring>
#include <memory>

#include "engine/game/interface.h"
#include "engine/game/interface_fonts.h"

namespace fuzz {

class FixedFonts : public CInterfaceFonts {
protected:
    TextSize MeasureLine(int16_t, const char* text) override {
        const int32_t n = int32_t(std::strlen(text));
        return {n * 7, n ? 16 : 0};
    }
    void DrawLine(int16_t, float, float, uint32_t, const char*) override {}
};

// Made on the first call, while the caller's file cache is open.
inline void MakeFixedFontInterface() {
    static CInterface* made = [] {
        auto* made = new CInterface();
        made->SetFonts(std::make_unique<FixedFonts>());
        return made;
    }();
    (void)made;
}

}  // namespace fuzz
