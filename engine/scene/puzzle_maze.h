#pragma once
// The maze is the one controller the engine knows by its class: the window hands the maze
// scene's arrow keys to it as letters, and the interface closes the maze's pop-up by the
// background of the floor the walker is on, or by the maze's frame while the view scrolls
// from floor to floor. The maze itself lives with the other puzzles; this is only what the
// engine asks of it.

#include "engine/scene/puzzle.h"

class CGameObject;
class CScene;

// A scene whose name holds this is the maze's scene.
inline constexpr const char* kMazeSceneName = "marsh_bridge_game";

class CPuzzleMaze : public CPuzzle {
public:
    // The background of the current floor; null when the scene lacks it.
    virtual CGameObject* GetFloorBack() = 0;
    // While the view scrolls from one floor to the next.
    virtual bool IsScrolling() const = 0;

    // The scene's controller when the scene is the maze's and its controller really is the
    // maze; null for any other scene or controller.
    static CPuzzleMaze* InScene(CScene* scene);
};
