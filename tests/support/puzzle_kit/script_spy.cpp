#include "tests/support/puzzle_kit/script_spy.h"

#include <algorithm>

#include "engine/scene/event_loop.h"

namespace puzzle_kit {

namespace {

std::string CommandText(const ScriptCommand& c) {
    std::string text = c.word.c_str();
    for (const char* arg : {c.arg1.c_str(), c.arg2.c_str(), c.arg3.c_str(), c.arg4.c_str()})
        if (arg[0]) text += std::string(" ") + arg;
    return text;
}

}  // namespace

void ScriptSpy::Watch() {
    std::vector<std::pair<const ScriptCommand*, std::string>> now;
    if (g_pEventLoop)
        for (size_t i = 0; i < g_pEventLoop->GetQueueLength(); ++i) {
            const ScriptCommand* command = g_pEventLoop->GetQueuedCommand(i);
            now.emplace_back(command, CommandText(*command));
        }
    // The queue is first in, first out: the longest end of the last reading that begins the
    // queue now is what is left of it, and everything behind that is new. A cleared queue
    // leaves nothing of it.
    size_t kept = 0;
    for (size_t from = 0; from < m_queue.size(); ++from) {
        const size_t rest = m_queue.size() - from;
        if (rest <= now.size() &&
            std::equal(m_queue.begin() + long(from), m_queue.end(), now.begin())) {
            kept = rest;
            break;
        }
    }
    for (size_t i = kept; i < now.size(); ++i) m_seen.push_back(now[i].second);
    m_queue = std::move(now);
}

int ScriptSpy::Count(const std::string& command) const {
    return int(std::count(m_seen.begin(), m_seen.end(), command));
}

}  // namespace puzzle_kit
