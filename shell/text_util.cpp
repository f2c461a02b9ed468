/*
 * Cuts lines of table text into cells, copies and compares names, and moves save records to and
 * from disk. A line read by ReadTextLine can be cut by SplitCells, or by SplitFields on top of it,
 * and a quoted cell then cleaned by CopyUnquoted. The split, compare and copy helpers take null
 * text as empty, and copies into caller buffers go through CopyText with the buffer's size. No
 * state is kept between calls.
 */
#include "shell/text_util.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/system.h"
#include "shell/fixed_text.h"

namespace {

// The C locale's tolower, independent of whatever locale a library may have set.
unsigned char FoldCase(unsigned char c) {
    // Bytes of 128 and above pass unchanged, so letters outside ASCII match only byte for byte.
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// A view cut at the limit has no terminator at its end, so it must be copied before it is used as
// a C string.
std::string_view Limited(const char* text, size_t limit) {
    if (!text) return {};
    return std::string_view(text, strnlen(text, limit));
}

void EmptyIfGiven(char* field) {
    if (field) field[0] = '\0';
}

}  // namespace

MemFile* OpenTextFile(const char* path) {
    return MemFileOpen(path, "rb");
}

char* ReadTextLine(char* buffer, int length, MemFile* file) {
    if (!MemFileGets(buffer, length, file)) return nullptr;
    size_t n = std::strlen(buffer);
    if (n > 0 && buffer[n - 1] == '\n') buffer[--n] = '\0';
    // Runs after the '\n' check so that "a\r\n" loses both. A blank line comes back as an empty
    // buffer, not as null.
    if (n > 0 && buffer[n - 1] == '\r') buffer[--n] = '\0';
    return buffer;
}

void CopyUnquoted(char* dst, size_t dstSize, const char* cell) {
    if (!dst || dstSize == 0) return;
    std::string_view text = cell ? cell : "";
    if (!text.empty() && text.front() == '"' && text.back() == '"') {
        text.remove_prefix(1);
        // A cell of one lone quote has the same character at front and back; it is already gone
        // here, hence the second test for empty.
        if (!text.empty() && text.back() == '"') text.remove_suffix(1);
    }
    // Every run of double quotes becomes one quote.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The cell "say ""hi""" with its outer quotes gone is say ""hi"", and comes out as say
        // "hi".
        if (c == '"' && !out.empty() && out.back() == '"') continue;
        out.push_back(c);
    }
    CopyText(dst, dstSize, out);
}

void SplitFields(const char* text, const char* delimiters, char* f1, char* f2, char* f3, char* f4,
                 char* rest) {
    char* fields[4] = {f1, f2, f3, f4};
    // The outputs are emptied before text is read, so text must not be one of them.
    for (char* field : fields) EmptyIfGiven(field);
    EmptyIfGiven(rest);

    std::vector<std::string> tokens =
        SplitCells(std::string(Limited(text, SPLIT_FIELD_SIZE - 1)).c_str(), delimiters);
    size_t next = 0;
    for (char* field : fields) {
        // The first null output ends the filling; rest then stays empty.
        if (!field) return;
        if (next < tokens.size()) CopyText(field, SPLIT_FIELD_SIZE, tokens[next++]);
    }
    if (!rest) return;
    std::string joined;
    // Leftover tokens are joined without their delimiters: "a b c d e f" cut at spaces leaves
    // "ef".
    for (; next < tokens.size(); ++next) joined += tokens[next];
    CopyText(rest, SPLIT_FIELD_SIZE, joined);
}

std::vector<std::string> SplitCells(const char* line, const char* delimiters) {
    std::vector<std::string> cells;
    if (!line) return cells;
    std::string_view text = line;
    std::string_view delims = delimiters ? delimiters : "";
    size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(delims, pos);
        if (pos == std::string_view::npos) break;
        // For "a\t\tb" the first cell ends at 1 and the next search lands on 3. With no delimiters
        // the whole line is one cell.
        size_t end = text.find_first_of(delims, pos);
        if (end == std::string_view::npos) end = text.size();
        cells.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return cells;
}

bool StrStrNoCase(const char* text, const char* part) {
    std::string_view haystack = Limited(text, 1023);
    std::string_view needle = Limited(part, 1023);
    // An empty or null part is found in any text, even a null one.
    if (needle.empty()) return true;
    if (needle.size() > haystack.size()) return false;
    for (size_t start = 0; start + needle.size() <= haystack.size(); ++start) {
        size_t i = 0;
        while (i < needle.size() &&
               FoldCase(static_cast<unsigned char>(haystack[start + i])) ==
                   FoldCase(static_cast<unsigned char>(needle[i])))
            ++i;
        if (i == needle.size()) return true;
    }
    return false;
}

int CompareNoCase(const char* a, const char* b) {
    return CompareNoCaseN(a, b, SIZE_MAX);
}

int CompareNoCaseN(const char* a, const char* b, size_t n) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (size_t i = 0; i < n; ++i) {
        int cx = FoldCase(x[i]), cy = FoldCase(y[i]);
        // Stopping at a shared terminator keeps the loop inside both texts, even with n at
        // SIZE_MAX.
        if (cx != cy || cx == 0) return cx - cy;
    }
    return 0;
}

void GetFileName(char* dst, size_t dstSize, const char* path) {
    if (!dst || dstSize == 0) return;
    const char* name = path ? path : "";
    // Only backslashes separate folders here; a path that ends in one gives an empty name.
    if (const char* slash = std::strrchr(name, '\\')) name = slash + 1;
    CopyText(dst, dstSize, name);
}

bool FileExists(const char* path) {
    // A longer path would be cut to a different name; it names no file of ours.
    if (!path || !path[0] || strnlen(path, 256) > 255) return false;
    std::optional<std::string> resolved = platform::ResolvePath(path);
    return resolved && platform::IsRegularFile(*resolved);
}

void OnFileAccess(const char* /*path*/) {}

void DebugLog(const char* /*format*/, ...) {}

size_t ReadInt32(int32_t* value, FILE* file) {
    uint8_t bytes[4] = {};
    size_t read = file ? std::fread(bytes, sizeof bytes, 1, file) : 0;
    uint32_t v = 0;
    // The bytes are little-endian: 01 02 00 00 gives 513. A short read leaves the value 0 and
    // returns 0.
    if (read == 1)
        v = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    if (value) *value = static_cast<int32_t>(v);
    return read;
}

int WriteBytes(const void* data, size_t length, FILE* file) {
    if (!file || (!data && length > 0)) return 0;
    if (length == 0) return 1;
    return std::fwrite(data, length, 1, file) == 1 ? 1 : 0;
}

int ReadBytes(void* buffer, size_t length, FILE* file) {
    if (!file || (!buffer && length > 0)) return 0;
    // fread with a size of zero returns 0, which would look like a failure.
    if (length == 0) return 1;
    return std::fread(buffer, length, 1, file) == 1 ? 1 : 0;
}
