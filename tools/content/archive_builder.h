#pragma once
// Builds data archive images: a 32-byte header with the entry count, a directory of 288-byte
// entries, then each file's bytes zero-padded to a multiple of 32, in the order they were added.
// The packer and every test fixture write archives through this one builder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr uint32_t ARCHIVE_HEADER_SIZE = 32;
inline constexpr uint32_t ARCHIVE_ENTRY_SIZE = 288;
inline constexpr uint32_t ARCHIVE_PATH_SIZE = 256;
inline constexpr uint32_t ARCHIVE_MAX_ENTRIES = 32767;

// A file's size rounded up to a multiple of 32 (0 stays 0).
constexpr uint64_t PaddedArchiveSize(uint64_t size) {
    return (size + 31) / 32 * 32;
}

struct ArchiveFile {
    std::string path;   // as stored: top folder included, backslashes ("scenes\a\b.mor")
    std::string bytes;
};

class ArchiveBuilder {
public:
    // Paths are stored as given; duplicates and any order are allowed, so fixtures can use them.
    void Add(std::string path, std::string bytes);
    const std::vector<ArchiveFile>& Files() const { return m_files; }

    // False (with a reason) when the files cannot form a valid archive: a path of 256 bytes or
    // more, too many entries, or data beyond 4 GiB.
    bool Check(std::string* error) const;
    // The archive image. Paths too long for an entry are cut to 255 bytes.
    std::string Build() const;
    // Writes Build() to a file (through a temporary file); false when it cannot be written.
    bool WriteTo(const std::string& filePath) const;

private:
    std::vector<ArchiveFile> m_files;
};

// Offsets of an entry's fields inside an archive image.
constexpr size_t ArchiveEntryOffset(size_t index) {
    return ARCHIVE_HEADER_SIZE + index * ARCHIVE_ENTRY_SIZE;
}

// Ways to damage an archive image on purpose. Each writes a little-endian field in place (the
// image grows with zeros if it is too short to hold the field).
void SetArchiveCount(std::string* image, uint32_t count);
void SetArchiveEntryOffset(std::string* image, size_t index, uint32_t offset);
void SetArchiveEntryPaddedSize(std::string* image, size_t index, uint32_t size);
// Fills the entry's whole 256-byte path field: start, then the fill character to the end, so no
// terminator is left.
void UnterminateArchivePath(std::string* image, size_t index, std::string_view start = {}, char fill = 'x');
// Cuts the image at a byte offset (no change when it is already shorter).
void TruncateArchive(std::string* image, size_t length);

// Little-endian field helpers shared with the tests' layout checks.
uint32_t ReadArchiveU32(std::string_view image, size_t offset);
void WriteArchiveU32(std::string* image, size_t offset, uint32_t value);

// A whole file written through a temporary file (fixtures and tools).
bool WriteBinaryFile(const std::string& filePath, std::string_view bytes);

}  // namespace content
