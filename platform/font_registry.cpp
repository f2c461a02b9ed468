/*
 * Answers a request for family, weight and slant with one font face and the bytes of its file. Two
 * lists feed the match: faces registered from memory, which carry their bytes, and faces found in
 * the installed folder, which keep only a path until one is chosen. The folder is scanned at the
 * first match and the result kept for the life of the process. Each family name tried is searched
 * in both lists, and the smaller distance decides between the two candidates.
 */
#include "platform/font_registry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/font.h"
#include "platform/system.h"

namespace platform {

namespace {

struct RegisteredEntry {
    // Shared by all faces of one collection, so the file is held once.
    std::shared_ptr<const std::string> bytes;
    SfntFace info;
};

struct InstalledEntry {
    std::string path;
    SfntFace info;
};

std::vector<RegisteredEntry>& Registered() {
    static std::vector<RegisteredEntry> faces;
    return faces;
}

// Folds ASCII letters only; any other UTF-8 byte must match exactly.
bool SameFamily(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

bool HasTtfExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    return SameFamily(ext, ".ttf");
}

// Read once, at the first name that no registered face has; only the facts are kept.
const std::vector<InstalledEntry>& Installed() {
    static std::vector<InstalledEntry> faces;
    static bool scanned = false;
    if (scanned) return faces;
    // Set before the scan, so a missing folder gives an empty list and is not tried again.
    scanned = true;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(kInstalledFontFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && HasTtfExtension(it->path())) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes ties between equally close faces come out the
    // same each time.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string bytes;
        if (!ReadWholeFile(file.string(), &bytes)) continue;
        for (SfntFace& face : ReadSfntFaces(bytes)) faces.push_back({file.string(), std::move(face)});
    }
    return faces;
}

std::shared_ptr<const std::string> InstalledBytes(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const std::string>> loaded;
    auto found = loaded.find(path);
    if (found != loaded.end()) return found->second;
    auto bytes = std::make_shared<std::string>();
    // A failed read is not cached, so the next match tries the file again.
    if (!ReadWholeFile(path, bytes.get())) return nullptr;
    loaded[path] = bytes;
    return bytes;
}

// The slant penalty outweighs any weight gap within 100 to 900. Asked for 700 upright, a 400
// upright face scores 300 and a 700 italic one 10000, so the upright face wins.
int Distance(const SfntFace& face, int weight, bool italic) {
    return (face.italic != italic ? 10000 : 0) + std::abs(face.weight - weight);
}

// The strict comparison keeps the earlier entry on a tie. The result points into the vector, so it
// is valid only until that list changes.
template <typename Entry>
const Entry* Closest(const std::vector<Entry>& entries, std::string_view family, int weight,
                     bool italic) {
    const Entry* best = nullptr;
    for (const Entry& e : entries) {
        if (!SameFamily(e.info.family, family)) continue;
        if (!best || Distance(e.info, weight, italic) < Distance(best->info, weight, italic))
            best = &e;
    }
    return best;
}

}  // namespace

int AddFontMemResource(const void* data, size_t size) {
    if (!data || size == 0) return 0;
    auto bytes = std::make_shared<const std::string>(static_cast<const char*>(data), size);
    std::vector<SfntFace> faces = ReadSfntFaces(*bytes);
    for (SfntFace& face : faces) Registered().push_back({bytes, std::move(face)});
    return static_cast<int>(faces.size());
}

std::vector<RegisteredFace> RegisteredFontFaces() {
    std::vector<RegisteredFace> out;
    for (const RegisteredEntry& e : Registered())
        out.push_back({e.info.family, e.info.weight, e.info.italic});
    return out;
}

// Matches already handed out share ownership of their bytes and stay usable; the installed list is
// untouched.
void ClearFontRegistryForTests() { Registered().clear(); }

MatchedFace MatchFontFace(std::string_view familyUtf8, int weight, bool italic) {
    // Registered faces join the installed ones, as private fonts do on Windows: the closest face
    // of the family wins, a registered one on a tie.
    for (std::string_view family : {familyUtf8, std::string_view(kFallbackFontFamily)}) {
        const RegisteredEntry* registered = Closest(Registered(), family, weight, italic);
        const InstalledEntry* installed = Closest(Installed(), family, weight, italic);
        if (installed && (!registered || Distance(installed->info, weight, italic) <
                                             Distance(registered->info, weight, italic))) {
            // If the file can no longer be read, the registered candidate is used, or else the
            // next family.
            if (auto bytes = InstalledBytes(installed->path)) return {bytes, installed->info};
        }
        if (registered) return {registered->bytes, registered->info};
    }
    // Without the installed family, any registered face is better than no text at all.
    if (!Registered().empty()) return {Registered().front().bytes, Registered().front().info};
    return {};
}

}  // namespace platform
