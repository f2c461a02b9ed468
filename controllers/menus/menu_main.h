#pragma once
// The main menu. Its buttons are hot spots of its scene; the controller greets the current
// player and, when the splash hands over with "profiles", puts the five save slots in order and
// opens the dialogs the start needs (no sound device, no player yet, a damaged save).

#include <string>

#include "engine/scene/puzzle.h"

class CMenuMain : public CPuzzle {
public:
    CMenuMain();

    void DrawOverlay() override;
    // "profiles" runs the start-up repair; the base is not called.
    void OnAction(const char* word, const char* argument) override;

    // Damaged and nameless slots cleared, the players moved to the front slots, a current player
    // that exists chosen; then the dialogs are queued.
    void RepairProfiles();
};

// The greeting: the first "%s" of the format replaced by the name as plain text; any other '%'
// stays as it is. At most 259 characters.
std::string FormatGreeting(const char* format, const char* name);
