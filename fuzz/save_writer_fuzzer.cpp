// The save writer facing what may have been planted in the save folder: links (to a file of
// the player's outside it, to nothing, to other saves), FIFOs, folders and stale files, under
// the names of the saves and of their temporaries. The input plants, then runs saves, reads,
// moves and deletes. Nothing outside the folder may change, a save that succeeds leaves exactly
// its record as a plain file, one that fails leaves the previous file as it was, and nothing
// blocks (a FIFO opened for reading or writing would hang the run).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/game/game_state.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/system.h"
#include "shell/text_util.h"
#include "shell/win_main.h"

namespace {

namespace fs = std::filesystem;

// Content of the victim file outside the save folder. It is compared whole after every step, so a
// write that went through a planted link shows up.
constexpr const char* kPrecious = "the player's own file";

// Reads the input as a run of small choices. Past the end Next gives 0, so a step that has begun
// can finish without checks of its own, and the same input repeats the same run. The bytes are
// borrowed and must outlive the reader.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    // The first byte, modulo most + 1, is the length and the characters follow: with a limit of
    // 15, the bytes 3 'A' 'n' 'n' give "Ann".
    std::string Text(size_t most) {
        size_t n = std::min<size_t>(Next() % (most + 1), size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Gives four names for each file, options first, so slot N starts at index 4 * (N + 1) and
// "slot0.mor.tmp" is 5. Plant picks by this index: changing the order or the suffixes changes what
// existing inputs plant.
std::vector<std::string> SaveNames() {
    std::vector<std::string> names;
    std::vector<std::string> files = {"options.mor"};
    for (int slot = 0; slot < kProfileCount; ++slot)
        files.push_back("slot" + std::to_string(slot) + ".mor");
    for (const std::string& file : files)
        for (const char* suffix : {"", ".tmp", ".tmp-AbC123", ".tmp-zzzzzz"})
            names.push_back(file + suffix);
    return names;
}

// What lies at a path, without following a link: its kind and, for a plain file, its bytes.
struct Found {
    enum Kind { NONE, FILE, LINK, FIFO, FOLDER, OTHER } kind = NONE;
    // Stays empty for every kind but FILE, so for the others equality compares the kind alone.
    std::string bytes;
    bool operator==(const Found&) const = default;
};

// Uses lstat so that a link is reported as itself, and opens only regular files: opening a planted
// FIFO here would block the fuzzer. A missing path gives NONE, which lets "still absent" count as
// unchanged.
Found Look(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) return {Found::LINK, {}};
    if (S_ISFIFO(st.st_mode)) return {Found::FIFO, {}};
    if (S_ISDIR(st.st_mode)) return {Found::FOLDER, {}};
    if (!S_ISREG(st.st_mode)) return {Found::OTHER, {}};
    Found found{Found::FILE, {}};
    platform::ReadWholeFile(path, &found.bytes);
    return found;
}

// Sorted because directory order is unspecified and the result is compared with a fixed list. A
// folder that cannot be read gives an empty or partial list, not an exception.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The size is passed explicitly so that zero bytes inside a record are kept.
std::string Record(const uint8_t* bytes, size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// Takes one byte for the name and one for the kind; some kinds read more. Errors are ignored, as a
// plant that fails only leaves the name free.
void Plant(Bytes& in, const std::string& folder, const std::string& outside) {
    static const std::vector<std::string> names = SaveNames();
    const std::string path = folder + "/" + names[in.Next() % names.size()];
    std::error_code ec;
    // Asks about the link itself: plain exists would follow a dangling link, report nothing there
    // and let a second plant go ahead.
    if (fs::exists(fs::symlink_status(path, ec))) return;
    switch (in.Next() % 8) {
        case 0: fs::create_symlink(outside + "/victim", path, ec); break;
        // This target does not exist, so a save that followed the link would create it, and the
        // listing of the outside folder would show the new name.
        case 1: fs::create_symlink(outside + "/made_by_a_save", path, ec); break;
        // The second name may be absent or the same as the first, which gives dangling links and
        // loops.
        case 2: fs::create_symlink(folder + "/" + names[in.Next() % names.size()], path, ec); break;
        case 3: ::mkfifo(path.c_str(), 0600); break;
        // A folder with something in it can be neither replaced by a rename nor removed by a plain
        // delete, unlike the empty one below.
        case 4: fs::create_directories(path + "/inside", ec); break;
        case 5: fs::create_directory(path, ec); break;
        case 6: fs::create_symlink(outside, path, ec); break;
        default: fuzz::WriteFile(path, in.Text(300)); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first call points HOME and XDG_DATA_HOME into a temporary folder, so it must come before
    // the save folder is asked for: that folder is deleted with all its content below.
    const std::string root = fuzz::WorkFolder();
    CopyText(g_windowTitle, sizeof g_windowTitle, "Moorfen Fuzz");
    CGameState state;
    const std::string folder = state.SaveFolder();
    const std::string outside = root + "/outside";
    std::error_code ec;
    // Each input starts with empty folders. remove_all deletes links themselves and does not go
    // through them.
    fs::remove_all(folder, ec);
    fs::remove_all(outside, ec);
    fs::create_directories(folder, ec);
    fs::create_directories(outside, ec);
    if (!fuzz::WriteFile(outside + "/victim", kPrecious)) return 0;

    Bytes in(data, size);
    for (int plants = in.Next() % 12; plants > 0; --plants) Plant(in, folder, outside);

    // The step limit bounds the time an input can take, however long it is.
    for (int step = 0; step < 24 && !in.Empty(); ++step) {
        const uint8_t op = in.Next() % 6;
        // Read for every operation, even those on the options, so each step starts with the same
        // two bytes.
        const int slot = in.Next() % kProfileCount;
        // WriteSlot, ReadSlot and DeleteSlot take no slot number. The active profile is set again
        // each step, so that it agrees with target whatever an earlier operation left.
        state.options.profile = uint8_t(slot);
        const std::string target = op == 1 ? state.OptionsPath() : state.SlotPath(slot);
        // Taken before the operation, as the checks below compare against it.
        const Found before = Look(target);
        const std::vector<std::string> entriesBefore = Entries(folder);
        switch (op) {
            case 0: {
                PlayerProfile& profile = state.profiles[slot];
                // c_str cuts the name at its first zero byte, so a text starting with zero is an
                // empty name.
                profile.name = in.Text(15).c_str();
                profile.node = in.Next() % 21;
                const bool saved = state.WriteSlot();
                uint8_t record[kProfileFileSize];
                EncodeProfile(profile, record);
                // A profile without a name is not written: the call must report success and leave
                // whatever lies at the path.
                if (profile.name.empty()) {
                    FUZZ_CHECK(saved && Look(target) == before);
                } else if (saved) {
                    // The kind is compared too, so a link leading to the right bytes still fails.
                    FUZZ_CHECK(Look(target) == (Found{Found::FILE, Record(record, sizeof record)}));
                } else {
                    FUZZ_CHECK(Look(target) == before);
                }
                break;
            }
            case 1: {
                state.options.music = in.Next() % 12;
                const bool saved = state.WriteOptions();
                uint8_t record[kOptionsFileSize];
                EncodeOptions(state.options, record);
                if (saved)
                    FUZZ_CHECK(Look(target) == (Found{Found::FILE, Record(record, sizeof record)}));
                else
                    FUZZ_CHECK(Look(target) == before);
                break;
            }
            case 2: {
                const int status = state.ReadSlot();
                FUZZ_CHECK(status >= CGameState::SLOT_LOADED && status <= CGameState::SLOT_DAMAGED);
                FUZZ_CHECK(Look(target) == before);
                break;
            }
            case 3:
                state.ReadOptions();
                // Whatever was found on disk, the options left in memory must be valid.
                FUZZ_CHECK(OptionsAreValid(state.options));
                break;
            // Source and destination may be the same slot. Moves and deletes have no check of
            // their own, only those after the switch.
            case 4: state.MoveSlot(slot, in.Next() % kProfileCount); break;
            default: state.DeleteSlot(); break;
        }
        // A failed save leaves no temporary of its own behind.
        for (const std::string& name : Entries(folder)) {
            if (name.find(".tmp-") == std::string::npos) continue;
            const bool planted = std::find(entriesBefore.begin(), entriesBefore.end(), name) !=
                                 entriesBefore.end();
            // Only the two saves, operations 0 and 1, are held to this; a name that was there
            // before the step is allowed.
            FUZZ_CHECK(planted || op > 1);
        }
        // Nothing outside the save folder changes, whatever the links point to.
        FUZZ_CHECK(Look(outside + "/victim") == (Found{Found::FILE, kPrecious}));
        FUZZ_CHECK(Entries(outside) == std::vector<std::string>{"victim"});
    }
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    const std::vector<std::string> names = SaveNames();
    auto index = [&](const std::string& name) {
        // A name that is not in the list would give the list's size, which Plant's modulo turns
        // into entry 0.
        return char(std::find(names.begin(), names.end(), name) - names.begin());
    };
    std::string links;
    // The number of plants, then a name and a kind for each.
    links += char(4);
    links += index("slot0.mor.tmp"), links += char(0);
    links += index("options.mor.tmp"), links += char(1);
    links += index("slot1.mor"), links += char(0);
    links += index("slot2.mor.tmp-AbC123"), links += char(3);
    // Operation 0, slot 0, a name of 3 characters, then node 4. The brace list keeps the zero
    // bytes, where a plain literal would end at the first.
    links += std::string{0, 0, 3, 'A', 'n', 'n', 4};  // save slot 0 as "Ann"
    links += std::string{1, 0, 5};                    // options
    links += std::string{0, 1, 3, 'B', 'e', 'a', 2};  // slot 1 is a link: refused
    links += std::string{4, 0, 2, 5, 2};              // move 0 to 2, delete 2, read 2
    seeds.Add("planted_links", links);
    std::string folders;
    folders += char(3);
    folders += index("slot0.mor"), folders += char(4);
    folders += index("slot3.mor.tmp"), folders += char(5);
    // Kind 7 plants a plain file: length 4, then its text.
    folders += index("slot4.mor"), folders += char(7), folders += char(4), folders += "Old!";
    // Saves "Al" to slot 0 (a folder) and "Zo" to slot 3, reads slot 4, reads the options, moves 4
    // to 3, then reads the options again.
    folders += std::string{0, 0, 2, 'A', 'l', 0, 0, 3, 2, 'Z', 'o', 1, 2, 4, 3, 1, 4, 4, 3, 3, 0};
    seeds.Add("folders_and_files", folders);
}
