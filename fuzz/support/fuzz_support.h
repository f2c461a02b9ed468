#pragma once
// What every fuzzer shares: one private working folder for the whole run, quick file writes into
// it, a check that stops the run, and the seed corpus each fuzzer makes from the content library.
//
// A fuzzer is one file: it defines LLVMFuzzerTestOneInput and fuzz::MakeSeeds. Run with
// MOORFEN_FUZZ_WRITE_SEEDS=<folder>, the binary writes its seeds there and exits. Failure
// reports and message boxes are swallowed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/mem_file.h"
#include "tools/content/archive_builder.h"

namespace fuzz {

// A fresh temporary folder with "data/", made the working folder, with HOME and XDG_DATA_HOME
// inside it; made on the first call (the file writers below call it) and removed at exit.
const std::string& WorkFolder();

// Plain writes (no sync, no rename): every input rewrites the files, and speed matters more than
// surviving a crash. Relative paths are taken from the work folder; parent folders are made.
bool WriteFile(const std::string& path, std::string_view bytes);
void RemoveFile(const std::string& path);
// "data/<name>.dat" holding these files, built by the content library.
bool WriteArchive(const std::string& name, const std::vector<content::ArchiveFile>& files);

// The input as text: a copy with a terminating zero.
inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A memory file over a copy of the bytes, laid out as the file cache hands files out: the bytes
// and a terminating zero after them, in a buffer of exactly that size.
MemFilePtr MemFileOver(const uint8_t* data, size_t size);

// Reads every byte, so the sanitizer sees a read past the end of what a reader handed out.
void TouchBytes(const void* data, size_t size);

// Stops the run with the message; libFuzzer keeps the input that got here.
[[noreturn]] void Fail(const char* file, int line, const char* what);

class SeedSink {
public:
    virtual ~SeedSink() = default;
    virtual void Add(std::string_view name, std::string_view bytes) = 0;
};

// Defined by each fuzzer: valid files of its kind, plus a few near-misses worth starting from.
void MakeSeeds(SeedSink& seeds);

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::fuzz::Fail(__FILE__, __LINE__, #condition))
