/*
 * Packs the top folders one after another: PackContent finds the folder on disk, Walk lists its
 * files, CollectArchiveFiles reads them into a builder, and the result is checked and written
 * before the next folder starts. A whole folder is therefore held in memory at once. The first
 * error ends the run with a reason, and archives written before it stay on disk.
 */
#include "tools/content/content_packer.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/system.h"
#include "shell/text_util.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Keeps the place to read from apart from the name to store, which uses backslashes and the listed
// spelling of the top folder.
struct PendingFile {
    std::string diskPath;
    std::string archivePath;
};

// Returns false so that a caller can report and leave in one statement; with a null error the
// reason is dropped.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Lists one directory in name order (byte order), so every run packs the same layout.
bool ListSorted(const fs::path& dir, std::vector<fs::directory_entry>* out, std::string* error) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return Fail(error, "cannot list " + dir.string() + ": " + ec.message());
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return Fail(error, "cannot list " + dir.string() + ": " + ec.message());
        out->push_back(*it);
    }
    // The file system promises no order of its own. Byte order puts capitals first, so "Zoo" comes
    // before "attic".
    std::sort(out->begin(), out->end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename().string() < b.path().filename().string();
    });
    return true;
}

// First pass: the files to pack, in packing order.
bool Walk(const fs::path& dir, const std::string& archiveDir, std::vector<PendingFile>* files,
          std::string* error) {
    std::vector<fs::directory_entry> entries;
    if (!ListSorted(dir, &entries, error)) return false;
    // Folders and files share one order: with "a.mor", "hall" and "z.mor", everything under hall
    // is listed between the two files.
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        std::error_code ec;
        // Linked folders are not followed: a link back up the tree would never end.
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
            // Skipping a folder here drops its whole subtree.
            if (!IsPackedFolderName(name)) continue;
            if (!Walk(entry.path(), archiveDir + "\\" + name, files, error)) return false;
        } else if (entry.is_regular_file(ec) && IsPackedFileName(name)) {
            // Linked files do get here, because is_regular_file looks at the link's target.
            files->push_back({entry.path().string(), archiveDir + "\\" + name});
        }
    }
    return true;
}

// The top folder on disk: its own spelling first, then any letter case.
std::optional<fs::path> FindTopFolder(const fs::path& root, std::string_view folder) {
    std::error_code ec;
    fs::path exact = root / std::string(folder);
    if (fs::is_directory(exact, ec)) return exact;
    std::vector<fs::directory_entry> entries;
    if (!ListSorted(root, &entries, nullptr)) return std::nullopt;
    // If several spellings exist, the sorted list makes the choice repeatable: "SCENES" wins over
    // "Scenes".
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        if (CompareNoCase(name.c_str(), std::string(folder).c_str()) == 0 && entry.is_directory(ec))
            return entry.path();
    }
    return std::nullopt;
}

}  // namespace

bool IsPackedFileName(std::string_view name) {
    static constexpr const char* skipped[] = {".scc", ".psd", ".db", ".xls", ".wav", ".mp3", ".sfl"};
    // The search needs a terminated string, which a string_view doesn't promise.
    std::string text(name);
    // Matches anywhere in the name, not just at its end, so "notes.xls.txt" and "door.wave" are
    // left out too.
    for (const char* part : skipped)
        if (StrStrNoCase(text.c_str(), part)) return false;
    return true;
}

bool IsPackedFolderName(std::string_view name) {
    // Compares the whole name, so a folder called "psd_old" is still walked.
    return CompareNoCase(std::string(name).c_str(), "psd") != 0;
}

bool CollectArchiveFiles(const std::string& folderPath, std::string_view folder,
                         ArchiveBuilder* builder, std::string* error) {
    std::vector<PendingFile> files;
    // Nothing is read until the whole tree is listed, so a listing error leaves the builder
    // untouched. A read error further down can leave it partly filled.
    if (!Walk(folderPath, std::string(folder), &files, error)) return false;
    // Second pass: a file counted in the first pass but unreadable now fails the archive rather
    // than leaving a directory that no longer matches its data.
    for (const PendingFile& file : files) {
        std::string bytes;
        if (!platform::ReadWholeFile(file.diskPath, &bytes))
            return Fail(error, "cannot read " + file.diskPath);
        builder->Add(file.archivePath, std::move(bytes));
    }
    return true;
}

bool PackContent(const std::string& contentRoot, const std::string& outputRoot, std::string* error,
                 std::vector<std::string>* written) {
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) return Fail(error, "no content folder " + contentRoot);
    fs::path dataDir = fs::path(outputRoot) / "data";
    for (std::string_view folder : PACKED_FOLDERS) {
        std::optional<fs::path> top = FindTopFolder(contentRoot, folder);
        // A missing top folder is not an error; the others are still packed.
        if (!top) continue;
        ArchiveBuilder builder;
        if (!CollectArchiveFiles(top->string(), folder, &builder, error)) return false;
        if (builder.Files().empty()) continue;
        // Has to come before WriteTo, since Build would cut long paths and sizes without reporting
        // it.
        if (!builder.Check(error)) return false;
        // Reached only when there is an archive to write, so a run with nothing to pack creates no
        // folder. One that already exists is no error.
        fs::create_directories(dataDir, ec);
        if (ec) return Fail(error, "cannot create " + dataDir.string() + ": " + ec.message());
        // Named from the list, so a folder "Scenes" on disk still gives "scenes.dat".
        std::string target = (dataDir / (std::string(folder) + ".dat")).string();
        if (!builder.WriteTo(target)) return Fail(error, "cannot write " + target);
        // Added after the write succeeds, so when a later folder fails the list still names just
        // the finished archives.
        if (written) written->push_back(target);
    }
    return true;
}

}  // namespace content
