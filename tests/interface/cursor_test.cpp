/*
 * Checks what the interface draws at the pointer: the cursor chosen for the object below, the
 * cases with no cursor, the held item's icon, and the tips overlay that marks objects. Hover moves
 * the mouse and refreshes the interface; a test then asks ChooseCursor, or calls Render and
 * examines the pixels. That works because the fixture paints each cursor picture in one solid
 * colour of its own, so 256 matching pixels mean one unscaled 16 by 16 picture.
 */
#include <cstdlib>

#include "engine/game/game_state.h"
#include "platform/device_testing.h"
#include "tests/interface/interface_fixture.h"

using namespace interface_test;
using platform::RECT;

namespace {

// Compares red, green and blue separately and ignores alpha, which the loop stops short of. A red
// of 0x40 matches 0x43 but not 0x44. Neighbouring cursor colours lie 0x18 apart in red, so the
// tolerance absorbs rounding without mixing up two cursors.
bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return false;
    }
    return true;
}

// A room with a door that leads on (cursor 3 by its cursor list), a picture that only looks
// (cursor 1 but nothing to run) and a chest that takes the key.
class Cursors : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        MakeScene();
        door = AddObject("door", {100, 100, 200, 200}, 0.0f, "scene change hall");
        AddEntry(&door->m_cursors, "1", "3");
        picture = AddObject("picture", {300, 100, 400, 200}, 0.0f);
        // Without a script this cursor is not shown on hover, but the tips overlay still draws it.
        picture->m_defaultCursor = CURSOR_LOOK;
        chest = AddObject("chest", {500, 100, 600, 200}, 0.0f);
        AddEntry(&chest->m_events, "using key", "use this");
        chest->m_defaultCursor = CURSOR_TAKE;
        // The bench lies wholly within the bar's strip, below y 652, so it can be pointed at only
        // once the bar is gone.
        TestObject* bench = AddObject("bench", {100, 660, 200, 720}, 0.0f, "conv bench");
        AddEntry(&bench->m_cursors, "1", "3");
        controller = AddController();
    }

    // The update takes zero seconds: it picks up the new pointer position but does not move the
    // timers on, so a pulse value set by a test survives the call.
    void Hover(float x, float y) {
        game.MoveMouse(x, y);
        ui->Update(0.0f);
    }

    // The interface drawn alone over black.
    std::vector<uint32_t> Render() {
        // Opaque black gives every pixel a known value, so anything else in the result was drawn
        // by the interface. The read comes after EndScene, when drawing is complete.
        g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        EXPECT_EQ(g_pd3dDevice->BeginScene(), platform::D3D_OK);
        ui->Draw();
        g_pd3dDevice->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({0, 0, 1024, 768}, &pixels));
        return pixels;
    }
    static int Count(const std::vector<uint32_t>& pixels, uint32_t colour) {
        int n = 0;
        for (uint32_t p : pixels) n += Near(p, colour) ? 1 : 0;
        return n;
    }
    // Pixels are stored row by row at the 1024 by 768 size that Render reads; a point outside that
    // range would index the wrong pixel or run past the end.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[size_t(y) * 1024 + size_t(x)];
    }

    TestObject* door = nullptr;
    TestObject* picture = nullptr;
    TestObject* chest = nullptr;
    TestController* controller = nullptr;
};

TEST_F(Cursors, TheCursorShowsWhatTheObjectUnderItCanDo) {
    struct Case {
        const char* name;
        float x, y;
        bool scriptRunning;
        int16_t cursor;
    };
    const Case cases[] = {
        {"a door by its cursor list", 150, 150, false, CURSOR_FORWARD},
        {"an object with nothing to run", 350, 150, false, CURSOR_DEFAULT},
        {"empty space", 800, 400, false, CURSOR_DEFAULT},
        {"a door while a script runs", 150, 150, true, CURSOR_DEFAULT},
        {"an object under the bar strip", 150, 700, false, CURSOR_DEFAULT},
    };
    for (const Case& c : cases) {
        g_pEventLoop->Clear();
        // Started before Hover, so that the update already sees the script as running.
        if (c.scriptRunning) g_pEventLoop->RunScript("wait 3", nullptr);
        Hover(c.x, c.y);
        EXPECT_EQ(ui->ChooseCursor(), c.cursor) << c.name;
    }
    g_pEventLoop->Clear();
    bar.Hold("key");
    Hover(550, 150);
    EXPECT_EQ(ui->ChooseCursor(), CURSOR_TAKE) << "a using event counts as one to run";
    // An empty name lets go of the key, so the cursor below comes from the bench alone. Removing
    // the bar comes last because nothing in the test brings it back.
    bar.Hold("");
    bar.Remove();
    Hover(150, 700);
    EXPECT_EQ(ui->ChooseCursor(), CURSOR_FORWARD) << "the same object without a bar";
}

TEST_F(Cursors, TheForwardPicturePulsesAndTheDefaultDoesNot) {
    Hover(150, 150);
    ui->m_cursorPulse = 1.0f;
    std::vector<uint32_t> pixels = Render();
    EXPECT_EQ(Count(pixels, CursorColour(CURSOR_FORWARD)), kCursorSize * kCursorSize);
    EXPECT_TRUE(Near(At(pixels, 151, 151), CursorColour(CURSOR_FORWARD)));
    // With the corner at 150,150 the last covered pixel is 165,165, which proves the picture
    // starts at the pointer and is not centred on it.
    EXPECT_TRUE(Near(At(pixels, 150 + kCursorSize - 1, 150 + kCursorSize - 1),
                     CursorColour(CURSOR_FORWARD)))
        << "the top-left corner at the pointer";

    ui->m_cursorPulse = kPulseMax;
    // 16 * 1.25 = 20 pixels a side, about 400 in all. The bounds of 324 and 441 leave room for
    // scaled edge pixels whose colour is blended.
    const int grown = Count(Render(), CursorColour(CURSOR_FORWARD));
    EXPECT_GT(grown, 18 * 18) << "about 20 by 20 at 1.25";
    EXPECT_LE(grown, 21 * 21);

    Hover(800, 400);
    pixels = Render();
    EXPECT_EQ(Count(pixels, CursorColour(CURSOR_DEFAULT)), kCursorSize * kCursorSize)
        << "the default picture never pulses";
    EXPECT_EQ(Count(pixels, CursorColour(CURSOR_FORWARD)), 0);
}

TEST_F(Cursors, TheCursorsLetTheDeviceResetAndDrawAgainAfterIt) {
    // A Direct3D device cannot be reset while resources in its default memory pool are still held,
    // so a sprite or font that kept its own would leave g_deviceLost set.
    platform::LoseDeviceForTests();
    // Runs at least one frame, then goes on only while the device is still lost, up to three.
    for (int i = 0; i < 3 && (i == 0 || g_deviceLost); ++i) game.Frame();
    EXPECT_FALSE(g_deviceLost) << "every cursor sprite and font let go of the device";
    Hover(150, 150);
    EXPECT_EQ(Count(Render(), CursorColour(CURSOR_FORWARD)), kCursorSize * kCursorSize);
}

TEST_F(Cursors, NoGameCursorWhenOffOutsideTheWindowOrWhileTheControllerCaptures) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"option off", [] { g_pGameState->options.gameCursor = 0; }},
        {"pointer outside", [] { g_cursorOutside = true; }},
        {"capturing controller", [this] { controller->m_capturing = true; }},
        {"no current scene", [] { g_pCurrentScene = nullptr; }},
    };
    CScene* scene = g_pCurrentScene;
    for (const Case& c : cases) {
        g_pGameState->options.gameCursor = 1;
        g_cursorOutside = false;
        controller->m_capturing = false;
        g_pCurrentScene = scene;
        Hover(800, 400);
        // Applied after Hover, so the mouse move and the update run with a normal scene and the
        // row's change affects drawing alone.
        c.setUp();
        std::vector<uint32_t> pixels = Render();
        EXPECT_EQ(Count(pixels, CursorColour(CURSOR_DEFAULT)), 0) << c.name;
    }
    g_pCurrentScene = scene;
    // This global outlives the fixture, so a value left true would hide the cursor in later tests.
    g_cursorOutside = false;
}

TEST_F(Cursors, AHeldItemIsDrawnInsteadPulsingOverWhereItCanBeUsed) {
    g_pGameState->options.gameCursor = 0;  // an item in hand shows even so
    bar.Hold("key");
    ui->m_cursorPulse = 1.2f;
    // Over the door, which the key can be used on, the 64-pixel icon pulses with the cursor.
    Hover(550, 150);
    std::vector<uint32_t> pixels = Render();
    EXPECT_EQ(At(pixels, 550, 150), kKeyIconColour) << "centred on the pointer";
    // 64 * 1.2 = 76.8, so about 77 pixels a side; the margin of 154 allows for two edge rows.
    EXPECT_NEAR(Count(pixels, kKeyIconColour), 77 * 77, 2 * 77);
    Hover(350, 150);
    pixels = Render();
    // Half of 64 is 32, so the unscaled icon starts at 318,118. The picture has no entry for the
    // key, so the pulse of 1.2 is not applied and the count is exact.
    EXPECT_EQ(At(pixels, 350 - 32, 150 - 32), kKeyIconColour);
    EXPECT_EQ(Count(pixels, kKeyIconColour), 64 * 64);
    g_pCurrentScene->m_showInterface = 0;
    EXPECT_EQ(Count(Render(), kKeyIconColour), 0) << "only in a scene that shows the bar";

    g_pGameState->options.gameCursor = 1;
    g_pCurrentScene->m_showInterface = 1;
    EXPECT_EQ(Count(Render(), CursorColour(CURSOR_DEFAULT)), 0) << "no cursor under the item";
}

TEST_F(Cursors, TheTipsOverlayMarksEveryObjectWithACursorAndFadesAtTheEnd) {
    TestObject* back = AddObject("exit", {700, 300, 800, 400}, 0.0f);
    // The back cursor is placed differently from the others: centred across the hit rectangle but
    // starting at its top edge, so from 742 to 757 across and 300 to 315 down.
    back->m_defaultCursor = CURSOR_BACK;
    TestObject* hidden = AddObject("hidden", {700, 500, 800, 600}, 0.0f);
    hidden->m_defaultCursor = CURSOR_LEFT;
    hidden->m_visible = 0;
    TestObject* odd = AddObject("odd", {100, 500, 200, 600}, 0.0f);
    odd->m_defaultCursor = 12;
    g_cursorOutside = true;  // no pointer in the picture

    ui->m_tipsTimer = kTipsHeld;
    std::vector<uint32_t> pixels = Render();
    // Put back at once, because the checks below need only the captured pixels. The door's centre
    // is 150,150 and half a cursor is 8, hence the corner at 142,142.
    g_cursorOutside = false;
    // Centred on the door and on the picture, on the top edge of the exit's hit rectangle.
    EXPECT_TRUE(Near(At(pixels, 142, 142), CursorColour(CURSOR_FORWARD)));
    EXPECT_EQ(Count(pixels, CursorColour(CURSOR_FORWARD)), 2 * kCursorSize * kCursorSize)
        << "the door and the bench";
    EXPECT_TRUE(Near(At(pixels, 342, 142), CursorColour(CURSOR_LOOK)));
    EXPECT_TRUE(Near(At(pixels, 750, 330), 0xFF000000)) << "not centred";
    EXPECT_TRUE(Near(At(pixels, 742, 300), CursorColour(CURSOR_BACK)));
    EXPECT_TRUE(Near(At(pixels, 757, 315), CursorColour(CURSOR_BACK)));
    EXPECT_EQ(Count(pixels, CursorColour(CURSOR_LEFT)), 0) << "hidden objects have no tip";
    EXPECT_TRUE(Near(At(pixels, 142, 542), 0xFF000000)) << "no picture for cursor 12";

    ui->m_tipsTimer = 0.5f;
    g_cursorOutside = true;
    pixels = Render();
    g_cursorOutside = false;
    const uint32_t full = CursorColour(CURSOR_FORWARD);
    // Half a second left gives an opacity of 127 out of 255. Over black, the forward cursor's red
    // of 88 becomes 43 and its blue of 64 becomes 31; green is 0 throughout.
    const uint32_t red = (full >> 16 & 0xFF) * 127 / 255;
    const uint32_t blue = (full & 0xFF) * 127 / 255;
    EXPECT_TRUE(Near(At(pixels, 150, 150), 0xFF000000 | red << 16 | blue, 4))
        << "half faded in its last second";
}

}  // namespace
