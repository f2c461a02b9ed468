/*
 * Returns a scene's controller as the maze only when both the scene's name and a dynamic_cast
 * agree.
 */
#include "engine/scene/puzzle_maze.h"

#include "engine/scene/scene.h"
#include "shell/text_util.h"

CPuzzleMaze* CPuzzleMaze::InScene(CScene* scene) {
    if (!scene || !scene->m_controller) return nullptr;
    if (!StrStrNoCase(scene->m_sceneName.c_str(), kMazeSceneName)) return nullptr;
    return dynamic_cast<CPuzzleMaze*>(scene->m_controller.get());
}
