// Packed files read by path through the file cache. Baseline: the same byte ranges of the same
// archive read with plain preads into new buffers of the same size, every offset known
// beforehand (no directory, no lookup). Each side opens the archive once, before the timed runs,
// as the game opens each archive once, and gets its paths or ranges in reading order. Three
// archives: 210 MB of files up to 2 MB, 30,000 files of 2 KB read in a shuffled order, and one
// scene's reads: its scene file, then its 1,000 small pictures in the scene's order.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
    uint32_t size = 0;
    uint32_t offset = 0;
    uint32_t paddedSize = 0;
};

// "data/<name>.dat" in a temporary folder, written straight to disk so that a 200 MB archive
// never sits in memory whole. Files are read in the given order.
class PackedArchive {
public:
    PackedArchive(const std::string& name, std::vector<PackedFile> files, std::vector<size_t> order)
        : m_files(std::move(files)), m_order(std::move(order)) {
        std::filesystem::create_directories(m_folder.Path() + "/data");
        m_archivePath = m_folder.Path() + "/data/" + name + ".dat";

        std::string directory(content::ArchiveEntryOffset(m_files.size()), '\0');
        content::WriteArchiveU32(&directory, 0, static_cast<uint32_t>(m_files.size()));
        uint64_t offset = directory.size();
        for (size_t i = 0; i < m_files.size(); ++i) {
            PackedFile& file = m_files[i];
            file.offset = static_cast<uint32_t>(offset);
            file.paddedSize = static_cast<uint32_t>(content::PaddedArchiveSize(file.size));
            const size_t entry = content::ArchiveEntryOffset(i);
            directory.replace(entry, file.path.size(), file.path);
            content::WriteArchiveU32(&directory, entry + 256, file.offset);
            content::WriteArchiveU32(&directory, entry + 260, file.paddedSize);
            content::WriteArchiveU32(&directory, entry + 264, file.size);
            offset += file.paddedSize;
        }
        FILE* out = std::fopen(m_archivePath.c_str(), "wb");
        if (!out) return;
        bool ok = std::fwrite(directory.data(), directory.size(), 1, out) == 1;
        std::string bytes;
        for (size_t i = 0; ok && i < m_files.size(); ++i) {
            bytes.assign(m_files[i].paddedSize, '\0');
            for (uint32_t b = 0; b < m_files[i].size; b += 4096)
                bytes[b] = static_cast<char>(i + b);
            ok = std::fwrite(bytes.data(), bytes.size(), 1, out) == 1;
        }
        ok = std::fclose(out) == 0 && ok;
        m_ready = ok;
        m_bytes = offset;
        // Each side gets what it needs in the order it reads: the engine the paths, the
        // baseline the byte ranges, back to back.
        for (size_t index : m_order) {
            m_pathStarts.push_back(m_paths.size());
            m_paths.append(m_files[index].path).push_back('\0');
            m_ranges.push_back({m_files[index].offset, m_files[index].paddedSize});
        }
    }

    bool Ready() const { return m_ready; }
    const std::string& Folder() const { return m_folder.Path(); }
    const std::string& ArchivePath() const { return m_archivePath; }
    size_t Files() const { return m_files.size(); }
    struct Range {
        uint32_t offset, size;
    };
    const std::vector<Range>& Ranges() const { return m_ranges; }
    size_t Count() const { return m_pathStarts.size(); }
    const char* Path(size_t next) const { return m_paths.data() + m_pathStarts[next]; }
    uint64_t Bytes() const { return m_bytes; }

private:
    bench::TempFolder m_folder;
    std::string m_archivePath;
    std::vector<PackedFile> m_files;
    std::vector<size_t> m_order;
    std::string m_paths;
    std::vector<size_t> m_pathStarts;
    std::vector<Range> m_ranges;
    uint64_t m_bytes = 0;
    bool m_ready = false;
};

std::vector<size_t> InOrder(size_t count) {
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    return order;
}

// Sizes from a few bytes to two megabytes, most not a multiple of 32.
PackedArchive& LargeFiles() {
    static PackedArchive archive = [] {
        const uint64_t target = bench::BriefMode() ? (8u << 20) : (210u << 20);
        std::vector<PackedFile> files;
        uint64_t total = 0;
        for (uint32_t i = 0; total < target; ++i) {
            const uint32_t size = 7 + (i * 2654435761u) % (2u << 20);
            files.push_back({"bench\\file" + std::to_string(i) + ".bin", size});
            total += size;
        }
        const size_t count = files.size();
        return PackedArchive("bench", std::move(files), InOrder(count));
    }();
    return archive;
}

// 2 KB files read in an order unrelated to the directory's.
PackedArchive& SmallFiles() {
    static PackedArchive archive = [] {
        const size_t count = bench::BriefMode() ? 2000 : 30000;
        std::vector<PackedFile> files;
        for (size_t i = 0; i < count; ++i)
            files.push_back(
                {"small\\room" + std::to_string(i % 97) + "\\f" + std::to_string(i) + ".bin", 2048});
        std::vector<size_t> order = InOrder(count);
        uint32_t seed = 1;
        for (size_t i = count; i > 1; --i) {
            seed = seed * 1103515245u + 12345u;
            std::swap(order[i - 1], order[(seed >> 8) % i]);
        }
        return PackedArchive("small", std::move(files), std::move(order));
    }();
    return archive;
}

// A scene file and its small pictures, read as the scene's load reads them.
PackedArchive& ScenePictures() {
    static PackedArchive archive = [] {
        const size_t pictures = bench::BriefMode() ? 200 : 1000;
        std::vector<PackedFile> files;
        files.push_back({"scenes\\market\\market.mor", 96 * uint32_t(pictures)});
        for (size_t i = 0; i < pictures; ++i)
            files.push_back({"scenes\\market\\stall_" + std::to_string(i) + ".png",
                             uint32_t(300 + (i * 37) % 900)});
        const size_t count = files.size();
        return PackedArchive("scenes", std::move(files), InOrder(count));
    }();
    return archive;
}

void Count(benchmark::State& state, const PackedArchive& archive, uint64_t read) {
    state.SetBytesProcessed(static_cast<int64_t>(read));
    // The CSV report wants the same counters on every row.
    state.counters["files"] = static_cast<double>(archive.Files());
    state.counters["archive_MB"] = static_cast<double>(archive.Bytes()) / (1 << 20);
}

void Engine(benchmark::State& state, PackedArchive& archive) {
    if (!archive.Ready()) return state.SkipWithError("archive not written");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(archive.Folder());
    uint64_t read = 0;
    CFileCache cache;
    if (!cache.FileExists(archive.Path(0))) {
        std::filesystem::current_path(previous);
        return state.SkipWithError("archive not opened");
    }
    for (auto _ : state) {
        for (size_t next = 0; next < archive.Count(); ++next) {
            int32_t size = 0;
            uint8_t* buffer = cache.ReadFile(archive.Path(next), &size);
            if (!buffer) {
                state.SkipWithError("a packed file could not be read");
                break;
            }
            benchmark::DoNotOptimize(buffer[size / 2]);
            read += static_cast<uint64_t>(size);
            cache.FreeFile(buffer);
        }
    }
    std::filesystem::current_path(previous);
    Count(state, archive, read);
}

void Baseline(benchmark::State& state, PackedArchive& archive) {
    if (!archive.Ready()) return state.SkipWithError("archive not written");
    uint64_t read = 0;
    const int fd = open(archive.ArchivePath().c_str(), O_RDONLY);
    if (fd < 0) return state.SkipWithError("archive not opened");
    for (auto _ : state) {
        for (const PackedArchive::Range& file : archive.Ranges()) {
            uint8_t* buffer = new uint8_t[file.size + 1];
            size_t done = 0;
            while (done < file.size) {
                const ssize_t got = pread(fd, buffer + done, file.size - done,
                                          static_cast<off_t>(file.offset + done));
                if (got <= 0) break;
                done += static_cast<size_t>(got);
            }
            buffer[file.size] = 0;
            benchmark::DoNotOptimize(buffer[file.size / 2]);
            read += done;
            delete[] buffer;
        }
    }
    close(fd);
    Count(state, archive, read);
}

void PackedFiles_Baseline(benchmark::State& state) { Baseline(state, LargeFiles()); }
void PackedFiles_Engine(benchmark::State& state) { Engine(state, LargeFiles()); }
void PackedSmallFiles_Baseline(benchmark::State& state) { Baseline(state, SmallFiles()); }
void PackedSmallFiles_Engine(benchmark::State& state) { Engine(state, SmallFiles()); }
void PackedScene_Baseline(benchmark::State& state) { Baseline(state, ScenePictures()); }
void PackedScene_Engine(benchmark::State& state) { Engine(state, ScenePictures()); }

// Alternating order, so neither side always meets the page cache first.
BENCHMARK(PackedFiles_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PackedFiles_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PackedSmallFiles_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PackedSmallFiles_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PackedScene_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PackedScene_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
