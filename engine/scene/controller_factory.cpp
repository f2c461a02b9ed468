/*
 * Keeps a table of controller words and their factory functions, filled by registration objects
 * and searched from the front, ignoring case, when a scene asks for its controller. An empty or
 * unknown word gives a null controller.
 */
#include "engine/scene/controller_factory.h"

#include <vector>

#include "shell/text_util.h"

namespace {

struct ControllerEntry {
    const char* word;
    ControllerMake make;
    bool keyIsSecondWord;
};

// Built during static initialisation, from each controller's file, so it must exist before the
// first registration whatever the order of files.
std::vector<ControllerEntry>& Registered() {
    static std::vector<ControllerEntry> entries;
    return entries;
}

const ControllerEntry* Find(const char* word) {
    for (const ControllerEntry& entry : Registered())
        if (CompareNoCase(word, entry.word) == 0) return &entry;
    return nullptr;
}

}  // namespace

ControllerRegistration::ControllerRegistration(const char* word, ControllerMake make,
                                               bool keyIsSecondWord) {
    // The entry stores the word's pointer and not a copy, so the text must live as long as the
    // table, as a string literal does.
    if (!word || !word[0] || !make || Find(word)) return;
    Registered().push_back({word, make, keyIsSecondWord});
}

ControllerMade CreateControllerForWord(const char* word) {
    ControllerMade made;
    if (!word || !word[0]) return made;
    if (const ControllerEntry* entry = Find(word)) {
        made.controller = entry->make();
        made.keyIsSecondWord = entry->keyIsSecondWord;
    }
    return made;
}
