/*
 * Checks how SDL events become window messages in the Windows style. A test pushes events, and
 * Drain takes the resulting messages through PeekMessage, TranslateMessage and DispatchMessage to
 * RecordingProc, which notes each one in g_seen before the default handling runs. The tests then
 * pick messages out of g_seen by their number.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/system.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Global because the window procedure is a plain function and cannot reach the fixture.
std::vector<MSG> g_seen;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({hwnd, message, wParam, lParam});
    // Default handling still has to run, since closing the window depends on it.
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Translator : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterWindowClass("MoorfenClass", RecordingProc));
        window = CreateMainWindow("Test", false, 0, 0);
        ASSERT_NE(window, nullptr);
        // Messages from creating the window are handled and forgotten here, so a test sees only
        // its own.
        Drain();
        g_seen.clear();
    }
    void TearDown() override {
        DestroyWindow(window);
        ReleaseWindowResources();
        // Messages left over, such as a quit, would otherwise reach the next test.
        ResetMessageQueue();
    }
    void Drain() {
        MSG msg;
        while (PeekMessage(&msg)) {
            // Quit is skipped rather than ending the loop, so the messages behind it are still
            // delivered.
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void Key(SDL_Keycode key, Uint16 mod, bool repeat, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    std::vector<MSG> Seen(UINT message) const {
        std::vector<MSG> out;
        for (const MSG& m : g_seen)
            if (m.message == message) out.push_back(m);
        return out;
    }
    HWND window = nullptr;
};

TEST_F(Translator, ControlKeysArriveAsTypedCharactersRepeatsIncluded) {
    const std::pair<SDL_Keycode, WPARAM> keys[] = {
        {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}};
    for (auto [key, c] : keys) {
        g_seen.clear();
        Key(key, KMOD_NONE, false);
        Key(key, KMOD_NONE, true);
        Drain();
        auto chars = Seen(WM_CHAR);
        // One press and one repeat give two characters, although no text input event was pushed.
        ASSERT_EQ(chars.size(), 2u) << key;
        EXPECT_EQ(chars[0].wParam, c);
        auto downs = Seen(WM_KEYDOWN);
        ASSERT_EQ(downs.size(), 2u);
        EXPECT_EQ(downs[0].lParam & KEY_REPEAT_BIT, 0);
        EXPECT_NE(downs[1].lParam & KEY_REPEAT_BIT, 0);
    }
}

TEST_F(Translator, AltEnterIsTheKeyMenuCommandOnceWhileHeld) {
    Key(SDLK_RETURN, KMOD_LALT, false);
    Key(SDLK_RETURN, KMOD_LALT, true);
    Key(SDLK_RETURN, KMOD_LALT, true);
    Drain();
    auto commands = Seen(WM_SYSCOMMAND);
    // Only the first press counts; the two repeats would otherwise send the command again and
    // again while the key is held.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, SC_KEYMENU);
    EXPECT_EQ(commands[0].lParam, 13);
    EXPECT_TRUE(Seen(WM_CHAR).empty());
}

TEST_F(Translator, AltF4ClosesTheWindowLikeTheCloseBox) {
    Key(SDLK_F4, KMOD_LALT, false);
    Drain();
    EXPECT_EQ(Seen(WM_SYSKEYDOWN).size(), 1u);
    EXPECT_EQ(Seen(WM_DESTROY).size(), 1u);
    // The handle must be known as invalid once the default handling has destroyed the window.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Translator, TextInputArrivesAsWindows1252Characters) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD", sizeof(e.text.text));  // a é € 中
    SDL_PushEvent(&e);
    Drain();
    auto chars = Seen(WM_CHAR);
    ASSERT_EQ(chars.size(), 3u) << "characters the code page lacks are dropped";
    EXPECT_EQ(chars[0].wParam, WPARAM('a'));
    EXPECT_EQ(chars[1].wParam, WPARAM(0xE9));
    // The euro sign is three bytes in UTF-8 but the single byte 0x80 in Windows-1252.
    EXPECT_EQ(chars[2].wParam, WPARAM(0x80));
}

TEST_F(Translator, QuitRequestClosesTheWindow) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Drain();
    // A quit request has to pass through the window, so its procedure sees the destruction.
    EXPECT_EQ(Seen(WM_DESTROY).size(), 1u);
}

}  // namespace
