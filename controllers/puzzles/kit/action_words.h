#pragma once
// The words and arguments of the script command "action" as puzzles read them: words compare
// ignoring case, and a numeric argument must be a whole decimal number within its range, so
// an empty, partly numeric or out-of-range argument names nothing and is ignored.

#include <cstddef>

bool IsActionWord(const char* word, const char* expected);
// True, with the number, when the argument is all decimal digits (at most nine) and the
// number lies within low..high.
bool ActionNumber(const char* argument, int low, int high, int* number);

// A controller's action table: each word with the member that handles its argument.
template <class Controller>
struct ActionRow {
    const char* word;
    void (Controller::*handle)(const char* argument);
};

// Runs the handler of the first row whose word matches; false when none does.
template <class Controller, size_t N>
bool DispatchAction(Controller* controller, const ActionRow<Controller> (&rows)[N],
                    const char* word, const char* argument) {
    for (const ActionRow<Controller>& row : rows) {
        if (!IsActionWord(word, row.word)) continue;
        (controller->*row.handle)(argument ? argument : "");
        return true;
    }
    return false;
}
