#include "shell/mem_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shell/file_cache.h"

namespace {

// Bytes left from the position; 0 when the position is outside the data (a negative position
// must never reach before the buffer).
int32_t BytesLeft(const MemFile* file) {
    if (!file || !file->data || file->pos < 0 || file->pos >= file->size) return 0;
    return file->size - file->pos;
}

}  // namespace

MemFile* MemFileOpen(const char* path, const char* /*mode*/) {
    if (!path || !path[0] || !g_pFileCache) return nullptr;
    int32_t size = 0;
    uint8_t* data = g_pFileCache->ReadFile(path, &size);
    if (!data) return nullptr;
    MemFile* file = new MemFile;
    file->size = size;
    file->data = data;
    file->pos = 0;
    return file;
}

int MemFileClose(MemFile* file) {
    if (!file) return 0;
    // The buffer came from the cache, but it must be freed even if the cache is already gone.
    if (g_pFileCache) g_pFileCache->FreeFile(file->data);
    else delete[] file->data;
    delete file;
    return 0;
}

size_t MemFileRead(void* dst, size_t elementSize, size_t count, MemFile* file) {
    int32_t left = BytesLeft(file);
    if (!dst || left == 0 || elementSize == 0 || count == 0) return 0;
    size_t wanted = static_cast<size_t>(left);
    if (count <= static_cast<size_t>(left) / elementSize) wanted = elementSize * count;
    std::memcpy(dst, file->data + file->pos, wanted);
    file->pos += static_cast<int32_t>(wanted);
    return wanted;
}

int MemFileGetPos(MemFile* file, int32_t* pos) {
    if (!file || !pos) return -1;
    *pos = file->pos;
    return 0;
}

int MemFileSetPos(MemFile* file, const int32_t* pos) {
    if (!file || !pos) return -1;
    file->pos = *pos;
    return 0;
}

char* MemFileGets(char* buffer, int length, MemFile* file) {
    if (!buffer || length < 1) return nullptr;
    int32_t left = BytesLeft(file);
    if (left == 0) return nullptr;
    const uint8_t* line = file->data + file->pos;
    const void* newline = std::memchr(line, '\n', static_cast<size_t>(left));
    int32_t lineLength = newline ? static_cast<int32_t>(static_cast<const uint8_t*>(newline) - line) + 1 : left;
    int32_t kept = lineLength < length - 1 ? lineLength : length - 1;
    std::memcpy(buffer, line, static_cast<size_t>(kept));
    buffer[kept] = '\0';
    file->pos += lineLength;
    return buffer;
}

int MemFileSeek(MemFile* file, long offset, int origin) {
    if (!file) return -1;
    if (origin == SEEK_END) {
        file->pos = file->size;  // the offset is ignored, as the readers expect
        return 0;
    }
    if (origin != SEEK_SET && origin != SEEK_CUR) return -1;
    // Offsets beyond 32 bits always land outside; rejecting them keeps the sum exact.
    if (offset > INT32_MAX || offset < -static_cast<long>(INT32_MAX)) return -1;
    int64_t target = origin == SEEK_SET ? offset : static_cast<int64_t>(file->pos) + offset;
    if (target < 0 || target > INT32_MAX) return -1;
    file->pos = static_cast<int32_t>(target);
    return 0;
}

long MemFileTell(MemFile* file) {
    return file ? file->pos : -1;
}
