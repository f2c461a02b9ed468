#pragma once
// A text list: owners submit their texts every frame and the list draws them at the owner's
// drawing step, grouped by font so that each font's batch is begun and ended once per list and
// frame. A text that is not submitted again is dropped at the next draw.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

struct TextEntry {
    std::string text;
    platform::RECT rect;
    int16_t font = 0;
    uint32_t colour = 0;
    int16_t alpha = 255;
    uint32_t format = 0;
    uint8_t used = 0;  // submitted since the list was last drawn
};

class CTextManager {
public:
    CTextManager();
    virtual ~CTextManager();
    CTextManager(const CTextManager&) = delete;
    CTextManager& operator=(const CTextManager&) = delete;

    // The first entry with the same text (ignoring case) and the same rectangle takes the new
    // values and keeps its place; otherwise a new entry is appended.
    void AddText(int16_t font, const platform::RECT& rect, uint32_t colour, const char* text,
                 int16_t alpha, uint32_t format);
    // In the rectangle (x, y, x + 1024, y + 768), format 0.
    void AddTextAt(int16_t font, int32_t x, int32_t y, uint32_t colour, const char* text,
                   int16_t alpha);
    // Drops the entries not submitted since the last draw, draws fonts 0 to 12 in order through
    // g_pInterfaceFonts (entries of other font numbers are kept, never drawn), clears the marks.
    void Draw();
    void Clear();

    const std::vector<std::unique_ptr<TextEntry>>& Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<TextEntry>> m_entries;
};
