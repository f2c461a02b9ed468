#pragma once
// A temporary game folder and save folder, a game state whose current profile is named, chapter
// tables packed into "data/text.dat", and a registered script engine. Every global the suite
// touches is put back afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/script_conditions.h"
#include "platform/system.h"
#include "shell/file_cache.h"
#include "shell/win_main.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", (folder_.Path() / "share").c_str(), 1);
        setenv("HOME", (folder_.Path() / "home").c_str(), 1);
        CopyText(g_windowTitle, sizeof g_windowTitle, "Moorfen Scripts");
        state_ = std::make_unique<CGameState>();
        state_->profiles[0].name = "Ann";
        loop_ = std::make_unique<CEventLoop>();
        ASSERT_EQ(g_pEventLoop, loop_.get());
        cache_ = std::make_unique<CFileCache>();
    }

    void TearDown() override {
        loop_.reset();
        ClearNodeData();
        cache_.reset();
        state_.reset();
        g_windowTitle[0] = '\0';
    }

    // Packs the tables (archive path, text) and opens them through a fresh file cache.
    void WriteTables(const std::vector<std::pair<std::string, std::string>>& tables) {
        content::ArchiveBuilder archive;
        for (const auto& [path, text] : tables) archive.Add(path, text);
        ASSERT_TRUE(folder_.WriteArchive("text", archive.Build()));
        cache_ = std::make_unique<CFileCache>();
    }

    PlayerProfile& Profile() { return state_->profiles[0]; }

    // The queue as "word/arg1/arg2/arg3/arg4", empty trailing arguments left off.
    std::vector<std::string> Queued() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < loop_->GetQueueLength(); ++i) {
            const ScriptCommand* c = loop_->GetQueuedCommand(i);
            std::string text = std::string(c->word) + "/" + std::string(c->arg1) + "/" +
                               std::string(c->arg2) + "/" + std::string(c->arg3) + "/" +
                               std::string(c->arg4);
            while (!text.empty() && text.back() == '/') text.pop_back();
            out.push_back(text);
        }
        return out;
    }

    // Frames of the given length until the engine is idle; the count, or -1 past the limit.
    int FramesUntilIdle(float seconds, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            loop_->Update(seconds);
            if (!loop_->IsBusy()) return frame;
        }
        return -1;
    }

    bool SlotWritten() const { return platform::IsRegularFile(state_->SlotPath(0)); }

    PlayerProfile SavedProfile() const {
        PlayerProfile saved;
        std::string bytes;
        bool read = platform::ReadWholeFile(state_->SlotPath(0), &bytes);
        if (read && bytes.size() == kProfileFileSize)
            DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &saved);
        return saved;
    }

    TempWorkFolder folder_;
    std::unique_ptr<CGameState> state_;
    std::unique_ptr<CFileCache> cache_;
    std::unique_ptr<CEventLoop> loop_;
};
