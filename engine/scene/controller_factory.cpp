#include "engine/scene/controller_factory.h"

#include "shell/text_util.h"

namespace {

template <class T>
CPuzzle* Make() {
    return new T();
}

struct ControllerEntry {
    const char* word;
    CPuzzle* (*make)();
    bool keyIsSecondWord;
};

// One row per controller, e.g. {"puzzle_clock", Make<CPuzzleClock>, false}; the hidden-object
// game's row is {"puzzle_hog", Make<CPuzzleHog>, true}.
const ControllerEntry kControllers[] = {
    {nullptr, nullptr, false},
};

ControllerMaker g_testMaker = nullptr;

}  // namespace

void SetControllerMakerForTests(ControllerMaker maker) { g_testMaker = maker; }

ControllerMade CreateControllerForWord(const char* word) {
    ControllerMade made;
    if (!word || !word[0]) return made;
    if (g_testMaker) return g_testMaker(word);
    for (const ControllerEntry& entry : kControllers) {
        if (!entry.word || CompareNoCase(word, entry.word) != 0) continue;
        made.controller = entry.make();
        made.keyIsSecondWord = entry.keyIsSecondWord;
        break;
    }
    return made;
}
