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

// Tests put a maker of their own in front of the table; null puts the table back.
using ControllerMaker = ControllerMade (*)(const char* word);
void SetControllerMakerForTests(ControllerMaker maker);
