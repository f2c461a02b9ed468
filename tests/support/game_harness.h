#pragma once
// Boots the real game headless on a content folder of the test's own: a temporary working folder
// and save folder, a fake clock stepped by hand and a recording message-box sink. Frames run one
// at a time; what the game does is read back from the script queue, the message boxes and the
// probe controller, which records the buttons and characters its scene receives.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/win_types.h"
#include "tools/content/archive_builder.h"

namespace testing_support {

struct RecordedBox {
    std::string caption;
    std::string text;
};

class GameHarness {
public:
    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    const std::string& WorkDir() const { return m_workDir; }
    const std::string& DataHome() const { return m_dataHome; }

    // Content: "data/<folder>.dat" in the working folder.
    void WriteArchive(const std::string& folder, const content::ArchiveBuilder& archive);
    // "text\interface.txt" with a heading line and the given rows (cells joined by tabs).
    void WriteInterfaceTexts(const std::vector<std::vector<std::string>>& rows);
    // The standard interface texts: title and every start-up message.
    void WriteDefaultInterfaceTexts(const std::string& title = "Moorfen Test");
    // The options file in the save folder of the given title.
    void WriteOptions(const std::string& title, const uint8_t bytes[16]);
    bool ReadOptions(const std::string& title, uint8_t bytes[16]) const;
    std::string SaveFolder(const std::string& title) const;

    void SetDesktop(int width, int height);

    // Start-up as the program runs it; false when the program would end there.
    bool Start();
    // Shut-down (once); the harness also runs it on destruction.
    void Stop();
    bool Started() const { return m_started; }

    void AdvanceClock(uint32_t ms) { m_clock += ms; }
    uint32_t Clock() const { return m_clock; }
    void SetClock(uint32_t ms) { m_clock = ms; }
    // Handles every waiting message without running a frame. False once the loop has ended.
    bool Pump();
    // Advances the clock, then runs loop passes until one frame ran. False if the loop ended or
    // no frame could run (inactive or paused).
    bool Frame(uint32_t ms = 16);
    int FramesRun() const { return m_frames; }
    // Frames of ms each until the script engine is idle: their count, -1 when it is still busy
    // after the limit, -2 when the game loop ended.
    int FramesUntilIdle(int limit, uint32_t ms);

    platform::LRESULT Send(platform::UINT message, platform::WPARAM wParam = 0,
                           platform::LPARAM lParam = 0);
    void Post(platform::UINT message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0);
    void MoveMouse(float x, float y);

    const std::vector<RecordedBox>& Boxes() const { return m_boxes; }
    // The script engine's queue, the running command first, each as its words joined by spaces.
    std::vector<std::string> QueuedCommands() const;

    // "scenes\menu\menu_splash.mor", the scene start-up opens, with the probe controller
    // ("test_probe") and the interface shown or not. Written into the scenes archive.
    void WriteProbeScene(bool showInterface);
    // What the probe controller of the current scene received: buttons as ("ldown"|"lup"|"rdown",
    // x, y) and typed characters, in order. Empty without a probe.
    struct Click {
        std::string kind;
        int x, y;
    };
    const std::vector<Click>& Clicks() const;
    const std::vector<char>& Chars() const;

private:
    std::string m_previousDir;
    std::string m_root;
    std::string m_workDir;
    std::string m_dataHome;
    uint32_t m_clock = 1000;
    bool m_started = false;
    int m_frames = 0;
    std::vector<RecordedBox> m_boxes;
};

// The build folder, where the game executable lies.
std::string BinaryDir();

}  // namespace testing_support
