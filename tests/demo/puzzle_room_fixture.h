#pragma once
// The demo's puzzle rooms played as a player does: frames of 100 ms until a scene waits for
// the player, clicks that give a puzzle the time it needs to move, the win banner that ends a
// puzzle, and the lamps a room lights for its solved puzzles.

#include <string>

#include "tests/demo/demo_fixture.h"

namespace demo_test {

class PuzzleRoomGame : public DemoGame {
public:  // solvers outside the fixture drive the game through these too
    static CPuzzle* Controller() {
        return g_pCurrentScene ? g_pCurrentScene->m_controller.get() : nullptr;
    }
    template <class T>
    static T* ControllerAs() {
        return dynamic_cast<T*>(Controller());
    }
    // Frames until the win banner of the scene's puzzle runs; by then the tag must be set.
    bool SolvedWithBanner(const char* tag) {
        for (int i = 0; i < 120 && !(Controller() && Controller()->m_winState != 0); ++i)
            Frames(1);
        EXPECT_TRUE(Controller() && Controller()->m_winState != 0) << "the win banner runs";
        EXPECT_EQ(GetNodeTag(tag), 1) << tag;
        return GetNodeTag(tag) == 1;
    }
    // SettleIn with frames of 100 ms: the splash, the banner and the scene fades need no finer
    // steps, and each frame drawn takes real time.
    bool QuicklyIn(const std::string& name) {
        for (int i = 0; i < 200; ++i) {
            if (Settled() && StrStrNoCase(SceneName().c_str(), ("\\" + name + ".mor").c_str()))
                return true;
            game.Frame(100);
        }
        ADD_FAILURE() << "never settled in " << name << "; the scene is " << SceneName();
        return false;
    }
    // A click, the frame in which its script reaches the puzzle, then frames of 100 ms for
    // the time the puzzle needs to move.
    void Turn(int x, int y, float seconds) {
        Click(x, y);
        game.Frame(16);
        for (float waited = 0; waited < seconds; waited += 0.1f) game.Frame(100);
    }
    bool Lamp(const char* name) {
        CGameObject* lamp = g_pCurrentScene ? g_pCurrentScene->FindObject(name, 0, 0) : nullptr;
        return lamp && lamp->IsVisible();
    }
};

}  // namespace demo_test
