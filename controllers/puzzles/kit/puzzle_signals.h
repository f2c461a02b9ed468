#pragma once
// What puzzles send out: scripts for the script engine (with no object), their effect sounds,
// and their completion, which runs once per visit: the first time the board is solved,
// however often the board comes back to the solution.

// Queued behind what the script engine holds already.
void RunPuzzleScript(const char* script);
// An effect on channel 0: packed, not looped, resuming a paused sound of that name.
void PlayPuzzleSound(const char* file);

class CSolvedLatch {
public:
    // Runs the completion script (usually "event puzzle_<name>") the first time; false,
    // running nothing, after that.
    bool Complete(const char* script);
    bool IsSolved() const { return m_solved; }

private:
    bool m_solved = false;
};
