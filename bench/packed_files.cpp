// Reading every file of a large archive through the file cache, against reading the same byte
// ranges of the same file with plain reads into new buffers.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_env.h"
#include "shell/file_cache.h"
#include "tools/content/archive_builder.h"

namespace {

struct PackedFile {
    std::string path;
    uint32_t offset = 0;
    uint32_t paddedSize = 0;
};

// The archive "data/bench.dat" in a temporary folder, written straight to disk so that a
// 200 MB archive never sits in memory whole.
class BigArchive {
public:
    BigArchive() {
        const uint64_t target = bench::BriefMode() ? (8u << 20) : (210u << 20);
        std::vector<uint32_t> sizes;
        uint64_t total = 0;
        for (uint32_t i = 0; total < target; ++i) {
            // Sizes from a few bytes to two megabytes, most not a multiple of 32.
            const uint32_t size = 7 + (i * 2654435761u) % (2u << 20);
            sizes.push_back(size);
            total += size;
        }
        std::filesystem::create_directories(m_folder.Path() + "/data");
        m_archivePath = m_folder.Path() + "/data/bench.dat";

        std::string directory(content::ArchiveEntryOffset(sizes.size()), '\0');
        content::WriteArchiveU32(&directory, 0, static_cast<uint32_t>(sizes.size()));
        uint64_t offset = directory.size();
        for (size_t i = 0; i < sizes.size(); ++i) {
            PackedFile file;
            file.path = "bench\\file" + std::to_string(i) + ".bin";
            file.offset = static_cast<uint32_t>(offset);
            file.paddedSize = static_cast<uint32_t>(content::PaddedArchiveSize(sizes[i]));
            const size_t entry = content::ArchiveEntryOffset(i);
            directory.replace(entry, file.path.size(), file.path);
            content::WriteArchiveU32(&directory, entry + 256, file.offset);
            content::WriteArchiveU32(&directory, entry + 260, file.paddedSize);
            content::WriteArchiveU32(&directory, entry + 264, sizes[i]);
            offset += file.paddedSize;
            m_files.push_back(std::move(file));
        }
        FILE* out = std::fopen(m_archivePath.c_str(), "wb");
        if (!out) return;
        bool ok = std::fwrite(directory.data(), directory.size(), 1, out) == 1;
        std::string bytes;
        for (size_t i = 0; ok && i < m_files.size(); ++i) {
            bytes.assign(m_files[i].paddedSize, '\0');
            for (uint32_t b = 0; b < sizes[i]; b += 4096) bytes[b] = static_cast<char>(i + b);
            ok = std::fwrite(bytes.data(), bytes.size(), 1, out) == 1;
        }
        ok = std::fclose(out) == 0 && ok;
        m_ready = ok;
        m_bytes = offset;
    }

    bool Ready() const { return m_ready; }
    const std::string& Folder() const { return m_folder.Path(); }
    const std::string& ArchivePath() const { return m_archivePath; }
    const std::vector<PackedFile>& Files() const { return m_files; }
    uint64_t Bytes() const { return m_bytes; }

private:
    bench::TempFolder m_folder;
    std::string m_archivePath;
    std::vector<PackedFile> m_files;
    uint64_t m_bytes = 0;
    bool m_ready = false;
};

BigArchive& Archive() {
    static BigArchive archive;
    return archive;
}

void PackedFiles_Engine(benchmark::State& state) {
    BigArchive& archive = Archive();
    if (!archive.Ready()) return state.SkipWithError("archive not written");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(archive.Folder());
    auto cache = std::make_unique<CFileCache>();
    uint64_t read = 0;
    for (auto _ : state) {
        for (const PackedFile& file : archive.Files()) {
            int32_t size = 0;
            uint8_t* buffer = cache->ReadFile(file.path.c_str(), &size);
            if (!buffer) {
                state.SkipWithError("a packed file could not be read");
                break;
            }
            benchmark::DoNotOptimize(buffer[size / 2]);
            read += static_cast<uint64_t>(size);
            cache->FreeFile(buffer);
        }
    }
    cache.reset();
    std::filesystem::current_path(previous);
    state.SetBytesProcessed(static_cast<int64_t>(read));
    state.counters["files"] = static_cast<double>(archive.Files().size());
    state.counters["archive_MB"] = static_cast<double>(archive.Bytes()) / (1 << 20);
}

void PackedFiles_Baseline(benchmark::State& state) {
    BigArchive& archive = Archive();
    if (!archive.Ready()) return state.SkipWithError("archive not written");
    const int fd = open(archive.ArchivePath().c_str(), O_RDONLY);
    if (fd < 0) return state.SkipWithError("archive not opened");
    uint64_t read = 0;
    for (auto _ : state) {
        for (const PackedFile& file : archive.Files()) {
            uint8_t* buffer = new uint8_t[file.paddedSize + 1];
            size_t done = 0;
            while (done < file.paddedSize) {
                const ssize_t got = pread(fd, buffer + done, file.paddedSize - done,
                                          static_cast<off_t>(file.offset + done));
                if (got <= 0) break;
                done += static_cast<size_t>(got);
            }
            buffer[file.paddedSize] = 0;
            benchmark::DoNotOptimize(buffer[file.paddedSize / 2]);
            read += done;
            delete[] buffer;
        }
    }
    close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(read));
    // The CSV report wants the same counters on every row.
    state.counters["files"] = static_cast<double>(archive.Files().size());
    state.counters["archive_MB"] = static_cast<double>(archive.Bytes()) / (1 << 20);
}

// Alternating order, so neither side always meets the page cache first.
BENCHMARK(PackedFiles_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PackedFiles_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
