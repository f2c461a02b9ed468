#pragma once
// Watches the script engine's queue from outside.

#include <string>
#include <utility>
#include <vector>

struct ScriptCommand;

namespace puzzle_kit {

// Every command the script engine queued, as "word arg1 arg2 ...", in order. The queue is
// read after every step; a command queued and finished within one step (an event's "tag"
// started in the frame that queued it) is not seen, so completions are best shown by the
// tags their events set.
class ScriptSpy {
public:
    void Watch();
    void Clear() { m_seen.clear(); }
    const std::vector<std::string>& Commands() const { return m_seen; }
    int Count(const std::string& command) const;
    bool Saw(const std::string& command) const { return Count(command) > 0; }

private:
    std::vector<std::pair<const ScriptCommand*, std::string>> m_queue;
    std::vector<std::string> m_seen;
};

}  // namespace puzzle_kit
