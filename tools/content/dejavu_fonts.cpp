/*
 * Looks up a font by bare file name in the platform's installed font folder and reads it whole,
 * reporting a missing file through the return value.
 */
#include "tools/content/dejavu_fonts.h"

#include "platform/font.h"
#include "platform/system.h"

namespace content {

std::string DejaVuFontPath(std::string_view fileName) {
    // A slash would lead out of that one folder, so such names count as not installed.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos) return {};
    std::string path = std::string(platform::kInstalledFontFolder) + "/" + std::string(fileName);
    return platform::IsRegularFile(path) ? path : std::string();
}

std::optional<std::string> ReadDejaVuFont(std::string_view fileName) {
    std::string path = DejaVuFontPath(fileName);
    std::string bytes;
    if (path.empty() || !platform::ReadWholeFile(path, &bytes)) return std::nullopt;
    return bytes;
}

}  // namespace content
