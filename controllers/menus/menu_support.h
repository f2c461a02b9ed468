#pragma once
// What the menus and dialogs share: the rectangles they take from objects of their own scenes,
// the scripts they run, the one answer a dialog may give before it closes, and the moves of
// save slots that keep memory and disk in step.

#include <cstdint>
#include <string>

#include "platform/win_types.h"

class CScene;

// The hit rectangle of the scene's first object whose image path holds the name (or the hot spot
// so labelled); false, with an empty rectangle, when there is none.
bool ObjectRect(CScene* scene, const char* name, platform::RECT* out);
// The same for the first object whose label is the text.
bool LabelRect(CScene* scene, const char* label, platform::RECT* out);
// The usual rule: the left and top edges inside, the right and bottom outside.
bool PointInRect(const platform::RECT& rect, int16_t x, int16_t y);
bool IsEmptyRect(const platform::RECT& rect);

// Queued on the script engine with no object.
void RunMenuScript(const char* script);

// A dialog answers once: keys that arrive before its close has run (two Enters during its
// fade-in) would otherwise close the scene beneath it too.
class DialogAnswer {
public:
    // Runs the script unless an answer was given; false when one was.
    bool Give(const char* script);
    bool Given() const { return m_given; }

private:
    bool m_given = false;
};

// A player's name as a profile holds it: at most 15 characters, no trailing spaces.
std::string PlayerName(const char* text);

// The record and file of slot "from" moved to slot "to". On failure both records are as they
// were, so memory still says what the disk holds.
bool MoveProfile(int from, int to);
