// The archive directory and the files it hands out: the input is the whole of "data/text.dat".

#include <cstring>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"
#include "shell/mem_file.h"
#include "shell/text_util.h"

namespace {

// A file handed out is its padded size plus a terminating zero, and a memory file reads it back.
void CheckFile(CFileCache& cache, const char* path) {
    int32_t size = -1;
    uint8_t* buffer = cache.ReadFile(path, &size);
    if (!buffer) {
        FUZZ_CHECK(size == 0);
        FUZZ_CHECK(MemFileOpen(path, "rb") == nullptr);
        return;
    }
    FUZZ_CHECK(size >= 0);
    fuzz::TouchBytes(buffer, static_cast<size_t>(size) + 1);
    FUZZ_CHECK(buffer[size] == 0);
    MemFilePtr file(MemFileOpen(path, "rb"));
    FUZZ_CHECK(file && file->size == size);
    FUZZ_CHECK(std::memcmp(file->data, buffer, static_cast<size_t>(size)) == 0);
    cache.FreeFile(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile("data/text.dat", fuzz::AsText(data, size))) return 0;
    CFileCache cache;
    if (cache.FindFirst("text")) {
        char path[256];
        while (cache.FindNext("", path, "")) {
            FUZZ_CHECK(std::memchr(path, 0, sizeof path) != nullptr);
            CheckFile(cache, path);
            cache.FileExists(path);
        }
        // A narrower search walks the same directory again from the start.
        cache.FindFirst("text");
        while (cache.FindNext(".txt", path, "text\\"))
            FUZZ_CHECK(StrStrNoCase(path, ".txt") && StrStrNoCase(path, "text\\"));
    }
    // Names the directory may or may not hold, a leading backslash, and other archives.
    for (const char* path : {"text\\interface.txt", "\\text\\interface.txt", "TEXT\\GEN.TXT",
                             "text", "tex", "scenes\\a.mor", "\\", "text\\"})
        CheckFile(cache, path);
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    content::ArchiveBuilder archive;
    archive.Add("text\\interface.txt", "key\ttext\r\nhello\t\"Hello\"\r\n");
    archive.Add("text\\gen.txt", "");
    archive.Add("TEXT\\Node1.txt", std::string(100, 'n'));
    archive.Add("text\\" + std::string(240, 'p') + ".txt", "long path");
    archive.Add("text\\interface.txt", "a duplicate that is never found");
    archive.Add("sounds\\stray.ogg", "an entry of another folder");
    seeds.Add("several_files", archive.Build());

    seeds.Add("empty_archive", content::ArchiveBuilder().Build());

    content::ArchiveBuilder one;
    one.Add("text\\interface.txt", std::string(33, 'x'));
    std::string image = one.Build();
    seeds.Add("one_file", image);
    std::string unterminated = image;
    content::UnterminateArchivePath(&unterminated, 0, "text\\");
    seeds.Add("unterminated_path", unterminated);
    std::string outside = image;
    content::SetArchiveEntryPaddedSize(&outside, 0, 0xFFFFFFF0u);
    seeds.Add("size_past_end", outside);
    std::string cut = image;
    content::TruncateArchive(&cut, image.size() - 1);
    seeds.Add("truncated", cut);
}
