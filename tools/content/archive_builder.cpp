/*
 * Lays out an archive in two walks over the added files: one sums the padded sizes so the image is
 * allocated once, the other fills in directory entries and copies data to offsets handed out in
 * the same order. Build checks nothing itself, so Check has to pass first for the 32-bit fields to
 * hold the real sizes. The functions that patch a finished image use the same offset arithmetic
 * and WriteArchiveU32 as Build.
 */
#include "tools/content/archive_builder.h"

#include <algorithm>

#include "platform/system.h"

namespace content {

namespace {

void EnsureSize(std::string* image, size_t size) {
    if (image->size() < size) image->resize(size, '\0');
}

}  // namespace

void ArchiveBuilder::Add(std::string path, std::string bytes) {
    m_files.push_back({std::move(path), std::move(bytes)});
}

bool ArchiveBuilder::Check(std::string* error) const {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (m_files.size() > ARCHIVE_MAX_ENTRIES) return fail("more than 32767 files in one archive");
    // Summed in 64 bits so that a total past 4 GiB shows up in the comparison below instead of
    // wrapping.
    uint64_t end = ArchiveEntryOffset(m_files.size());
    for (const ArchiveFile& file : m_files) {
        if (file.path.size() >= ARCHIVE_PATH_SIZE) return fail("path too long: " + file.path);
        end += PaddedArchiveSize(file.bytes.size());
    }
    if (end > UINT32_MAX) return fail("archive larger than 4 GiB");
    return true;
}

std::string ArchiveBuilder::Build() const {
    uint64_t total = ArchiveEntryOffset(m_files.size());
    for (const ArchiveFile& file : m_files) total += PaddedArchiveSize(file.bytes.size());

    std::string image(static_cast<size_t>(total), '\0');
    WriteArchiveU32(&image, 0, static_cast<uint32_t>(m_files.size()));
    // Data starts right after the directory. With two files that is 32 + 2 * 288 = 608; if the
    // first holds 40 bytes it takes 64, so the second starts at 672.
    uint64_t offset = ArchiveEntryOffset(m_files.size());
    for (size_t i = 0; i < m_files.size(); ++i) {
        const ArchiveFile& file = m_files[i];
        size_t entry = ArchiveEntryOffset(i);
        // Both lengths stop at 255, so as many bytes are replaced as are inserted and the image
        // keeps its size. The last byte of the path field stays zero and ends the text.
        image.replace(entry, std::min<size_t>(file.path.size(), ARCHIVE_PATH_SIZE - 1),
                      file.path, 0, ARCHIVE_PATH_SIZE - 1);
        uint64_t padded = PaddedArchiveSize(file.bytes.size());
        // The fields after the path are the data offset, the padded size and the real size; the
        // entry's remaining 20 bytes stay zero.
        WriteArchiveU32(&image, entry + 256, static_cast<uint32_t>(offset));
        WriteArchiveU32(&image, entry + 260, static_cast<uint32_t>(padded));
        WriteArchiveU32(&image, entry + 264, static_cast<uint32_t>(file.bytes.size()));
        // The padding needs no write, because the image was created full of zeros.
        image.replace(static_cast<size_t>(offset), file.bytes.size(), file.bytes);
        offset += padded;
    }
    return image;
}

bool ArchiveBuilder::WriteTo(const std::string& filePath) const {
    return WriteBinaryFile(filePath, Build());
}

void SetArchiveCount(std::string* image, uint32_t count) {
    WriteArchiveU32(image, 0, count);
}

void SetArchiveEntryOffset(std::string* image, size_t index, uint32_t offset) {
    WriteArchiveU32(image, ArchiveEntryOffset(index) + 256, offset);
}

// Changes this one field: the real size and the offsets of later entries keep their values.
void SetArchiveEntryPaddedSize(std::string* image, size_t index, uint32_t size) {
    WriteArchiveU32(image, ArchiveEntryOffset(index) + 260, size);
}

void UnterminateArchivePath(std::string* image, size_t index, std::string_view start, char fill) {
    size_t entry = ArchiveEntryOffset(index);
    // The field must exist before the replace, which throws when its start lies past the end of
    // the string.
    EnsureSize(image, entry + ARCHIVE_PATH_SIZE);
    std::string path(start.substr(0, ARCHIVE_PATH_SIZE));
    path.resize(ARCHIVE_PATH_SIZE, fill);
    image->replace(entry, ARCHIVE_PATH_SIZE, path);
}

void TruncateArchive(std::string* image, size_t length) {
    if (image->size() > length) image->resize(length);
}

uint32_t ReadArchiveU32(std::string_view image, size_t offset) {
    // A field that runs past the end reads as 0, which a caller can't tell from a stored 0.
    if (offset + 4 > image.size()) return 0;
    // Going through uint8_t stops a signed char from spreading its sign: 0xFF would otherwise
    // become 0xFFFFFFFF.
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(image[offset + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

void WriteArchiveU32(std::string* image, size_t offset, uint32_t value) {
    EnsureSize(image, offset + 4);
    // Lowest byte first: 608 (0x260) is stored as 60 02 00 00.
    for (size_t i = 0; i < 4; ++i) (*image)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool WriteBinaryFile(const std::string& filePath, std::string_view bytes) {
    return platform::WriteFileAtomically(filePath, bytes.data(), bytes.size());
}

}  // namespace content
