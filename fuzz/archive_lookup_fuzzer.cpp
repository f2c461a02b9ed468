// Lookups across several archives, checked against a model of the selection rules: each open
// archive in opening order whose name less its last letter begins the path, then the archive
// named by the path's first folder; the first entry with the same whole path (ignoring ASCII
// case, a leading backslash included) wins. The input is lines:
//   +[archive:]path=bytes   an entry (by default in the archive of the path's first folder)
//   ?path                   ReadFile and FileExists
//   *folder|a|b             FindFirst (folder), then FindNext (a, out, b) to the end
//   -archive                the archive's file is deleted (open archives keep their handle);
//                           a name no archive could have is ignored
//   !                       a new file cache
// All entries are written first; the other lines then run in order.

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"

namespace {

constexpr size_t kMostArchives = 4;
constexpr size_t kMostEntries = 64;
constexpr size_t kMostSteps = 64;
constexpr size_t kPathLimit = 255;
constexpr size_t kLongestArchiveName = 200;

char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string Folded(std::string text) {
    for (char& c : text) c = Fold(c);
    return text;
}

bool Contains(const std::string& text, const std::string& part) {
    return Folded(text).find(Folded(part)) != std::string::npos;
}

bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

std::string FirstFolder(const std::string& path) { return path.substr(0, path.find('\\')); }

struct Entry {
    std::string path;
    std::string bytes;
};

// What the cache should answer, from the entries as written.
class Model {
public:
    std::map<std::string, std::vector<Entry>> onDisk;  // by folded name

    void Reset() {
        open_.clear();
        find_ = nullptr;
    }

    const Entry* Lookup(const std::string& path) {
        if (path.empty()) return nullptr;
        for (const Open& archive : open_) {
            if (!Candidate(archive, path)) continue;
            if (const Entry* entry = Find(archive, path)) return entry;
        }
        const Open* opened = CacheFile(FirstFolder(path));
        return opened ? Find(*opened, path) : nullptr;
    }

    bool FindFirst(const std::string& folder) {
        find_ = nullptr;
        next_ = 0;
        if (folder.empty()) return false;
        for (const Open& archive : open_) {
            if (Candidate(archive, folder)) {
                find_ = &archive;
                return true;
            }
        }
        find_ = CacheFile(FirstFolder(folder));
        return find_ != nullptr;
    }

    const Entry* FindNext(const std::string& a, const std::string& b) {
        if (!find_) return nullptr;
        while (next_ < find_->entries.size()) {
            const Entry& entry = find_->entries[next_++];
            if (Contains(entry.path, b) && Contains(entry.path, a)) return &entry;
        }
        return nullptr;
    }

private:
    struct Open {
        std::string name;  // as it was asked for
        std::vector<Entry> entries;
    };

    static std::string Unslashed(const std::string& path) {
        return !path.empty() && path[0] == '\\' ? path.substr(1) : path;
    }

    static bool Candidate(const Open& archive, const std::string& path) {
        const size_t prefix = archive.name.empty() ? 0 : archive.name.size() - 1;
        const std::string rest = Unslashed(path);
        return rest.size() >= prefix && Folded(rest.substr(0, prefix)) ==
                                            Folded(archive.name.substr(0, prefix));
    }

    static const Entry* Find(const Open& archive, const std::string& wanted) {
        for (const Entry& entry : archive.entries)
            if (Folded(entry.path) == Folded(wanted)) return &entry;
        return nullptr;
    }

    const Open* CacheFile(const std::string& name) {
        if (!SafeName(name)) return nullptr;
        for (const Open& archive : open_)
            if (Folded(archive.name) == Folded(name)) return nullptr;
        auto found = onDisk.find(Folded(name));
        if (found == onDisk.end()) return nullptr;
        // A list of stable addresses: the enumeration keeps pointing at its archive.
        open_.push_back({name, found->second});
        return &open_.back();
    }

    std::deque<Open> open_;
    const Open* find_ = nullptr;
    size_t next_ = 0;
};

std::string Padded(const std::string& bytes) {
    return bytes + std::string((32 - bytes.size() % 32) % 32, '\0');
}

void CheckLookup(CFileCache& cache, Model& model, const std::string& path) {
    const Entry* expected = model.Lookup(path);
    int32_t size = -1;
    uint8_t* buffer = cache.ReadFile(path.c_str(), &size);
    FUZZ_CHECK((buffer != nullptr) == (expected != nullptr));
    if (buffer) {
        const std::string padded = Padded(expected->bytes);
        FUZZ_CHECK(size == int32_t(padded.size()));
        FUZZ_CHECK(std::memcmp(buffer, padded.data(), padded.size()) == 0);
        FUZZ_CHECK(buffer[size] == 0);
        cache.FreeFile(buffer);
    } else {
        FUZZ_CHECK(size == 0);
    }
    FUZZ_CHECK(cache.FileExists(path.c_str()) == (model.Lookup(path) != nullptr));
}

void CheckEnumeration(CFileCache& cache, Model& model, const std::string& line) {
    const size_t bar = line.find('|');
    const size_t bar2 = bar == std::string::npos ? bar : line.find('|', bar + 1);
    const std::string folder = line.substr(0, bar);
    const std::string a = bar == std::string::npos ? "" : line.substr(bar + 1, bar2 - bar - 1);
    const std::string b = bar2 == std::string::npos ? "" : line.substr(bar2 + 1);
    FUZZ_CHECK(cache.FindFirst(folder.c_str()) == model.FindFirst(folder));
    for (size_t step = 0; step <= kMostEntries; ++step) {
        char out[256];
        const Entry* expected = model.FindNext(a, b);
        const bool found = cache.FindNext(a.c_str(), out, b.c_str());
        FUZZ_CHECK(found == (expected != nullptr));
        if (!found) break;
        FUZZ_CHECK(out == expected->path);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = fuzz::AsText(data, size);
    // The cache takes C strings: a zero byte would end a path early.
    for (char& c : input)
        if (c == '\0') c = '0';
    std::vector<std::string> lines;
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        lines.push_back(input.substr(start, end - start).substr(0, kPathLimit + 1));
        start = end + 1;
    }

    Model model;
    std::map<std::string, std::vector<content::ArchiveFile>> archives;
    size_t entries = 0;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] != '+' || entries >= kMostEntries) continue;
        const size_t equals = line.find('=');
        std::string path = line.substr(1, equals == std::string::npos ? equals : equals - 1);
        const std::string bytes = equals == std::string::npos ? "" : line.substr(equals + 1);
        std::string archive = FirstFolder(path);
        if (size_t colon = path.find(':'); colon != std::string::npos) {
            archive = path.substr(0, colon);
            path = path.substr(colon + 1);
        }
        archive = Folded(archive);
        path = path.substr(0, kPathLimit);
        // "<name>.dat" must fit a file name, or the archive could not be written.
        if (path.empty() || !SafeName(archive) || archive.size() > kLongestArchiveName) continue;
        if (!archives.count(archive) && archives.size() >= kMostArchives) continue;
        archives[archive].push_back({path, bytes});
        model.onDisk[archive].push_back({path, bytes});
        ++entries;
    }
    // Archives left behind would answer the next input's lookups.
    auto removeArchives = [&archives] {
        for (const auto& [name, files] : archives) fuzz::RemoveFile("data/" + name + ".dat");
    };
    for (const auto& [name, files] : archives) {
        if (!fuzz::WriteArchive(name, files)) {
            removeArchives();
            return 0;
        }
    }

    auto cache = std::make_unique<CFileCache>();
    size_t steps = 0;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '+') continue;
        if (++steps > kMostSteps) break;
        const std::string rest = line.substr(1).substr(0, kPathLimit);
        switch (line[0]) {
            case '?': CheckLookup(*cache, model, rest); break;
            case '*': CheckEnumeration(*cache, model, rest); break;
            case '-':
                // Only a name an archive could have: "/sounds" would delete "sounds" unseen.
                if (!SafeName(rest)) break;
                fuzz::RemoveFile("data/" + Folded(rest) + ".dat");
                model.onDisk.erase(Folded(rest));
                break;
            case '!':
                cache.reset();
                cache = std::make_unique<CFileCache>();
                model.Reset();
                break;
            default: break;
        }
    }
    cache.reset();
    removeArchives();
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    seeds.Add("two_archives",
              "+text\\interface.txt=key\ttext\n+TEXT\\Gen.txt=\n+scenes\\a\\a_b.mor=scene\n"
              "?text\\INTERFACE.TXT\n?\\text\\gen.txt\n?scenes\\a\\a_b.mor\n?text\\missing\n"
              "*text||\n*scene|.mor|\n");
    // "scenes" open first answers every path starting "scene", also those of "scenery".
    seeds.Add("prefix_shadowing",
              "+scenes\\x.png=1\n+scenery\\x.png=2\n+scenery:scenes\\y.png=3\n"
              "?scenes\\x.png\n?scenery\\x.png\n?scenes\\y.png\n!\n?scenery\\x.png\n"
              "?scenes\\y.png\n");
    seeds.Add("deleted_after_open",
              "+sounds\\a.ogg=aaaa\n+sounds\\b.ogg=bbbb\n+text\\t.txt=t\n?sounds\\a.ogg\n-sounds\n"
              "-text\n?sounds\\b.ogg\n?text\\t.txt\n!\n?sounds\\a.ogg\n");
    // Entries stored with a leading backslash answer only that spelling.
    seeds.Add("leading_backslash",
              "+text\\a.txt=a\n+text:\\text\\b.txt=b\n?\\text\\a.txt\n?text\\a.txt\n"
              "?\\text\\a.txt\n?\\TEXT\\B.TXT\n?text\\b.txt\n");
    seeds.Add("duplicates_and_case",
              "+inventory\\Key.png=first\n+inventory\\KEY.PNG=second\n+i:inventory\\lamp.png=l\n"
              "?inventory\\key.png\n?INVENTORY\\key.png\n?i\\x\n?inventory\\lamp.png\n"
              "*inventory|key|\n*i|.png|inv\n");
}
