#pragma once
// Scene controllers made from the first word of a scene's controller line. Each controller's
// own file registers its word once, at start-up:
//
//     const ControllerRegistration kRegistration("menu_splash", MakeController<CMenuSplash>);
//
// The controllers library is linked whole, so no registration is dropped by the linker.

#include "engine/scene/puzzle.h"

struct ControllerMade {
    CPuzzle* controller = nullptr;  // owned by the caller; null for a word of no controller
    bool keyIsSecondWord = false;   // the hidden-object game takes its level as its key
};

using ControllerMake = CPuzzle* (*)();

template <class T>
CPuzzle* MakeController() {
    return new T();
}

struct ControllerRegistration {
    // A word already registered keeps its first controller.
    ControllerRegistration(const char* word, ControllerMake make, bool keyIsSecondWord = false);
};

// Compares the word with the registered words ignoring case and constructs that controller.
ControllerMade CreateControllerForWord(const char* word);
