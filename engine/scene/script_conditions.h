#pragma once
// Script conditions: terms such as 'tag door_open', '!has key', 'node 2' or 'rand 3', joined by
// "," (all must hold) or "|" (one must hold; any "|" makes the whole text a disjunction), with at
// most one parenthesised group, which comes last.

// Null, empty and "1" are true. Text past 255 characters is cut.
bool EvalCondition(const char* condition);
bool EvalConditionTerm(const char* term);

// 'event' terms nest at most this deep, and one condition evaluates at most this many; beyond,
// the term's plain result is false.
inline constexpr int kConditionEventDepth = 16;
inline constexpr int kConditionEventBudget = 256;
