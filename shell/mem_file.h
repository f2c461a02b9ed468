#pragma once
// A read cursor over one whole packed file, with the C library's file-reading shape.

#include <cstddef>
#include <cstdint>
#include <memory>

struct MemFile {
    int32_t size = 0;        // padded size as the archive stores it
    uint8_t* data = nullptr; // owned; handed back to the file cache on close
    int32_t pos = 0;         // next byte to read
};

// Null for an empty path or a path that no archive holds. The mode is ignored.
MemFile* MemFileOpen(const char* path, const char* mode);
int MemFileClose(MemFile* file);
// Copies up to elementSize * count bytes; returns the number of bytes copied, not elements.
size_t MemFileRead(void* dst, size_t elementSize, size_t count, MemFile* file);
int MemFileGetPos(MemFile* file, int32_t* pos);
int MemFileSetPos(MemFile* file, const int32_t* pos);
// One line including its newline, at most length - 1 bytes kept; the rest of a longer line is skipped.
char* MemFileGets(char* buffer, int length, MemFile* file);
// SEEK_SET, SEEK_CUR, SEEK_END (offset ignored); -1 for another origin or a negative result.
int MemFileSeek(MemFile* file, long offset, int origin);
long MemFileTell(MemFile* file);

struct MemFileCloser {
    void operator()(MemFile* f) const { if (f) MemFileClose(f); }
};
using MemFilePtr = std::unique_ptr<MemFile, MemFileCloser>;
