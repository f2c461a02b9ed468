#include <cmath>

#include "engine/game/tutorial.h"
#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

constexpr Rgb kFace{0xe8, 0xe0, 0xc8};
constexpr Rgb kBigHand{0x20, 0x14, 0x10};
constexpr Rgb kPaper{0xe8, 0xdc, 0xc0};

// A point at the angle (degrees clockwise from twelve) and radius about the clock's centre.
struct Point {
    int x, y;
};
Point OnDial(float degrees, float radius) {
    const float a = degrees * 0.017453292f;
    return {int(std::lround(501 + radius * std::sin(a))),
            int(std::lround(394 - radius * std::cos(a)))};
}

// The keypad's keys: 1 to 9 in rows of three, 0 below the 8.
Point Key(int digit) {
    const int column = digit == 0 ? 1 : (digit - 1) % 3, row = digit == 0 ? 3 : (digit - 1) / 3;
    return {690 + 90 * column + 40, 130 + 95 * row + 40};
}

class Workroom : public DemoGame {
protected:
    static CPuzzle* Controller() {
        return g_pCurrentScene ? g_pCurrentScene->m_controller.get() : nullptr;
    }
    bool In(const std::string& name) { return SettleIn(name, 300, 100); }
    static CGameObject* Object(const char* name) {
        return g_pCurrentScene ? g_pCurrentScene->FindObject(name, 0, 0) : nullptr;
    }
    static bool Shown(const char* name) {
        CGameObject* object = Object(name);
        return object && object->IsVisible();
    }
    // Frames until the scene's win banner runs; its event's tag is set by then.
    bool Banner(const char* tag) {
        for (int i = 0; i < 120 && !(Controller() && Controller()->m_winState != 0); ++i)
            game.Frame(16);
        EXPECT_TRUE(Controller() && Controller()->m_winState != 0) << "the win banner runs";
        EXPECT_EQ(GetNodeTag(tag), 1) << tag;
        return GetNodeTag(tag) == 1;
    }
    // A drag with the button held, along the dial from one angle to another.
    void DragHand(float from, float to, float radius) {
        const Point start = OnDial(from, radius);
        game.MoveMouse(float(start.x), float(start.y));
        game.Send(platform::WM_LBUTTONDOWN);
        for (int step = 1; step <= 8; ++step) {
            const Point p = OnDial(from + (to - from) * float(step) / 8, radius);
            game.MoveMouse(float(p.x), float(p.y));
            game.Frame(16);
        }
        game.Send(platform::WM_LBUTTONUP);
    }
    // Takes the strip at its middle and lays it with its corner at (x, y).
    void Lay(const char* strip, int x, int y) {
        CGameObject* paper = Object(strip);
        ASSERT_NE(paper, nullptr) << strip;
        const int halfWidth = paper->m_imageWidth / 2, halfHeight = paper->m_imageHeight / 2;
        Click(int(paper->m_position.x) + halfWidth, int(paper->m_position.y) + halfHeight);
        game.MoveMouse(float(x + halfWidth), float(y + halfHeight));
        game.Frame(16);
        Click(x + halfWidth, y + halfHeight);
        game.Frame(16);
    }
};

// From the study into the workroom: the bulb on its shelf lights the clock, whose hands the
// player drags to the time on the note; the torn strips on the cabinet's tray, laid side by
// side, show the code its keypad takes. Each puzzle sets its tag, shows the win banner and
// returns to the workroom, whose lamp for it then lights.
TEST_F(Workroom, ThePlayerSetsTheClockAndOpensTheCabinetByLooking) {
    ASSERT_TRUE(EnterChapter());
    Click(925, 330);
    ASSERT_TRUE(In("node1_study"));
    Click(960, 350);
    ASSERT_TRUE(In("node1_workroom"));
    EXPECT_FALSE(Shown("workroom_lamp_clock"));

    // The bulb on the shelf goes into the inventory.
    ASSERT_TRUE(Shown("workroom_lightbulb"));
    Click(510, 440);
    ASSERT_TRUE(In("node1_workroom"));
    EXPECT_EQ(g_pGameState->GetItemState(FindInventoryItem("lightbulb")->row), ITEM_CARRIED);
    EXPECT_FALSE(Shown("workroom_lightbulb"));

    // The clock is dark: a click on it shows the tutorial prompt, and the skip waits.
    Click(280, 300);
    ASSERT_TRUE(In("node1_workroom_clock"));
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(Controller()->IsSkipBlocked());
    EXPECT_GT(Distance(Pixel(501, 300), kFace), 120) << "the dial lies in the dark";
    Click(501, 300);
    for (int i = 0; i < 10; ++i) game.Frame(100);
    ASSERT_TRUE(g_pTutorial && g_pTutorial->IsShown());
    EXPECT_EQ(GetNodeTag("tut_clock"), 1);
    const platform::RECT box = g_pTutorial->BoxRect();
    Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ASSERT_TRUE(In("node1_workroom_clock"));
    EXPECT_FALSE(g_pTutorial->IsShown());

    // The bulb goes into the lamp above: now the dial shows, and the hands may be moved.
    Click(500, 130);
    ASSERT_TRUE(In("node1_workroom_clock"));
    EXPECT_EQ(GetNodeTag("clock_lit"), 1);
    for (int i = 0; i < 15; ++i) game.Frame(100);
    EXPECT_FALSE(Controller()->IsSkipBlocked());
    EXPECT_LT(Distance(Pixel(501, 300), kFace), 60) << "the dial in the light";
    EXPECT_LT(Distance(Pixel(OnDial(-150, 100).x, OnDial(-150, 100).y), kBigHand), 80)
        << "the big hand starts at five to";
    DragHand(-150, 120, 110);
    game.Frame(16);
    EXPECT_LT(Distance(Pixel(OnDial(120, 100).x, OnDial(120, 100).y), kBigHand), 80)
        << "now at twenty past";
    EXPECT_LT(Distance(Pixel(OnDial(-150, 100).x, OnDial(-150, 100).y), kFace), 60);
    EXPECT_EQ(GetNodeTag("clock_solved"), 0);
    DragHand(150, 30, 70);
    ASSERT_TRUE(Banner("clock_solved"));
    ASSERT_TRUE(In("node1_workroom"));
    EXPECT_TRUE(Shown("workroom_lamp_clock"));
    EXPECT_FALSE(Shown("workroom_lamp_cabinet"));

    // The cabinet: its keys say nothing useful until the strips show the code.
    Click(730, 320);
    ASSERT_TRUE(In("node1_workroom_keypad"));
    Click(Key(3).x, Key(3).y);
    ASSERT_TRUE(In("node1_workroom_keypad"));
    EXPECT_EQ(GetNodeTag("code_solved"), 0);
    Lay("lab_lock_paper1", 150, 420);
    Lay("lab_lock_paper2", 212 + 4, 420 - 3);  // near enough: it joins
    Lay("lab_lock_paper3", 300 - 5, 420 + 2);
    EXPECT_EQ(GetNodeTag("code_solved"), 0);
    Lay("lab_lock_paper4", 378 + 3, 420 + 3);
    ASSERT_TRUE(In("node1_workroom_keypad"));
    EXPECT_EQ(GetNodeTag("code_solved"), 1);
    for (const char* strip :
         {"lab_lock_paper1", "lab_lock_paper2", "lab_lock_paper3", "lab_lock_paper4"})
        EXPECT_EQ(Object(strip)->m_position.y, 420.0f) << strip;
    EXPECT_EQ(Object("lab_lock_paper4")->m_position.x, 378.0f);
    EXPECT_LT(Distance(Pixel(260, 424), kPaper), 60) << "one strip, torn edges joined";
    for (int digit : {3, 9, 1, 6}) {
        EXPECT_EQ(GetNodeTag("cabinet_open"), 0);
        Click(Key(digit).x, Key(digit).y);
        game.Frame(16);
    }
    ASSERT_TRUE(Banner("cabinet_open"));
    ASSERT_TRUE(In("node1_workroom"));
    EXPECT_TRUE(Shown("workroom_lamp_cabinet"));
    EXPECT_TRUE(Shown("workroom_lamp_clock"));

    Click(512, 600);
    ASSERT_TRUE(In("node1_study"));
}

}  // namespace
}  // namespace demo_test
