/*
 * Keeps submitted texts between frames and draws them batched by font. Submitting marks an entry
 * as used; drawing first removes unmarked entries, then draws the rest and clears the marks. A
 * text therefore has to be submitted before every draw to stay visible.
 */
#include "engine/game/text_manager.h"

#include <algorithm>
#include <climits>

#include "engine/game/interface_fonts.h"
#include "shell/text_util.h"

namespace {

bool SameRect(const platform::RECT& a, const platform::RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

CTextManager::CTextManager() = default;

CTextManager::~CTextManager() { Clear(); }

void CTextManager::AddText(int16_t font, const platform::RECT& rect, uint32_t colour,
                           const char* text, int16_t alpha, uint32_t format) {
    const char* t = text ? text : "";
    // Matching in place keeps the drawing order within a font steady from frame to frame.
    for (auto& entry : m_entries) {
        if (!SameRect(entry->rect, rect) || CompareNoCase(entry->text.c_str(), t) != 0) continue;
        entry->font = font;
        entry->colour = colour;
        entry->format = format;
        entry->alpha = alpha;
        entry->used = 1;
        // The latest spelling shows: a text that changes only in letter case is still new text.
        if (entry->text != t) entry->text = t;
        return;
    }
    auto entry = std::make_unique<TextEntry>();
    entry->text = t;
    entry->rect = rect;
    entry->font = font;
    entry->colour = colour;
    entry->alpha = alpha;
    entry->format = format;
    entry->used = 1;
    m_entries.push_back(std::move(entry));
}

void CTextManager::AddTextAt(int16_t font, int32_t x, int32_t y, uint32_t colour, const char* text,
                             int16_t alpha) {
    // Adds in 64 bits and caps the result: an x within 1024 of INT32_MAX would otherwise overflow
    // the right edge.
    auto far = [](int32_t v, int32_t d) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t(v) + d, INT32_MAX));
    };
    AddText(font, platform::RECT{x, y, far(x, 1024), far(y, 768)}, colour, text, alpha, 0);
}

void CTextManager::Draw() {
    std::erase_if(m_entries, [](const std::unique_ptr<TextEntry>& e) { return !e->used; });
    if (CInterfaceFonts* fonts = g_pInterfaceFonts) {
        for (int16_t font = 0; font < FONT_COUNT; ++font) {
            // The batch opens at the font's first entry, so a font without texts costs no begin or
            // end.
            bool begun = false;
            for (const auto& e : m_entries) {
                if (e->font != font) continue;
                if (!begun) fonts->BeginText(font);
                begun = true;
                fonts->DrawText(font, e->rect, e->colour, e->text.c_str(), e->alpha, e->format);
            }
            if (begun) fonts->EndText(font);
        }
    }
    // Runs even without fonts, so texts no longer submitted still expire at the next draw.
    for (auto& e : m_entries) e->used = 0;
}

void CTextManager::Clear() { m_entries.clear(); }
