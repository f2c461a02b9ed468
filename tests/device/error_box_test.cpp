#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"

namespace {

struct Box {
    std::string caption;
    std::string text;
};

// Error boxes shown in a temporary working folder, recorded instead of shown.
class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
            boxes_.push_back({caption, text});
            return platform::IDOK;
        });
    }
    void TearDown() override {
        cache_.reset();
        platform::SetMessageBoxSink(nullptr);
    }

    void WriteTable(const std::string& table) {
        content::ArchiveBuilder archive;
        archive.Add("text\\interface.txt", table);
        ASSERT_TRUE(archive.WriteTo("data/text.dat"));
    }

    Box Show(const char* captionKey, const char* textKey) {
        cache_ = std::make_unique<CFileCache>();
        boxes_.clear();
        EXPECT_EQ(ShowErrorBox(captionKey, textKey), platform::IDOK);
        EXPECT_EQ(boxes_.size(), 1u);
        return boxes_.empty() ? Box{} : boxes_.back();
    }

    TempWorkFolder folder_;
    std::unique_ptr<CFileCache> cache_;
    std::vector<Box> boxes_;
};

TEST_F(ErrorBoxTest, KeysAreLookedUpInTheInterfaceTexts) {
    WriteTable(
        "key\ttext\tlocal\n"
        "error1\tMoorfen Error\t0\n"
        "error2\t\"Another \"\"Moorfen\"\" is running\"\n"
        "ERROR5\tNot enough memory\tx\n"
        "error6\tDirectX\tThe graphics device could not be started\n"
        "error6\tDirectX failed\n"
        "resolution2\tfirst\n"
        "resolution2\tsecond\t\"Your screen is too small\"\n"
        "\t\t\t\t\t\t\n"
        "error7\n"
        "title\tMoorfen\n"
        "\n"
        "error9\tafter the end\n");
    struct Case {
        const char* captionKey;
        const char* textKey;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        // A third cell of "0" or of one character keeps the second.
        {"error1", "error5", "Moorfen Error", "Not enough memory"},
        {"error1", "error2", "Moorfen Error", "Another \"Moorfen\" is running"},
        // The last matching row wins, with its third cell when that replaces the text.
        {"error1", "error6", "Moorfen Error", "DirectX failed"},
        {"error1", "resolution2", "Moorfen Error", "Your screen is too small"},
        // Caption and text are found independently; keys ignore case.
        {"Error5", "ERROR1", "Not enough memory", "Moorfen Error"},
        // A row of tabs alone does not end the table; a key without a text cell has no text.
        {"title", "error7", "Moorfen", ""},
        // Unknown keys, and rows after the end of the table.
        {"nothing", "error9", "Interface Text Not Found", "Interface Text Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.captionKey) + " / " + c.textKey);
        Box box = Show(c.captionKey, c.textKey);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, c.text);
    }
}

TEST_F(ErrorBoxTest, WithoutTheFileTheBoxStillExplainsItself) {
    Box box = Show("error1", "error6");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Invalid error message");
}

TEST_F(ErrorBoxTest, LongTextsAreCutToTheLineLength) {
    WriteTable("key\ttext\n" "error1\tCaption\n" "long\t" + std::string(700, 'a') + "\n");
    Box box = Show("error1", "long");
    EXPECT_EQ(box.caption, "Caption");
    EXPECT_LE(box.text.size(), 511u);
    EXPECT_EQ(box.text.find_first_not_of('a'), std::string::npos);
}

}  // namespace
