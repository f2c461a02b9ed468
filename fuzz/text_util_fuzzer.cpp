// Memory files and the text-table helpers: line reads of any buffer length, seeks and positions
// anywhere, field splitting and unquoting into fields of any size.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "shell/mem_file.h"
#include "shell/text_util.h"
#include "tools/content/chapter_tables_writer.h"

namespace {

// Buffers of exactly the size a caller promises, so one byte too many is caught.
struct Field {
    explicit Field(size_t size) : text(new char[size]), size(size) {}
    std::unique_ptr<char[]> text;
    size_t size;
};

void CheckLine(const char* line, int length, size_t cellSize, const std::string& delimiters) {
    size_t n = std::strlen(line);
    FUZZ_CHECK(n < static_cast<size_t>(length));
    FUZZ_CHECK(n == 0 || line[n - 1] != '\n');

    std::vector<Field> fields;
    for (int i = 0; i < 5; ++i) fields.emplace_back(SPLIT_FIELD_SIZE);
    SplitFields(line, delimiters.c_str(), fields[0].text.get(), fields[1].text.get(),
                fields[2].text.get(), fields[3].text.get(), fields[4].text.get());
    for (const Field& f : fields) FUZZ_CHECK(std::memchr(f.text.get(), 0, f.size) != nullptr);
    // A null output stops the filling there.
    SplitFields(line, delimiters.c_str(), fields[0].text.get(), nullptr, nullptr, nullptr, nullptr);

    Field unquoted(cellSize == 0 ? 1 : cellSize);
    unquoted.text[0] = 'x';
    CopyUnquoted(unquoted.text.get(), cellSize, line);
    if (cellSize > 0) FUZZ_CHECK(std::strlen(unquoted.text.get()) < cellSize);

    for (const std::string& cell : SplitCells(line, delimiters.c_str())) {
        FUZZ_CHECK(!cell.empty());
        FUZZ_CHECK(cell.find_first_of(delimiters) == std::string::npos);
        FUZZ_CHECK(StrStrNoCase(line, cell.c_str()) || n > 1023);
        Field text(SPLIT_FIELD_SIZE);
        CopyUnquoted(text.text.get(), text.size, cell.c_str());
        Field name(cellSize == 0 ? 1 : cellSize);
        GetFileName(name.text.get(), cellSize, cell.c_str());
        CompareNoCaseN(line, cell.c_str(), cellSize);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int lineLength = input.ConsumeIntegralInRange<int>(-1, 1100);
    const size_t cellSize = input.ConsumeIntegralInRange<size_t>(0, 300);
    const int32_t position = input.ConsumeIntegral<int32_t>();
    const long offset = input.ConsumeIntegral<long>();
    const int origin = input.ConsumeIntegralInRange<int>(-1, 3);
    const size_t readSize = input.ConsumeIntegralInRange<size_t>(0, 4096);
    const size_t elementSize = input.ConsumeIntegralInRange<size_t>(0, 64);
    // Delimiters travel as a C text: a zero byte ends them.
    const std::string delimiters =
        (input.ConsumeBool() ? std::string("\t\n") : input.ConsumeRandomLengthString(4)).c_str();
    const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
    MemFilePtr file = fuzz::MemFileOver(bytes.data(), bytes.size());

    std::vector<char> line(lineLength > 0 ? static_cast<size_t>(lineLength) : 1);
    int lines = 0;
    while (ReadTextLine(line.data(), lineLength, file.get())) {
        CheckLine(line.data(), lineLength, cellSize, delimiters);
        ++lines;
        FUZZ_CHECK(lines <= file->size);
    }
    FUZZ_CHECK(lineLength < 1 || file->size == 0 || file->pos >= file->size);

    // Reads after a seek or a stored position anywhere stay inside the data.
    std::vector<uint8_t> out(readSize);
    size_t count = elementSize == 0 ? 0 : readSize / elementSize;
    for (int step = 0; step < 2; ++step) {
        if (step == 0) {
            MemFileSeek(file.get(), offset, origin);
        } else {
            MemFileSetPos(file.get(), &position);
        }
        int32_t before = 0;
        MemFileGetPos(file.get(), &before);
        size_t got = MemFileRead(out.data(), elementSize, count, file.get());
        FUZZ_CHECK(got <= elementSize * count);
        FUZZ_CHECK(MemFileTell(file.get()) == before + static_cast<long>(got));
        MemFileSetPos(file.get(), &before);
        ReadTextLine(line.data(), lineLength, file.get());
    }
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    // Parameters come from the end of the input and the file from the front: each seed is a
    // table with a tail of parameter bytes.
    const std::string tail = std::string("\x01\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                         "\x00\x00\x00\x00\x01\x00\x20\x00\x00\x01\x02\x00", 25);
    content::ChapterTableWriter table;
    table.Heading("heading line")
        .Section("events")
        .Event("start", "scene change hall")
        .Row({content::QuotedCell("say \"hi\""), "\"\"\"\"", "a\\b\\c.png"})
        .Row({"key", "", "", "after empties"})
        .Row({std::string(600, 'w')});
    seeds.Add("table", table.Text() + tail);
    seeds.Add("no_newline_at_end", "one\ttwo\tthree\tfour\tfive\tsix" + tail);
    seeds.Add("bare_newlines", std::string("\n\r\n\r\r\n\n", 7) + tail);
    seeds.Add("quotes", "\"\"\t\"\t\"a\"\"b\"\t\"unclosed\n" + tail);
}
