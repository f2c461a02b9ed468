/*
 * Holds the options and the player profiles in memory and moves them to and from fixed-size files.
 * Field visitors define the byte layout that encoding, decoding and the size checks share.
 * ReadOptions comes before ReadSlot, because the profile number in the options picks the slot; the
 * accessors then go through CurrentProfile. Changes stay in memory until WriteOptions or
 * WriteSlot, which both end in SaveRecord. The hint and skip meters live in the in-game bar during
 * play: ReadSlot pushes them there and WriteSlot collects them.
 */
#include "engine/game/game_state.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/game/in_game_bar.h"
#include "engine/game/interface_texts.h"
#include "platform/system.h"
#include "shell/text_util.h"
#include "shell/win_main.h"

CGameState* g_pGameState = nullptr;
namespace {

// Part of every save path, so changing it would leave existing saves unfound.
constexpr const char* kPublisherFolder = "Brindlow Entertainment";
constexpr uint8_t kMaxVolume = 11;
constexpr uint8_t kMaxGamma = 11;
constexpr uint8_t kMaxNode = 20;
constexpr uint8_t kMaxItemState = 5;
constexpr float kMaxHintSeconds = 45.0f;
constexpr float kMaxSkipSeconds = 120.0f;

// The file layouts, in file order; both directions of each codec walk these lists.
template <class Options, class Visitor>
constexpr void VisitOptionsFields(Options& o, Visitor&& field) {
    // The order of these calls is the file format. The record type is a template parameter so that
    // encoding can pass a const record and decoding a writable one.
    field(&o.profile, sizeof o.profile);
    field(&o.music, sizeof o.music);
    field(&o.sound, sizeof o.sound);
    field(&o.fullScreen, sizeof o.fullScreen);
    field(&o.gamma, sizeof o.gamma);
    field(&o.gameCursor, sizeof o.gameCursor);
    field(&o.reserved, sizeof o.reserved);
}

template <class Profile, class Visitor>
constexpr void VisitProfileFields(Profile& p, Visitor&& field) {
    field(&p.name, sizeof p.name);
    field(&p.lastScene, sizeof p.lastScene);
    field(&p.tagValues, sizeof p.tagValues);
    field(&p.itemStates, sizeof p.itemStates);
    field(&p.bookStates, sizeof p.bookStates);
    field(&p.node, sizeof p.node);
    field(&p.tutorialOff, sizeof p.tutorialOff);
    field(&p.hintSeconds, sizeof p.hintSeconds);
    field(&p.skipSeconds, sizeof p.skipSeconds);
    field(&p.hogList, sizeof p.hogList);
    field(&p.hogFound, sizeof p.hogFound);
}

constexpr size_t OptionsFieldsSize() {
    GameOptions o{};
    size_t total = 0;
    VisitOptionsFields(o, [&](const void*, size_t n) { total += n; });
    return total;
}

constexpr size_t ProfileFieldsSize() {
    PlayerProfile p{};
    size_t total = 0;
    VisitProfileFields(p, [&](const void*, size_t n) { total += n; });
    return total;
}

// A field added or resized without a matching change to the file size constant stops the build
// here. Two swapped fields keep the same sum, so their order is not covered.
static_assert(OptionsFieldsSize() == kOptionsFileSize);
static_assert(ProfileFieldsSize() == kProfileFileSize);

// Every field is a byte or a byte array, so the in-memory bytes are already little-endian.
template <class Record, class Visit>
void Encode(const Record& record, uint8_t* out, Visit visit) {
    size_t offset = 0;
    visit(record, [&](const void* p, size_t n) {
        std::memcpy(out + offset, p, n);
        offset += n;
    });
}

template <class Record, class Visit>
void Decode(const uint8_t* in, Record* record, Visit visit) {
    size_t offset = 0;
    visit(*record, [&](void* p, size_t n) {
        std::memcpy(p, in + offset, n);
        offset += n;
    });
}

struct FileCloser {
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

void SetDefaultOptions(GameOptions* o) {
    *o = GameOptions{};
    o->music = 7;
    o->sound = 7;
    o->fullScreen = 1;
    o->gamma = 5;
    o->gameCursor = 1;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kProfileCount; }

// The player's message: the interface text when the content has one, else a fixed text.
void ShowSaveFailureBox() {
    char caption[512] = "Error";
    char text[512] =
        "Your progress cannot be saved. You can play on, but what you do now may be lost "
        "when the game ends.";
    std::vector<InterfaceText> rows;
    if (LoadInterfaceTexts(&rows)) {
        char found[512];
        if (GetInterfaceText(rows, "nosave", found)) CopyText(text, sizeof text, found);
        if (GetInterfaceText(rows, "error1", found)) CopyText(caption, sizeof caption, found);
    }
    platform::MessageBox(text, caption);
}

uint8_t MeterByte(float seconds, float max) {
    if (!(seconds > 0.0f)) return 0;  // also NaN
    // Capped before the cast, since a float beyond a byte's range has no defined conversion. With
    // a cap of 45, 37.9 becomes 37 and 50 becomes 45.
    return static_cast<uint8_t>(std::trunc(std::min(seconds, max)));
}

}  // namespace

void EncodeOptions(const GameOptions& options, uint8_t out[kOptionsFileSize]) {
    Encode(options, out, [](auto& r, auto&& f) { VisitOptionsFields(r, f); });
}

void DecodeOptions(const uint8_t in[kOptionsFileSize], GameOptions* options) {
    Decode(in, options, [](auto& r, auto&& f) { VisitOptionsFields(r, f); });
}

// A single value out of range rejects the whole record, and ReadOptions then falls back to the
// defaults for all of it.
bool OptionsAreValid(const GameOptions& o) {
    if (o.profile >= kProfileCount || o.music > kMaxVolume || o.sound > kMaxVolume ||
        o.fullScreen > 1 || o.gamma > kMaxGamma || o.gameCursor > 1)
        return false;
    return std::all_of(std::begin(o.reserved), std::end(o.reserved),
                       [](uint8_t b) { return b == 0; });
}

void EncodeProfile(const PlayerProfile& profile, uint8_t out[kProfileFileSize]) {
    Encode(profile, out, [](auto& r, auto&& f) { VisitProfileFields(r, f); });
}

bool DecodeProfile(const uint8_t in[kProfileFileSize], PlayerProfile* profile) {
    // Decoded straight into the caller's record, so a failed check has to reset it; otherwise a
    // rejected slot would leave its bad values in the profile.
    Decode(in, profile, [](auto& r, auto&& f) { VisitProfileFields(r, f); });
    // The name's length is counted from the record's start: a 16-character name passes when
    // the next field begins with a zero byte.
    bool valid = std::memchr(in, 0, sizeof profile->name + 1) != nullptr &&
                 profile->node <= kMaxNode && profile->tutorialOff <= 1;
    for (uint8_t s : profile->itemStates) valid = valid && s <= kMaxItemState;
    for (uint8_t s : profile->bookStates) valid = valid && s <= kMaxItemState;
    if (!valid) {
        *profile = PlayerProfile{};
        return false;
    }
    // Names without a terminator in their field are cut to fit it.
    profile->name.text[sizeof profile->name.text - 1] = '\0';
    profile->lastScene.text[sizeof profile->lastScene.text - 1] = '\0';
    return true;
}

CGameState::CGameState() {
    SetDefaultOptions(&options);
    // The latest object built becomes the global one. The destructor clears the pointer only if it
    // still refers to that object, so destroying an older one leaves a newer one in place.
    g_pGameState = this;
}

CGameState::~CGameState() {
    if (g_pGameState == this) g_pGameState = nullptr;
}

// An empty result means there is no data folder, and the path methods pass it on as an empty path.
// The window title is part of the path, so it must be set before the first read; changing it later
// would point to another folder.
std::string CGameState::SaveFolder() const {
    std::string data = platform::AppDataFolder();
    if (data.empty()) return "";
    std::string folder = data + "/" + kPublisherFolder;
    // The title is content text; file names on Linux are UTF-8.
    std::string title = platform::SafeFileName(platform::Cp1252ToUtf8(g_windowTitle));
    if (!title.empty()) folder += "/" + title;
    return folder;
}

std::string CGameState::OptionsPath() const {
    std::string folder = SaveFolder();
    return folder.empty() ? "" : folder + "/options.mor";
}

std::string CGameState::SlotPath(int slot) const {
    std::string folder = SaveFolder();
    return folder.empty() ? "" : folder + "/slot" + std::to_string(slot) + ".mor";
}

void CGameState::ReadOptions() {
    std::string path = OptionsPath();
    if (path.empty()) return;
    // Anything but a regular file (a FIFO would block here) counts as no options file.
    FilePtr file(platform::OpenRegularFileStream(path));
    if (!file) {
        // With no file the options stay as they are, and the folder is made ready for the first
        // save.
        platform::CreateDirectory(SaveFolder());
        return;
    }
    uint8_t bytes[kOptionsFileSize];
    // Read into a local record, so a short or invalid file cannot leave options partly changed; it
    // brings the defaults back instead.
    GameOptions read{};
    bool whole = ReadBytes(bytes, sizeof bytes, file.get()) == 1;
    if (whole) DecodeOptions(bytes, &read);
    if (whole && OptionsAreValid(read)) options = read;
    else SetDefaultOptions(&options);
}

bool CGameState::WriteOptions() {
    uint8_t bytes[kOptionsFileSize];
    EncodeOptions(options, bytes);
    return SaveRecord(OptionsPath(), bytes, sizeof bytes);
}

// A missing file leaves the profile in memory untouched, while a damaged one leaves it empty: a
// short read clears it here, and DecodeProfile clears it on bad values. SLOT_NO_FILE is also the
// answer for a profile number out of range.
int CGameState::ReadSlot() {
    if (!ValidSlot(options.profile)) return SLOT_NO_FILE;
    PlayerProfile& profile = profiles[options.profile];
    FilePtr file(platform::OpenRegularFileStream(SlotPath(options.profile)));
    int status = SLOT_LOADED;
    if (!file) {
        status = SLOT_NO_FILE;
    } else {
        uint8_t bytes[kProfileFileSize];
        if (ReadBytes(bytes, sizeof bytes, file.get()) != 1) {
            profile = PlayerProfile{};
            status = SLOT_DAMAGED;
        } else if (!DecodeProfile(bytes, &profile)) {
            status = SLOT_DAMAGED;
        }
    }
    // A missing or damaged slot leaves the bar's meters as they are.
    if (status == SLOT_LOADED)
        SetBarMeters(std::min<float>(profile.hintSeconds, kMaxHintSeconds),
                     std::min<float>(profile.skipSeconds, kMaxSkipSeconds));
    return status;
}

bool CGameState::WriteSlot() {
    if (!ValidSlot(options.profile)) return false;
    PlayerProfile& profile = profiles[options.profile];
    // A profile without a name has nothing to save: that counts as success and no file is written.
    if (profile.name.empty()) return true;
    // The live meters are in the bar, so they are fetched just before encoding. Without a bar the
    // bytes already in the profile are saved.
    if (g_pInGameBar) {
        profile.hintSeconds = MeterByte(g_pInGameBar->m_hintMeter, kMaxHintSeconds);
        profile.skipSeconds = MeterByte(g_pInGameBar->m_skipMeter, kMaxSkipSeconds);
    }
    uint8_t bytes[kProfileFileSize];
    EncodeProfile(profile, bytes);
    return SaveRecord(SlotPath(options.profile), bytes, sizeof bytes);
}

bool CGameState::MoveSlot(int from, int to) {
    if (!ValidSlot(from) || !ValidSlot(to)) return false;
    // Must return before the lines below: copying a profile onto itself and then clearing it would
    // erase it.
    if (from == to) return true;
    // Memory moves before the files are looked at. When a later step returns false, the profile
    // already sits in its new slot in memory while its file still has the old number.
    profiles[to] = profiles[from];
    profiles[from] = PlayerProfile{};
    std::string source = SlotPath(from);
    if (!platform::IsRegularFile(source)) return true;
    std::string target = SlotPath(to);
    // The rename never replaces: a file already there is another save, and both are kept.
    if (platform::IsRegularFile(target)) {
        platform::ReportFailure("move save", source, "slot " + std::to_string(to) +
                                                         " already has a file; both are kept");
        return false;
    }
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        platform::ReportFailure("move save", source, std::strerror(errno));
        return false;
    }
    return true;
}

bool CGameState::DeleteSlot() {
    CurrentProfile() = PlayerProfile{};
    if (!ValidSlot(options.profile)) return true;
    std::string path = SlotPath(options.profile);
    if (!platform::IsRegularFile(path)) return true;
    if (std::remove(path.c_str()) == 0) return true;
    platform::ReportFailure("delete save", path, std::strerror(errno));
    return false;
}

// Starts the player over: apart from the name everything goes, book states and chapter included.
void CGameState::ResetProfile() {
    PlayerProfile& profile = CurrentProfile();
    FixedText<16> name = profile.name;
    profile = PlayerProfile{};
    profile.name = name;
    SetBarMeters(0.0f, 0.0f);
}

// Clears what belongs to the chapter being played. Unlike ResetProfile it keeps the chapter
// number, the book states and the tutorial flag as well as the name. StartNode calls it before
// loading the tables, so that new tag and item rows read zeros.
void CGameState::ResetNodeProgress() {
    PlayerProfile& profile = CurrentProfile();
    profile.lastScene = FixedText<16>{};
    std::fill(std::begin(profile.tagValues), std::end(profile.tagValues), 0);
    std::fill(std::begin(profile.itemStates), std::end(profile.itemStates), 0);
    std::memset(profile.hogList, 0, sizeof profile.hogList);
    std::memset(profile.hogFound, 0, sizeof profile.hogFound);
    profile.hintSeconds = 0;
    profile.skipSeconds = 0;
    SetBarMeters(0.0f, 0.0f);
}

PlayerProfile& CGameState::CurrentProfile() {
    if (ValidSlot(options.profile)) return profiles[options.profile];
    // Emptied again on each such call, so without a valid slot writes vanish and reads give
    // defaults, and callers need no null check.
    scratch_ = PlayerProfile{};
    return scratch_;
}

uint8_t CGameState::GetItemState(int16_t index) {
    // The index is a table row number and can run past the array; such a row reads 0 here, and
    // SetItemState drops it.
    return index >= 0 && index < kItemCount ? CurrentProfile().itemStates[index] : 0;
}

void CGameState::SetItemState(int16_t index, uint8_t state) {
    if (index >= 0 && index < kItemCount) CurrentProfile().itemStates[index] = state;
}

uint8_t CGameState::GetBookState(int16_t index) {
    return index >= 0 && index < kBookCount ? CurrentProfile().bookStates[index] : 0;
}

void CGameState::SetBookState(int16_t index, uint8_t state) {
    if (index >= 0 && index < kBookCount) CurrentProfile().bookStates[index] = state;
}

uint8_t CGameState::GetTagValue(int16_t index) {
    return index >= 0 && index < kTagCount ? CurrentProfile().tagValues[index] : 0;
}

void CGameState::SetTagValue(int16_t index, int16_t value) {
    // The mask keeps the low byte: 300 is saved as 44 and -1 as 255.
    if (index >= 0 && index < kTagCount)
        CurrentProfile().tagValues[index] = static_cast<uint8_t>(value & 0xFF);
}

namespace {

using HogRecords = uint8_t[kHogSlotCount][kHogRecordSize];

// A slot outside the records reads as zeros and writes nothing.
void ReadHogRecord(const HogRecords& records, int16_t slot, uint8_t* out) {
    if (!out) return;
    if (slot >= 0 && slot < kHogSlotCount)
        std::memcpy(out, records[slot], kHogRecordSize);
    else
        std::memset(out, 0, kHogRecordSize);
}

void WriteHogRecord(HogRecords& records, int16_t slot, const uint8_t* in) {
    if (in && slot >= 0 && slot < kHogSlotCount) std::memcpy(records[slot], in, kHogRecordSize);
}

}  // namespace

// An array parameter is really a pointer, so its size is not enforced by the compiler: out needs
// room for kHogRecordSize bytes. A null out is skipped by the helper.
void CGameState::GetHogList(int16_t slot, uint8_t out[kHogRecordSize]) {
    ReadHogRecord(CurrentProfile().hogList, slot, out);
}

void CGameState::SetHogList(int16_t slot, const uint8_t list[kHogRecordSize]) {
    WriteHogRecord(CurrentProfile().hogList, slot, list);
}

void CGameState::GetHogFound(int16_t slot, uint8_t out[kHogRecordSize]) {
    ReadHogRecord(CurrentProfile().hogFound, slot, out);
}

void CGameState::SetHogFound(int16_t slot, const uint8_t found[kHogRecordSize]) {
    WriteHogRecord(CurrentProfile().hogFound, slot, found);
}

uint8_t CGameState::GetNode() { return CurrentProfile().node; }
// Callers must keep the value at or below kMaxNode, since DecodeProfile rejects a slot that holds
// a higher one.
void CGameState::SetNode(uint8_t node) { CurrentProfile().node = node; }
uint8_t CGameState::GetTutorialOff() { return CurrentProfile().tutorialOff; }
void CGameState::SetTutorialOff(uint8_t flag) { CurrentProfile().tutorialOff = flag; }

void CGameState::GetLastScene(char* out, size_t outSize) {
    if (out) CopyText(out, outSize, CurrentProfile().lastScene);
}

// The whole field is replaced, so no bytes of a longer earlier name reach the file.
void CGameState::SetLastScene(const char* name) {
    CurrentProfile().lastScene = FixedText<16>(name ? name : "");
}

void CGameState::SetBarMeters(float hintSeconds, float skipSeconds) {
    if (!g_pInGameBar) return;
    g_pInGameBar->m_hintMeter = std::clamp(hintSeconds, 0.0f, kHintMeterFull);
    g_pInGameBar->m_skipMeter = std::clamp(skipSeconds, 0.0f, kSkipMeterFull);
}

// Written to a temporary file beside the target and renamed over it, so a crash or a full
// disk at any byte leaves the previous file whole. Every failure gets its line on standard
// error; the player is told once per run.
bool CGameState::SaveRecord(const std::string& path, const uint8_t* bytes, size_t size) {
    std::string why;
    // The folder is normally made by ReadOptions; it may have gone since.
    const bool saved = platform::CreateDirectory(SaveFolder(), &why) &&
                       platform::WriteFileAtomically(path, bytes, size, &why);
    if (saved) return true;
    // The reason comes from whichever step failed, as a folder that cannot be made stops the chain
    // before the write. An empty path is reported as "progress".
    platform::ReportFailure("save", path.empty() ? "progress" : path, why);
    if (!saveFailureShown_) {
        // Set before the box opens, so a save that fails while it is on screen does not open a
        // second one. Later failures are still reported and still return false.
        saveFailureShown_ = true;
        ShowSaveFailureBox();
    }
    return false;
}
