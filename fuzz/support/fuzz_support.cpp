#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/system.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};

std::string g_workFolder;
volatile uint8_t g_touched = 0;

void RemoveWorkFolder() {
    if (g_workFolder.empty()) return;
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(ec), ec);
    fs::remove_all(g_workFolder, ec);
}

std::string MakeWorkFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "moorfen-fuzz-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    if (!made) Fail(__FILE__, __LINE__, "cannot make a temporary folder");
    std::string folder = made;
    fs::create_directories(fs::path(folder) / "data", ec);
    fs::create_directories(fs::path(folder) / "home", ec);
    if (ec) Fail(__FILE__, __LINE__, "cannot make the work folder's subfolders");
    fs::current_path(folder, ec);
    if (ec) Fail(__FILE__, __LINE__, "cannot enter the work folder");
    std::string home = folder + "/home";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    return folder;
}

class FolderSink : public SeedSink {
public:
    explicit FolderSink(fs::path folder) : m_folder(std::move(folder)) {}
    void Add(std::string_view name, std::string_view bytes) override {
        if (!WriteFile((m_folder / name).string(), bytes))
            Fail(__FILE__, __LINE__, "cannot write a seed");
    }

private:
    fs::path m_folder;
};

}  // namespace

const std::string& WorkFolder() {
    if (g_workFolder.empty()) {
        g_workFolder = MakeWorkFolder();
        std::atexit(RemoveWorkFolder);
    }
    return g_workFolder;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    fs::path full = fs::path(path).is_absolute() ? fs::path(path) : fs::path(WorkFolder()) / path;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(full.c_str(), "wb"));
    if (!file) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, file.get()) != 1) return false;
    return std::fclose(file.release()) == 0;
}

void RemoveFile(const std::string& path) {
    fs::path full = fs::path(path).is_absolute() ? fs::path(path) : fs::path(WorkFolder()) / path;
    std::error_code ec;
    fs::remove(full, ec);
}

bool WriteArchive(const std::string& name, const std::vector<content::ArchiveFile>& files) {
    content::ArchiveBuilder builder;
    for (const content::ArchiveFile& file : files) builder.Add(file.path, file.bytes);
    return WriteFile("data/" + name + ".dat", builder.Build());
}

MemFilePtr MemFileOver(const uint8_t* data, size_t size) {
    MemFilePtr file(new MemFile);
    file->size = static_cast<int32_t>(size);
    file->data = new uint8_t[size + 1];
    if (size > 0) std::memcpy(file->data, data, size);
    file->data[size] = 0;
    return file;
}

void TouchBytes(const void* data, size_t size) {
    const volatile uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    g_touched = sum;
}

void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz

namespace {

// Paths on the command line are meant from where the fuzzer was started, but inputs run in the
// work folder: corpus folders and path flags are made absolute, and crash files go to the
// starting folder unless told otherwise. (libFuzzer refuses a changed program name.)
void AnchorPaths(int* argc, char*** argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    const std::filesystem::path start = std::filesystem::current_path();
    auto absolute = [&start](std::string_view path) {
        std::string text = (start / path).string();
        if (!path.empty() && path.back() == '/' && text.back() != '/') text += '/';
        return text;
    };
    bool hasArtifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string_view arg = (*argv)[i];
        std::string text(arg);
        if (i > 0 && !arg.empty() && arg[0] != '-' && arg[0] != '/') {
            text = absolute(arg);
        } else {
            for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                          "-merge_control_file=", "-features_dir="}) {
                if (arg.substr(0, flag.size()) != flag) continue;
                std::string_view value = arg.substr(flag.size());
                if (!value.empty() && value[0] != '/')
                    text = std::string(flag) + absolute(value);
                if (flag == "-artifact_prefix=") hasArtifactPrefix = true;
            }
        }
        texts.push_back(text);
    }
    if (!hasArtifactPrefix) texts.push_back("-artifact_prefix=" + start.string() + "/");
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}

}  // namespace

// Called by libFuzzer before it reads its flags: writes the seeds when asked. The work folder is
// entered only by the first input that needs it, so a fork or jobs parent, which runs no input,
// starts its children from where it was started.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (const char* folder = std::getenv("MOORFEN_FUZZ_WRITE_SEEDS")) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        fuzz::FolderSink sink{std::filesystem::absolute(folder)};
        fuzz::MakeSeeds(sink);
        std::exit(0);
    }
    AnchorPaths(argc, argv);
    // Damaged inputs are expected to fail: their reports and message boxes would only flood
    // the log and slow every run.
    platform::SetFailureReportSink([](const std::string&) {});
    platform::SetMessageBoxSink([](const std::string&, const std::string&) { return 1; });
    return 0;
}
