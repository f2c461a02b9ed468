/*
 * Evaluates a script condition against the tags, the inventory, the node, the current scene and
 * random numbers. EvalCondition cuts the text, reduces a group to 1 or 0 and splits the rest into
 * terms; EvalConditionTerm takes off the negation and splits the term into fields, and PlainResult
 * picks the test by the first field. An 'event' term sends that event's script back through
 * EvalCondition, and two counters shared by the whole file bound this recursion.
 */
#include "engine/scene/script_conditions.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/leading_number.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene_manager.h"
#include "shell/fixed_text.h"
#include "shell/random.h"
#include "shell/text_util.h"

namespace {

constexpr size_t kConditionLength = 255;

// 'event' terms in progress and evaluated, over one outermost condition.
int g_eventDepth = 0;
int g_eventTerms = 0;

int ItemStateOf(const char* item) {
    const InventoryItem* row = FindInventoryItem(item);
    return row ? row->state : static_cast<int>(ITEM_NOT_TAKEN);
}

bool HasItem(const char* item) {
    if (g_pInGameBar) return g_pInGameBar->HasItem(item);
    // Without the bar the chapter's inventory rows answer.
    int state = ItemStateOf(item);
    // A used item still counts as owned here, so 'has' stays true after 'used' becomes true.
    return state == ITEM_CARRIED || state == ITEM_USED;
}

bool HasUsedItem(const char* item) {
    if (g_pInGameBar) return g_pInGameBar->HasUsedItem(item);
    return ItemStateOf(item) == ITEM_USED;
}

// Without a value the tag must be at least 1. With '>2' a tag of 3 holds and a tag of 2 does not;
// a bare '2' asks for equality.
bool TagHolds(const char* name, const char* value) {
    int tag = GetNodeTag(name);
    if (!value[0]) return tag >= 1;
    if (value[0] == '<') return tag < LeadingInt(value + 1);
    if (value[0] == '>') return tag > LeadingInt(value + 1);
    return tag == LeadingInt(value);
}

bool EventHolds(const char* name) {
    // The refusal comes before negation is applied, so past either limit '!event x' holds.
    if (g_eventDepth >= kConditionEventDepth || g_eventTerms >= kConditionEventBudget) return false;
    ++g_eventTerms;
    char script[kEventScriptSize];
    GetNodeEvent(name, script);
    ++g_eventDepth;
    bool result = EvalCondition(script);
    --g_eventDepth;
    return result;
}

bool PlainResult(const char* word, const char* name, const char* value) {
    if (CompareNoCase(word, "1") == 0 || CompareNoCase(word, "pcver") == 0) return true;
    if (CompareNoCase(word, "tag") == 0) return TagHolds(name, value);
    if (CompareNoCase(word, "has") == 0) return HasItem(name);
    if (CompareNoCase(word, "used") == 0) return HasUsedItem(name);
    if (CompareNoCase(word, "using") == 0) {
        const InventoryItem* held = g_pInGameBar ? g_pInGameBar->HeldItem() : nullptr;
        return held && CompareNoCase(held->name.c_str(), name) == 0;
    }
    // Without a game state the node counts as 0, so 'node 0' holds.
    if (CompareNoCase(word, "node") == 0)
        return (g_pGameState ? g_pGameState->GetNode() : 0) == LeadingInt(name);
    if (CompareNoCase(word, "rand") == 0) {
        // The count is cut to 16 bits as stored; 0 and negatives are never true.
        int n = static_cast<int16_t>(LeadingInt(name));
        // A count of 40000 is cut to -25536 and fails before a random number is drawn.
        return n > 0 && GameRandomBelow(n) == 0;
    }
    // A part of the scene's name is enough: 'scene hall' also holds in 'hall_main'.
    if (CompareNoCase(word, "scene") == 0) {
        return g_pCurrentScene && StrStrNoCase(g_pCurrentScene->m_sceneName.c_str(), name);
    }
    if (CompareNoCase(word, "action") == 0)
        return g_pCurrentScene && g_pCurrentScene->m_controller &&
               g_pCurrentScene->m_controller->TestAction(name, value);
    if (CompareNoCase(word, "event") == 0) return EventHolds(name);
    // "0", the other editions' and the build switches' words, and every unknown word.
    return false;
}

}  // namespace

bool EvalConditionTerm(const char* term) {
    FixedText<kConditionLength + 1> text(term ? term : "");
    const char* rest = text.c_str();
    bool negated = false;
    if (rest[0] == '!') {
        negated = true;
        // Covers the blank after a comma, as in 'tag a, !tag b'. Only one blank is allowed for.
        rest += 1;
    } else if (rest[0] == ' ' && rest[1] == '!') {
        negated = true;
        rest += 2;
    }
    char word[SPLIT_FIELD_SIZE], name[SPLIT_FIELD_SIZE], value[SPLIT_FIELD_SIZE];
    SplitFields(rest, " ", word, name, value, nullptr, nullptr);
    FixedText<64> termWord(word);
    FixedText<256> termName(name);
    FixedText<64> termValue(value);
    bool result = PlainResult(termWord.c_str(), termName.c_str(), termValue.c_str());
    return negated ? !result : result;
}

bool EvalCondition(const char* condition) {
    if (!condition) return true;
    std::string text(std::string_view(condition).substr(0, kConditionLength));
    if (text.empty() || CompareNoCase(text.c_str(), "1") == 0) return true;

    // One group, evaluated first and replaced by its result; whatever follows it is dropped.
    size_t open = text.find('(');
    if (open != std::string::npos) {
        // The group ends at the next parenthesis of either kind, or at the end of the text, so it
        // holds none itself and the recursion goes one level deep. An empty group is true.
        size_t close = text.find_first_of("()", open + 1);
        size_t length = close == std::string::npos ? close : close - open - 1;
        std::string group = text.substr(open + 1, length);
        bool groupHolds = EvalCondition(group.c_str());
        text = text.substr(0, open) + (groupHolds ? "1" : "0");
    }

    // Searched after the group is replaced, so a '|' inside it does not count: 'tag a, (tag b|tag
    // c)' has become 'tag a, 1' or 'tag a, 0' and stays a conjunction.
    bool anyOf = text.find('|') != std::string::npos;
    bool outermost = g_eventDepth == 0;
    // Scripts reached through 'event' terms run at a depth above 0 and keep adding to the same
    // count. The depth limit alone would let terms fan out at each level.
    if (outermost) g_eventTerms = 0;
    // Stops at the first term that settles the answer, so a later 'rand' draws nothing.
    for (const std::string& term : SplitCells(text.c_str(), ",|")) {
        bool holds = EvalConditionTerm(term.c_str());
        if (anyOf && holds) return true;
        if (!anyOf && !holds) return false;
    }
    return !anyOf;
}
