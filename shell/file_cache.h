#pragma once
// Whole packed files from the data archives "data//<folder>.dat", handed out as heap buffers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "shell/fixed_text.h"

// One directory entry as kept in memory, in a record of its archive with its path right after it.
struct ArchiveEntry {
    const char* path;  // zero-terminated, just behind this record
    uint32_t length;
    uint32_t offset;
    uint32_t paddedSize;
    uint32_t realSize;
};

struct Archive {
    FixedText<256> name;
    FILE* file = nullptr;
    uint32_t fileSize = 0;
    // Each kept entry's record and path, back to back, in directory order.
    std::unique_ptr<std::byte[]> records;
    std::vector<const ArchiveEntry*> entries;  // in directory order
    // Open addressing over the entries by whole path, ignoring ASCII case. A slot is one cache
    // line holding a copy of the entry, its path's hash and the path's first bytes folded, so
    // that most lookups touch one place in memory. Only the first of equal paths is indexed.
    struct alignas(64) Slot {
        ArchiveEntry entry{};  // path is null in an empty slot
        uint32_t hash = 0;
        char head[36] = {};
    };
    std::vector<Slot> index;

    void BuildIndex();
    // The first entry whose path equals the whole path ignoring case, or null.
    const ArchiveEntry* Find(const char* path) const;
};

class CFileCache {
public:
    CFileCache();
    virtual ~CFileCache();
    CFileCache(const CFileCache&) = delete;
    CFileCache& operator=(const CFileCache&) = delete;

    // A new buffer with the padded file and a terminating zero after it (not counted), or null.
    uint8_t* ReadFile(const char* path, int32_t* size);
    void FreeFile(uint8_t* buffer);
    bool FileExists(const char* path);
    bool FindFirst(const char* folder);
    // Next entry whose path contains both b and a (case-insensitive); out holds 256 bytes.
    bool FindNext(const char* a, char* out, const char* b);
    Archive* CacheFile(const char* name);

private:
    const ArchiveEntry* Lookup(const char* path, Archive** archive);
    std::vector<Archive*> m_archives;
    Archive* m_findArchive = nullptr;
    int16_t m_findIndex = 0;
};

extern CFileCache* g_pFileCache;

// Owns a buffer from CFileCache::ReadFile and gives it back on scope exit.
struct PackedFileFree {
    void operator()(uint8_t* buffer) const {
        if (g_pFileCache) g_pFileCache->FreeFile(buffer);
        else delete[] buffer;
    }
};
using PackedFilePtr = std::unique_ptr<uint8_t, PackedFileFree>;
