#pragma once
// The script engine: cuts comma-separated script text into gated commands, queues them first in
// first out, starts at most one per frame and waits for each one's completion signal. When a
// command finishes and nothing is left queued, the current profile is saved.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "shell/fixed_text.h"

class CGameObject;

// One queued command; every field is empty when the command did not give it.
struct ScriptCommand {
    FixedText<64> word;
    FixedText<256> arg1;
    FixedText<64> arg2;
    FixedText<64> arg3;
    FixedText<64> arg4;
};

class CEventLoop;
extern CEventLoop* g_pEventLoop;

class CEventLoop {
public:
    // Longest texts kept; longer text is cut there.
    static constexpr size_t kScriptLength = 511;
    static constexpr size_t kCommandLength = 255;
    static constexpr size_t kGateLength = 255;
    // How deep "event" expansions nest, and how many one script may cause in all; an event
    // that refers to itself expands to nothing beyond these.
    static constexpr int kExpansionDepth = 16;
    static constexpr int kExpansionBudget = 256;
    // Most commands queued at once; commands beyond are dropped (scripts that keep queueing
    // themselves, like scene events that run the scene's events twice).
    static constexpr size_t kMaxQueuedCommands = 4096;

    // Becomes g_pEventLoop if none is registered.
    CEventLoop();
    virtual ~CEventLoop();
    CEventLoop(const CEventLoop&) = delete;
    CEventLoop& operator=(const CEventLoop&) = delete;

    // The object (or none) becomes the this object, then the script is cut and queued.
    void RunScript(const char* script, CGameObject* object);
    // Appends one command as given (any argument may be null): no gate, no split, no expansion.
    // A full queue drops it.
    void QueueCommand(const char* word, const char* arg1, const char* arg2, const char* arg3,
                      const char* arg4);
    // Splits one command at spaces and queues it, or expands an "event" in its place.
    void AddCommand(const char* command);
    // Runs the chapter event's script with no object (an unknown event runs an empty script).
    void RunNodeEvent(const char* name);

    void Update(float seconds);
    // Starts the front command; it stays queued until its completion.
    void SpawnNextEvent();
    // Completes the running command when the word, and the first argument when one is given,
    // match it (case-insensitive); any other signal is ignored.
    void EventDone(const char* word, const char* arg1);
    // Drops every command, the running one included; the this object stays.
    void Clear();

    void OnClick(int16_t x, int16_t y);
    void OnChar(char key);
    bool IsBusy() const;
    bool IsCurrent(const char* word, const char* arg1) const;

    // For the commands: the running command (none when idle), the wait timer, the this object.
    const ScriptCommand* GetRunningCommand() const { return m_runningCommand; }
    float GetWaitTimer() const { return m_waitTimer; }
    void SetWaitTimer(float seconds) { m_waitTimer = seconds; }
    CGameObject* GetThisObject() const { return m_thisObject; }
    void SetThisObject(CGameObject* object) { m_thisObject = object; }
    // The object factory calls this when it deletes an object.
    void ForgetObject(const CGameObject* object);

    // Read-only view of the queue, front (the running command, if any) first.
    size_t GetQueueLength() const { return m_queue.size(); }
    const ScriptCommand* GetQueuedCommand(size_t index) const;

private:
    void StartFront();

    bool m_running = false;
    ScriptCommand* m_runningCommand = nullptr;
    std::deque<std::unique_ptr<ScriptCommand>> m_queue;
    float m_waitTimer = 0.0f;
    CGameObject* m_thisObject = nullptr;

    // Starting is flattened: a command that completes at once and lets a "fade" or "waitfor"
    // start behind it hands the start back to the outer SpawnNextEvent instead of recursing.
    bool m_spawning = false;
    bool m_spawnAgain = false;
    int m_scriptDepth = 0;
    int m_expansionDepth = 0;
    int m_expansions = 0;
    bool m_queueFullReported = false;
};
