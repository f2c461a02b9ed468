#pragma once
// Debian's DejaVu TrueType files (package fonts-dejavu-core), read from the system for tests and
// the demo: no font file is kept in the repository.

#include <optional>
#include <string>
#include <string_view>

namespace content {

inline constexpr const char* DEJAVU_SANS = "DejaVuSans.ttf";
inline constexpr const char* DEJAVU_SANS_BOLD = "DejaVuSans-Bold.ttf";
inline constexpr const char* DEJAVU_SANS_OBLIQUE = "DejaVuSans-Oblique.ttf";
inline constexpr const char* DEJAVU_SERIF = "DejaVuSerif.ttf";
inline constexpr const char* DEJAVU_SERIF_BOLD = "DejaVuSerif-Bold.ttf";
inline constexpr const char* DEJAVU_SANS_MONO = "DejaVuSansMono.ttf";

// The path of one file of the installed family; empty when it is not installed.
std::string DejaVuFontPath(std::string_view fileName);
// The file's bytes; nothing when it is not installed or cannot be read.
std::optional<std::string> ReadDejaVuFont(std::string_view fileName);

}  // namespace content
