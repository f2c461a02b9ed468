#pragma once
// TrueType text for the engine: faces registered from memory by family name, fonts made by face,
// height, weight and italic, and the two primitives all text is built on: measure one line and
// draw one line. Wrapping, alignment and effects are the engine's. Texts are Windows-1252.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IDirect3DDevice9;

// Registers every face of a TrueType file (or collection) for the rest of the process; the
// registry keeps its own copy of the bytes. Returns the number of faces registered: 0 for bytes
// that are not a readable font.
int AddFontMemResource(const void* data, size_t size);

struct RegisteredFace {
    std::string family;  // the face's family name (name id 1), UTF-8
    int weight = 400;    // 100 to 900
    bool italic = false;
};
std::vector<RegisteredFace> RegisteredFontFaces();
// Forgets every registered face; fonts already made keep their bytes.
void ClearFontRegistryForTests();

// Faces taken as installed (Debian's fonts-dejavu-core), looked in when no registered face has
// the asked family; a family found nowhere falls back to kFallbackFontFamily.
inline constexpr const char* kInstalledFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kFallbackFontFamily = "DejaVu Sans";

struct TextExtent {
    int width = 0;
    int height = 0;
};

class Font {
public:
    // height < 0: the character (em) height in pixels; height > 0: the cell height; 0: a default
    // size. A weight of 600 or more asks for bold; bold and italic are synthesised when the
    // matched face lacks them. Null when no face can be opened. Without a device the font
    // measures but draws nothing. The font holds a reference on the device.
    static std::unique_ptr<Font> Create(IDirect3DDevice9* device, int height, int weight, bool italic,
                                        const char* face);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One line: the width is the sum of the glyphs' advances (no kerning, no ligatures), the
    // height the cell height (ascent plus descent); an empty text measures 0 by 0. Control
    // characters take no room and draw nothing.
    TextExtent Measure(std::string_view text);
    // Draws one line with the top-left of its cell at (x, y) in the colour 0xAARRGGBB (glyph
    // coverage times the colour's alpha, blended over what is there), clipped by the viewport.
    void DrawLine(int x, int y, uint32_t colour, std::string_view text);

    // The batch of one text list: drawing is immediate, so these only age the line cache.
    void Begin();
    void End();
    // Around a device reset: the lost hook drops every texture, drawing waits for the reset hook.
    void OnLostDevice();
    void OnResetDevice();

    // What was matched and made.
    const std::string& Family() const;  // UTF-8
    int FaceWeight() const;
    bool FaceItalic() const;
    bool SyntheticBold() const;
    bool SyntheticItalic() const;
    int PixelHeight() const;  // em height in pixels
    int CellHeight() const;
    int Ascent() const;       // baseline below the cell's top
    // Rendered lines held as textures now.
    size_t CachedLines() const;

    struct Impl;

private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
