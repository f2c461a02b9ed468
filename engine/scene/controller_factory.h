#pragma once
// Scene controllers made from the first word of a scene's controller line. Each controller
// joins the game by adding its row to the one table in controller_factory.cpp.

#include "engine/scene/puzzle.h"

struct ControllerMade {
    CPuzzle* controller = nullptr;  // owned by the caller; null for a word of no controller
    bool keyIsSecondWord = false;   // the hidden-object game takes its level as its key
};

// Compares the word with the table ignoring case and constructs the controller beside it.
ControllerMade CreateControllerForWord(const char* word);

// True only for the maze controller: the window's arrow keys reach no other controller.
bool IsMazeController(const CPuzzle* controller);
