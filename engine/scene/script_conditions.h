#pragma once
// Script conditions: terms such as 'tag door_open', '!has key', 'node 2' or 'rand 3', joined by
// "," (all must hold) or "|" (one must hold; any "|" makes the whole text a disjunction), with at
// most one parenthesised group, which comes last.

#include <functional>

// What the terms ask of components built later: the in-game bar, the current scene and its
// controller. Each link is filled by its component; an unset link answers as below.
struct ConditionLinks {
    // Item state 1 or 2 / state 2. Unset: the chapter's inventory rows answer.
    std::function<bool(const char* item)> hasItem;
    std::function<bool(const char* item)> hasUsedItem;
    // Name of the item held on the cursor, or null when none is held. Unset: none held.
    std::function<const char*()> heldItemName;
    // Name of the current scene, or null when there is none. Unset: no current scene.
    std::function<const char*()> currentSceneName;
    // The current scene's controller's answer; the argument is "" when the term gives none.
    // Unset: false (no scene or no controller).
    std::function<bool(const char* word, const char* argument)> testAction;
};
extern ConditionLinks g_conditionLinks;

// Null, empty and "1" are true. Text past 255 characters is cut.
bool EvalCondition(const char* condition);
bool EvalConditionTerm(const char* term);

// 'event' terms nest at most this deep, and one condition evaluates at most this many; beyond,
// the term's plain result is false.
inline constexpr int kConditionEventDepth = 16;
inline constexpr int kConditionEventBudget = 256;
