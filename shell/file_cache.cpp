#include "shell/file_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system.h"
#include "shell/text_util.h"

CFileCache* g_pFileCache = nullptr;

namespace {

constexpr uint32_t HEADER_SIZE = 32;
constexpr uint32_t ENTRY_SIZE = 288;
constexpr uint32_t ENTRY_PATH_SIZE = 256;
constexpr uint32_t MAX_ENTRIES = 32767;  // entry indices are 16-bit signed
constexpr size_t RECORD_ALIGN = 8;

// Archive names come from content paths; only plain names may reach the file system.
bool IsSafeArchiveName(const char* name) {
    size_t n = 0;
    for (; name[n]; ++n) {
        char c = name[n];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok || n >= 255) return false;
    }
    return n > 0;
}

uint32_t LittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

const char* WithoutLeadingBackslash(const char* path) {
    return path[0] == '\\' ? path + 1 : path;
}

// An open archive may hold a path when the path starts with its name less the last character.
bool IsCandidate(const Archive& archive, const char* path) {
    size_t prefix = archive.name.size();
    if (prefix > 0) --prefix;
    return CompareNoCaseN(WithoutLeadingBackslash(path), archive.name.c_str(), prefix) == 0;
}

// The text before the first backslash (all of it without one), or empty when it does not fit.
FixedText<256> ArchiveNameOf(const char* path) {
    const char* slash = std::strchr(path, '\\');
    size_t n = slash ? static_cast<size_t>(slash - path) : std::strlen(path);
    if (n > 255) return {};
    return std::string_view(path, n);
}

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the path folded as CompareNoCase folds it, so equal paths hash alike.
uint32_t PathHash(const char* path) {
    uint32_t hash = 2166136261u;
    for (; *path; ++path) hash = (hash ^ static_cast<unsigned char>(Folded(*path))) * 16777619u;
    return hash;
}

// The seek and the read of a packed file in one call; the stream is unbuffered, so nothing it
// holds goes stale.
bool ReadAt(FILE* file, uint32_t offset, uint8_t* out, uint32_t size) {
    const int fd = fileno(file);
    for (uint32_t done = 0; done < size;) {
        const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset) + done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<uint32_t>(got);
    }
    return true;
}

std::optional<uint32_t> FileSizeOf(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    long size = std::ftell(file);
    if (size < 0 || static_cast<unsigned long>(size) > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(size);
}

// Reads the directory, keeping only entries whose data lies inside the file.
bool ReadDirectory(Archive* archive) {
    std::optional<uint32_t> fileSize = FileSizeOf(archive->file);
    if (!fileSize || std::fseek(archive->file, 0, SEEK_SET) != 0) return false;
    archive->fileSize = *fileSize;

    int32_t stored = 0;
    uint32_t count = ReadInt32(&stored, archive->file) == 1 ? static_cast<uint32_t>(stored) : 0;
    if (count > MAX_ENTRIES) return false;
    if (HEADER_SIZE + static_cast<uint64_t>(count) * ENTRY_SIZE > archive->fileSize) return false;
    if (std::fseek(archive->file, HEADER_SIZE, SEEK_SET) != 0) return false;

    // The whole directory in one read; the entries then go into records without the padding.
    // Not cleared first: only what the read filled is used.
    std::unique_ptr<uint8_t[]> directory(
        new (std::nothrow) uint8_t[size_t(count) * ENTRY_SIZE + 1]);
    if (!directory) return false;
    const size_t whole = count ? std::fread(directory.get(), ENTRY_SIZE, count, archive->file) : 0;
    auto pathOf = [&directory](size_t i) {
        const char* raw = reinterpret_cast<const char*>(directory.get() + i * ENTRY_SIZE);
        return std::string_view(raw, strnlen(raw, ENTRY_PATH_SIZE - 1));
    };
    auto recordSize = [](size_t length) {
        return (sizeof(ArchiveEntry) + length + 1 + RECORD_ALIGN - 1) / RECORD_ALIGN * RECORD_ALIGN;
    };
    size_t total = 0;
    for (size_t i = 0; i < whole; ++i) total += recordSize(pathOf(i).size());
    archive->records.reset(new (std::nothrow) std::byte[total ? total : 1]);
    if (!archive->records) return false;
    archive->entries.reserve(whole);
    size_t at = 0;
    for (size_t i = 0; i < whole; ++i) {
        const uint8_t* raw = directory.get() + i * ENTRY_SIZE;
        const uint32_t offset = LittleEndian32(raw + 256);
        const uint32_t paddedSize = LittleEndian32(raw + 260);
        if (static_cast<uint64_t>(offset) + paddedSize > archive->fileSize) continue;
        const std::string_view path = pathOf(i);
        std::byte* place = archive->records.get() + at;
        char* text = reinterpret_cast<char*>(place + sizeof(ArchiveEntry));
        std::memcpy(text, path.data(), path.size());
        text[path.size()] = '\0';
        archive->entries.push_back(new (place) ArchiveEntry{text, static_cast<uint32_t>(path.size()),
                                                            offset, paddedSize,
                                                            LittleEndian32(raw + 264)});
        at += recordSize(path.size());
    }
    archive->BuildIndex();
    return true;
}

bool SamePath(const ArchiveEntry& entry, const char* path, size_t length) {
    if (entry.length != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (Folded(entry.path[i]) != Folded(path[i])) return false;
    return true;
}

}  // namespace

static_assert(sizeof(Archive::Slot) == 64, "a slot is one cache line");

void Archive::BuildIndex() {
    size_t slots = 16;
    while (slots < entries.size() * 2) slots *= 2;
    index.assign(slots, Slot{});
    const size_t mask = slots - 1;
    for (const ArchiveEntry* entry : entries) {
        const uint32_t hash = PathHash(entry->path);
        size_t slot = hash & mask;
        bool duplicate = false;
        for (; index[slot].entry.path; slot = (slot + 1) & mask) {
            if (index[slot].hash == hash && SamePath(index[slot].entry, entry->path, entry->length)) {
                duplicate = true;  // the earlier entry keeps answering, as a scan would find it
                break;
            }
        }
        if (duplicate) continue;
        Slot& s = index[slot];
        s.entry = *entry;
        s.hash = hash;
        for (size_t i = 0; i < sizeof(s.head) && i < entry->length; ++i) s.head[i] = Folded(entry->path[i]);
    }
}

const ArchiveEntry* Archive::Find(const char* path) const {
    if (index.empty()) return nullptr;
    const size_t length = std::strlen(path);
    const uint32_t hash = PathHash(path);
    const size_t mask = index.size() - 1;
    const size_t inHead = std::min(length, sizeof(Slot::head));
    for (size_t slot = hash & mask; index[slot].entry.path; slot = (slot + 1) & mask) {
        const Slot& s = index[slot];
        if (s.hash != hash || s.entry.length != length) continue;
        size_t i = 0;
        while (i < inHead && s.head[i] == Folded(path[i])) ++i;
        if (i < inHead) continue;
        // Only a path longer than the head is read from its record.
        while (i < length && Folded(s.entry.path[i]) == Folded(path[i])) ++i;
        if (i == length) return &s.entry;
    }
    return nullptr;
}

CFileCache::CFileCache() {
    g_pFileCache = this;
}

CFileCache::~CFileCache() {
    for (Archive* archive : m_archives) {
        if (archive->file) std::fclose(archive->file);
        delete archive;
    }
    m_archives.clear();
    m_findArchive = nullptr;
    if (g_pFileCache == this) g_pFileCache = nullptr;
}

const ArchiveEntry* CFileCache::Lookup(const char* path, Archive** archive) {
    if (!path || !path[0]) return nullptr;
    // Only the choice of archive passes over a leading backslash; entries match the whole path.
    for (Archive* open : m_archives) {
        if (!IsCandidate(*open, path)) continue;
        if (const ArchiveEntry* entry = open->Find(path)) {
            *archive = open;
            return entry;
        }
    }
    // The name is taken from the path as given: a leading backslash names no archive.
    Archive* opened = CacheFile(ArchiveNameOf(path).c_str());
    if (!opened) return nullptr;
    const ArchiveEntry* entry = opened->Find(path);
    if (entry) *archive = opened;
    return entry;
}

uint8_t* CFileCache::ReadFile(const char* path, int32_t* size) {
    if (size) *size = 0;
    Archive* archive = nullptr;
    const ArchiveEntry* entry = Lookup(path, &archive);
    if (!entry || entry->paddedSize > static_cast<uint32_t>(INT32_MAX) - 1) return nullptr;

    // One byte more than stored: text readers find a terminator even without padding.
    uint8_t* buffer = new (std::nothrow) uint8_t[entry->paddedSize + 1];
    if (!buffer) return nullptr;
    if (!ReadAt(archive->file, entry->offset, buffer, entry->paddedSize)) {
        delete[] buffer;
        return nullptr;
    }
    buffer[entry->paddedSize] = 0;
    if (size) *size = static_cast<int32_t>(entry->paddedSize);
    return buffer;
}

void CFileCache::FreeFile(uint8_t* buffer) {
    delete[] buffer;
}

bool CFileCache::FileExists(const char* path) {
    Archive* archive = nullptr;
    return Lookup(path, &archive) != nullptr;
}

bool CFileCache::FindFirst(const char* folder) {
    m_findArchive = nullptr;
    m_findIndex = 0;
    if (!folder || !folder[0]) return false;
    for (Archive* open : m_archives) {
        if (IsCandidate(*open, folder)) {
            m_findArchive = open;
            return true;
        }
    }
    m_findArchive = CacheFile(ArchiveNameOf(folder).c_str());
    return m_findArchive != nullptr;
}

bool CFileCache::FindNext(const char* a, char* out, const char* b) {
    if (!m_findArchive) return false;
    while (m_findIndex >= 0 && static_cast<size_t>(m_findIndex) < m_findArchive->entries.size()) {
        const ArchiveEntry& entry = *m_findArchive->entries[static_cast<size_t>(m_findIndex)];
        ++m_findIndex;
        if (StrStrNoCase(entry.path, b) && StrStrNoCase(entry.path, a)) {
            if (out) CopyText(out, ENTRY_PATH_SIZE, entry.path);
            return true;
        }
    }
    return false;
}

Archive* CFileCache::CacheFile(const char* name) {
    if (!name || !IsSafeArchiveName(name)) return nullptr;
    for (Archive* open : m_archives)
        if (CompareNoCase(open->name.c_str(), name) == 0) return nullptr;
    DebugLog("CacheFile (%s)", name);

    FILE* file = platform::OpenContentFile(std::string("data\\") + name + ".dat");
    if (!file) return nullptr;
    // Every read is one whole packed file at its offset: a stream buffer would only add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);

    Archive* archive = new Archive;
    archive->name = name;
    archive->file = file;
    if (!ReadDirectory(archive)) {
        std::fclose(file);
        delete archive;
        return nullptr;
    }
    m_archives.push_back(archive);
    return archive;
}
