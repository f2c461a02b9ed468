/*
 * Checks the parts of the interface that run on time: the screen fade, the blink, the cursor pulse
 * and the tips timer. Tests call Update with chosen seconds and read the fields back, so results
 * do not depend on real frame times. A fade command stays current until the interface signals
 * "fade" at the target opacity, which makes IsBusy the sign that the signal arrived. At the
 * default 1000 units a second a full fade takes 0.255 seconds.
 */
#include "tests/interface/interface_fixture.h"

using namespace interface_test;

namespace {

// The screen fade driven by the real "fade" command, the interface updated by hand.
class ScreenFade : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        MakeScene();
        // An object whose own fade never advances: 'fade in door' waits for "fade" forever, so
        // it shows whether the screen fade sends a signal it should not.
        AddObject("door", {0, 0, 10, 10}, 0.0f);
    }
    // RunScript queues the text, and SpawnNextEvent starts its first command at once, without a
    // pass of the game loop.
    void Run(const char* script) {
        g_pEventLoop->RunScript(script, nullptr);
        g_pEventLoop->SpawnNextEvent();
    }
    bool Running(const char* arg1) { return g_pEventLoop->IsCurrent("fade", arg1); }
};

TEST_F(ScreenFade, AFadeOutReachesBlackOnceAndStaysThere) {
    Run("fade out");
    ASSERT_TRUE(Running("out"));
    EXPECT_EQ(ui->m_fadeMode, SCREEN_FADE_OUT);
    // Steps of 0.1 seconds add 100 each; the third would give 300 and is cut to 255. The command
    // must still be running before every step, so the signal cannot have come early.
    const float expected[] = {100.0f, 200.0f, 255.0f};
    for (float alpha : expected) {
        EXPECT_TRUE(Running("out"));
        ui->Update(0.1f);
        EXPECT_FLOAT_EQ(ui->m_fadeAlpha, alpha);
    }
    EXPECT_FALSE(g_pEventLoop->IsBusy()) << "the command heard \"fade\"";

    Run("fade in door");
    ASSERT_TRUE(Running("in"));
    for (int i = 0; i < 20; ++i) ui->Update(0.1f);
    EXPECT_TRUE(Running("in")) << "a finished fade out sends nothing more";
    EXPECT_EQ(ui->m_fadeMode, SCREEN_FADE_OUT);
    EXPECT_FLOAT_EQ(ui->m_fadeAlpha, 255.0f);
    // Empties the queue so that the refusal below can come only from the black screen and not from
    // the waiting command.
    g_pEventLoop->Clear();
    EXPECT_FALSE(ui->IsInputAllowed()) << "the black screen refuses input until a fade in";
}

TEST_F(ScreenFade, AFadeInFromTheStartUpBlackEndsIdleAfterAQuarterSecond) {
    ui->HoldScreenBlack();
    Run("fade in door");
    for (int i = 0; i < 10; ++i) ui->Update(0.1f);
    EXPECT_TRUE(Running("in")) << "the held black has no one to tell";
    g_pEventLoop->Clear();

    Run("fade in");
    ASSERT_TRUE(Running("in"));
    // 255 - 200 = 55, and the 0.055 seconds that follow take exactly the rest. Unlike a fade out,
    // which keeps its mode, a fade in ends idle.
    ui->Update(0.2f);
    EXPECT_FLOAT_EQ(ui->m_fadeAlpha, 55.0f);
    EXPECT_TRUE(Running("in"));
    EXPECT_FALSE(ui->IsInputAllowed());
    ui->Update(0.055f);
    EXPECT_TRUE(ui->IsFadeIdle());
    EXPECT_EQ(ui->m_fadeAlpha, 0.0f);
    EXPECT_FALSE(g_pEventLoop->IsBusy());
    EXPECT_TRUE(ui->IsInputAllowed());
}

TEST_F(ScreenFade, AFadeStartedAtItsTargetStillEnds) {
    // A start opacity already at the target would otherwise leave the command waiting for ever.
    const char* scripts[] = {"fade out null 255", "fade in null 0", "fade out null 300"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        g_pEventLoop->Clear();
        // A finished fade out keeps its mode, so each row needs the reset to start alike.
        ui->m_fadeMode = SCREEN_FADE_IDLE;
        Run(script);
        ASSERT_TRUE(g_pEventLoop->IsCurrent("fade", nullptr));
        ui->Update(0.016f);
        EXPECT_FALSE(g_pEventLoop->IsBusy());
    }
}

TEST_F(ScreenFade, AGivenWaiterHearsTheEndInsteadOfTheEngine) {
    CEventLoop waiter;  // not registered: the engine already is
    ASSERT_NE(g_pEventLoop, &waiter);
    // Both loops now wait for the same signal, so whichever command ends shows where it was sent.
    waiter.RunScript("fade in door", nullptr);
    waiter.SpawnNextEvent();
    Run("fade in door");
    ui->StartFade(SCREEN_FADE_OUT, &waiter, 1000.0f);
    ui->Update(0.3f);
    EXPECT_FALSE(waiter.IsBusy());
    EXPECT_TRUE(Running("in"));
    g_pEventLoop->Clear();
}

class Timers : public InterfaceTest {};

TEST_F(Timers, TheBlinkTogglesEveryThirdOfASecond) {
    std::vector<int> toggles;
    uint8_t last = ui->m_blink;
    for (int frame = 1; frame <= 30; ++frame) {
        ui->Update(0.05f);
        if (ui->m_blink != last) toggles.push_back(frame);
        last = ui->m_blink;
    }
    // Six frames make 0.30 seconds, seven make 0.35, past a third. The count then restarts from
    // zero: if the surplus were carried over, the fourth toggle would come at frame 27, at 1.35
    // seconds, and not at 28.
    EXPECT_EQ(toggles, (std::vector<int>{7, 14, 21, 28}));
}

TEST_F(Timers, ThePulseSwingsBetweenOneAndAQuarterMoreEachQuarterSecond) {
    // Both start outside the possible range, so the first update replaces them.
    float low = 10.0f, high = 0.0f;
    int flips = 0;
    int16_t direction = ui->m_pulseDirection;
    for (int frame = 0; frame < 200; ++frame) {
        ui->Update(0.01f);
        low = std::min(low, ui->m_cursorPulse);
        high = std::max(high, ui->m_cursorPulse);
        if (ui->m_pulseDirection != direction) ++flips;
        direction = ui->m_pulseDirection;
    }
    EXPECT_FLOAT_EQ(low, kPulseMin);
    EXPECT_FLOAT_EQ(high, kPulseMax);
    EXPECT_GE(flips, 7);  // 2 seconds of quarter-second swings
    EXPECT_LE(flips, 8);
}

TEST_F(Timers, TheTipsTimerHoldsWhilePressedAndRunsOutAfterRelease) {
    ui->m_tipsTimer = kTipsHeld;
    // Five seconds pass without any loss, so the held value does not count down.
    for (int i = 0; i < 100; ++i) ui->Update(0.05f);
    EXPECT_FLOAT_EQ(ui->m_tipsTimer, kTipsHeld);
    ui->OnLButtonUp(0, 0);
    EXPECT_FLOAT_EQ(ui->m_tipsTimer, kTipsReleased);
    // The expected 1.5 after 0.49 seconds puts the released value at 1.99.
    ui->Update(0.49f);
    EXPECT_NEAR(ui->m_tipsTimer, 1.5f, 1e-5f);
    // Two seconds in all, more than the 1.5 left, so the timer would go negative if it were not
    // stopped.
    for (int i = 0; i < 10; ++i) ui->Update(0.2f);
    EXPECT_EQ(ui->m_tipsTimer, 0.0f) << "stops at 0";
    ui->OnLButtonUp(0, 0);
    EXPECT_EQ(ui->m_tipsTimer, 0.0f) << "a release without the overlay starts nothing";
}

}  // namespace
