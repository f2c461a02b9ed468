#pragma once
// Watches the sound service's list of sounds from outside.

#include <set>
#include <string>
#include <utility>
#include <vector>

class CSound;

namespace puzzle_kit {

// Every sound the sound service opened, by file name, in order, read from its list of sounds
// after every step.
class SoundSpy {
public:
    void Watch();
    void Clear() { m_heard.clear(); }
    const std::vector<std::string>& Sounds() const { return m_heard; }
    int Count(const std::string& file) const;
    // Stops every effect still sounding, as time would end them: a channel holds ten sounds,
    // and a test that plays more in a moment of real time would find it full.
    void Quiet();

private:
    std::set<std::pair<const CSound*, std::string>> m_live;
    std::vector<std::string> m_heard;
};

}  // namespace puzzle_kit
