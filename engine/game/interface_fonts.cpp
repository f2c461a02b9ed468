/*
 * Loads the game's fonts from a table and uses them to measure, wrap, align and draw text with
 * shadow or stroke effects. LoadFonts registers the packed font files, then creates one font per
 * table row, so a row's position is the font number callers pass. MeasureTextBox and DrawText
 * first measure the whole string and go through WrapLines only when it is too wide. Drawing ends
 * in DrawLine, which does nothing for a font that isn't loaded. BeginText and EndText bracket
 * drawing for one font or for the whole set.
 */
#include "engine/game/interface_fonts.h"

#include <algorithm>
#include <cstring>

#include "engine/game/leading_number.h"
#include "platform/font.h"
#include "shell/file_cache.h"
#include "shell/mem_file.h"
#include "shell/text_util.h"

CInterfaceFonts* g_pInterfaceFonts = nullptr;

namespace {

constexpr int kTableLineSize = 512;

// Layout arithmetic is 16-bit; sizes beyond it saturate instead of wrapping around.
int16_t Short(int64_t v) {
    // For example 40000 becomes 32767, where a plain cast would give -25536 and throw the layout
    // off to the other side.
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

uint32_t StyleOfWords(const char* styleWords, const char* effectWords) {
    uint32_t style = 0;
    // Words are found anywhere in the cell and in either case, so "Bold Italic" sets both bits.
    if (StrStrNoCase(styleWords, "bold")) style |= FONT_STYLE_BOLD;
    if (StrStrNoCase(styleWords, "italic")) style |= FONT_STYLE_ITALIC;
    if (StrStrNoCase(effectWords, "shadow")) style |= FONT_STYLE_SHADOW;
    if (StrStrNoCase(effectWords, "stroke")) style |= FONT_STYLE_STROKE;
    return style;
}

// Where a line of width w starts in a rectangle from left to right.
int16_t AlignedX(uint32_t format, const platform::RECT& rect, int16_t width, int16_t w) {
    if (format & TEXT_FORMAT_RIGHT) return Short(rect.right - w);
    if (format & TEXT_FORMAT_CENTER) return Short(rect.left + (width - w) / 2);
    return Short(rect.left);
}

int16_t AlignedY(uint32_t format, const platform::RECT& rect, int16_t height, int16_t h) {
    // Bottom wins over vertical centre. Text taller than the rectangle then starts above its top
    // edge.
    if (format & TEXT_FORMAT_BOTTOM) return Short(rect.bottom - h);
    if (format & TEXT_FORMAT_VCENTER) return Short(rect.top + (height - h) / 2);
    return Short(rect.top);
}

}  // namespace

bool ReadFontTable(std::vector<FontTableRow>* rows) {
    MemFilePtr file(OpenTextFile(kFontTableFile));
    if (!file) return false;
    char line[kTableLineSize];
    // The first line is read but never parsed as a row. A file without even that line still counts
    // as read and adds no rows.
    if (!ReadTextLine(line, kTableLineSize, file.get())) return true;
    // A row with fewer cells keeps the cells of the row before.
    FixedText<32> cells[4];
    while (ReadTextLine(line, kTableLineSize, file.get())) {
        // A line of four characters or fewer ends the table, even when more rows follow it.
        if (std::strlen(line) <= 4) break;
        std::vector<std::string> parts = SplitCells(line, "\t\n");
        // Because the cells outlive each pass, a row with only a face and a size after a bold row
        // is bold too. Cells past the fourth are ignored.
        for (size_t i = 0; i < 4 && i < parts.size(); ++i) cells[i] = parts[i];
        FontTableRow row;
        row.face = cells[0];
        row.points = cells[1];
        row.styleWords = cells[2];
        row.effectWords = cells[3];
        row.style = StyleOfWords(row.styleWords.c_str(), row.effectWords.c_str());
        rows->push_back(row);
    }
    return true;
}

int RegisterPackedFonts() {
    if (!g_pFileCache || !g_pFileCache->FindFirst("interface")) return 0;
    int registered = 0;
    char path[256];
    while (g_pFileCache->FindNext("interface\\fonts", path, ".ttf")) {
        int32_t size = 0;
        uint8_t* data = g_pFileCache->ReadFile(path, &size);
        // An unreadable file is skipped without ending the search. A file that was read is freed
        // below whether or not it could be registered, but only successes are counted.
        if (!data) continue;
        if (size > 0 && platform::AddFontMemResource(data, static_cast<size_t>(size)) > 0)
            ++registered;
        // The registry keeps its own copy.
        g_pFileCache->FreeFile(data);
    }
    return registered;
}

CInterfaceFonts::CInterfaceFonts() = default;

CInterfaceFonts::~CInterfaceFonts() { ReleaseFonts(); }

void CInterfaceFonts::LoadFonts() {
    // Emptying the slots first means a reload with a shorter table leaves the remaining slots
    // null, with style 0, instead of keeping old fonts.
    ReleaseFonts();
    // Registration comes before Create so that a table row can name a face that exists only in the
    // packed files.
    RegisterPackedFonts();
    std::vector<FontTableRow> rows;
    ReadFontTable(&rows);
    // Rows beyond FONT_COUNT are ignored.
    for (size_t i = 0; i < rows.size() && i < size_t(FONT_COUNT); ++i) {
        m_styles[i] = rows[i].style;
        m_fonts[i] = std::make_unique<GameFont>();
        m_fonts[i]->Create(rows[i].face.c_str(), LeadingInt(rows[i].points.c_str()), rows[i].style);
    }
}

void CInterfaceFonts::ReleaseFonts() {
    for (int i = 0; i < FONT_COUNT; ++i) {
        if (m_fonts[i]) m_fonts[i]->Release();
        m_fonts[i].reset();
        m_styles[i] = 0;
    }
}

GameFont* CInterfaceFonts::Font(int16_t font) const {
    // Null stands for both a number out of range and a slot that isn't loaded, so the line helpers
    // below need only one check.
    return InRange(font) ? m_fonts[font].get() : nullptr;
}

uint32_t CInterfaceFonts::Style(int16_t font) const { return InRange(font) ? m_styles[font] : 0; }

void CInterfaceFonts::SetStyle(int16_t font, uint32_t style) {
    // This changes the effects DrawTextLine adds from now on, but doesn't recreate the font, which
    // keeps the style it was created with.
    if (InRange(font)) m_styles[font] = style;
}

TextSize CInterfaceFonts::MeasureLine(int16_t font, const char* text) {
    GameFont* f = Font(font);
    return f ? f->Measure(text) : TextSize{};
}

void CInterfaceFonts::DrawLine(int16_t font, float x, float y, uint32_t colour, const char* text) {
    if (GameFont* f = Font(font)) f->DrawLine(x, y, colour, text);
}

void CInterfaceFonts::BeginFont(int16_t font) {
    if (GameFont* f = Font(font)) f->Begin();
}

void CInterfaceFonts::EndFont(int16_t font) {
    if (GameFont* f = Font(font)) f->End();
}

TextSize CInterfaceFonts::MeasureText(int16_t font, const char* text) {
    if (!InRange(font) || !text) return {};
    TextSize s = MeasureLine(font, text);
    return {Short(s.width), Short(s.height)};
}

std::vector<std::string> CInterfaceFonts::WrapLines(int16_t font, const char* text, int16_t width) {
    // Text beyond MAX_WRAPPED_TEXT characters is dropped from the wrapped lines.
    std::string copy(text, strnlen(text, MAX_WRAPPED_TEXT));
    const int16_t spaceWidth = Short(MeasureLine(font, " ").width);
    std::vector<std::string> lines;
    std::string current;
    for (const std::string& word : SplitCells(copy.c_str(), " ")) {
        // With a width of 100, a space of 5 and a current line of 60, a word of 35 still fits
        // because 100 isn't over 100, while one of 36 starts a new line. A word is never split, so
        // one wider than the rectangle sticks out.
        int16_t lw = Short(MeasureLine(font, current.c_str()).width);
        int16_t ww = Short(MeasureLine(font, word.c_str()).width);
        // The space is counted even on an empty line, so a first word too wide for the
        // rectangle closes an empty first line.
        if (lw + ww + spaceWidth > width) {
            lines.push_back(std::move(current));
            current = word;
        } else {
            if (!current.empty()) current += ' ';
            current += word;
        }
    }
    // The last line is added unconditionally, so the result holds at least one line, which may be
    // empty.
    lines.push_back(std::move(current));
    return lines;
}

TextBox CInterfaceFonts::MeasureTextBox(int16_t font, const platform::RECT& rect, const char* text,
                                        uint32_t format) {
    if (!InRange(font) || !text) return {};
    // The subtraction is done in 64 bits so that extreme edges can't overflow before Short limits
    // the result.
    const int16_t width = Short(int64_t(rect.right) - rect.left);
    TextSize whole = MeasureLine(font, text);
    const int16_t w = Short(whole.width);
    const int16_t h = Short(whole.height);
    if (w <= width) return {w, h, 1};

    std::vector<std::string> lines = WrapLines(font, text, width);
    int16_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, Short(MeasureLine(font, line.c_str()).width));
    const int16_t count = Short(int64_t(lines.size()));
    // Each line is counted at the height of the unwrapped text. Three lines of 20 give 60; tight
    // spacing takes a quarter line off each of the two gaps, giving 60 - 10 = 50.
    int16_t height = Short(int64_t(count) * h);
    if ((format & TEXT_FORMAT_TIGHT) && count > 1)
        height = Short(int64_t(double(count) * h - (count - 1) * 0.25 * h));
    return {widest, height, count};
}

int16_t CInterfaceFonts::DrawText(int16_t font, const platform::RECT& rect, uint32_t colour,
                                  const char* text, int16_t alpha, uint32_t format) {
    if (!InRange(font) || !text) return 0;
    const int16_t width = Short(int64_t(rect.right) - rect.left);
    const int16_t height = Short(int64_t(rect.bottom) - rect.top);
    TextSize whole = MeasureLine(font, text);
    const int16_t w = Short(whole.width);
    const int16_t h = Short(whole.height);
    if (w <= width) {
        DrawTextLine(font, AlignedX(format, rect, width, w), AlignedY(format, rect, height, h), colour,
                     text, alpha);
        return 1;
    }

    // The block is placed vertically as a whole. MeasureTextBox wraps with the same WrapLines, so
    // its height covers the same lines that are drawn here, and each line is then aligned sideways
    // by its own width.
    int16_t y = AlignedY(format, rect, height, MeasureTextBox(font, rect, text, format).height);
    std::vector<std::string> lines = WrapLines(font, text, width);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        // An empty last line isn't drawn but still counts in the returned number.
        if (last && lines[i].empty()) break;
        TextSize m = MeasureLine(font, lines[i].c_str());
        const int16_t lw = Short(m.width);
        const int16_t lh = Short(m.height);
        DrawTextLine(font, AlignedX(format, rect, width, lw), y, colour, lines[i].c_str(), alpha);
        if (last) break;
        // Tight lines cut the sum, not the step.
        y = (format & TEXT_FORMAT_TIGHT) ? Short(int64_t(y + 0.75 * lh)) : Short(int64_t(y) + lh);
    }
    return Short(int64_t(lines.size()));
}

void CInterfaceFonts::DrawTextLine(int16_t font, float x, float y, uint32_t colour, const char* text,
                                   int16_t alpha) {
    if (!InRange(font) || !text || !*text) return;
    // A negative alpha counts as 0 here.
    const uint32_t a = static_cast<uint32_t>(std::clamp<int16_t>(alpha, 0, 255));
    uint32_t effect = 0x80000000u;
    if (a != 255) {
        // The black effect stays at half strength until alpha drops below 128 and then follows it.
        // The text's own alpha is only ever lowered: for an opaque colour, alpha 200 gives text
        // 200 and effect 128, while alpha 64 gives 64 for both.
        if (a < 128) effect = a << 24;
        if (a < (colour >> 24)) colour = (colour & 0x00FFFFFFu) | a << 24;
    }
    std::string shown(text);
    // WrapLines breaks only at real spaces, so an underscore acts as a space that keeps its words
    // on one line.
    std::replace(shown.begin(), shown.end(), '_', ' ');
    const uint32_t style = m_styles[font];
    // Shadow wins when both bits are set. The effect copies are drawn one pixel off, before the
    // text itself, so that the text covers them.
    if (style & FONT_STYLE_SHADOW) {
        DrawLine(font, x + 1, y, effect, shown.c_str());
        DrawLine(font, x, y + 1, effect, shown.c_str());
        DrawLine(font, x + 1, y + 1, effect, shown.c_str());
    } else if (style & FONT_STYLE_STROKE) {
        DrawLine(font, x - 1, y - 1, effect, shown.c_str());
        DrawLine(font, x - 1, y + 1, effect, shown.c_str());
        DrawLine(font, x + 1, y - 1, effect, shown.c_str());
        DrawLine(font, x + 1, y + 1, effect, shown.c_str());
    }
    DrawLine(font, x, y, colour, shown.c_str());
}

void CInterfaceFonts::BeginText(int16_t font) {
    // The value -1 begins every loaded font, and EndText takes the same value to end them all.
    if (font == -1) {
        for (int16_t i = 0; i < FONT_COUNT; ++i) BeginFont(i);
    } else if (InRange(font)) {
        BeginFont(font);
    }
}

void CInterfaceFonts::EndText(int16_t font) {
    if (font == -1) {
        for (int16_t i = 0; i < FONT_COUNT; ++i) EndFont(i);
    } else if (InRange(font)) {
        EndFont(font);
    }
}

void CInterfaceFonts::OnDeviceLost() {
    for (auto& f : m_fonts)
        if (f) f->OnDeviceLost();
}

void CInterfaceFonts::OnDeviceReset() {
    for (auto& f : m_fonts)
        if (f) f->OnDeviceReset();
}
