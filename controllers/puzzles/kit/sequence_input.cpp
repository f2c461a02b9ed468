/*
 * Keeps the expected row beside the entered one; the number of entries is also the index of the
 * next value expected. Text becomes numbers first, so letters and numbers share one path.
 */
#include "controllers/puzzles/kit/sequence_input.h"

#include <utility>

namespace {

std::vector<int16_t> Letters(std::string_view text) {
    std::vector<int16_t> values;
    for (char c : text) values.push_back(int16_t(static_cast<unsigned char>(c)));
    return values;
}

}  // namespace

CSequenceInput::CSequenceInput(std::vector<int16_t> expected, Check check)
    : m_expected(std::move(expected)), m_check(check) {}

CSequenceInput::CSequenceInput(std::string_view expected, Check check)
    : CSequenceInput(Letters(expected), check) {}

CSequenceInput::Result CSequenceInput::Enter(int16_t value) {
    // An empty order is ignored from the start and never completes.
    if (m_complete || m_entered.size() >= m_expected.size()) return INPUT_IGNORED;
    if (m_check == CHECK_EACH && value != m_expected[m_entered.size()]) return INPUT_WRONG;
    m_entered.push_back(value);
    if (m_entered.size() < m_expected.size()) return INPUT_ACCEPTED;
    // Under CHECK_EACH the rows are equal by now; only CHECK_AT_END can fail here, and its full
    // row stays until Reset.
    if (m_entered != m_expected) return INPUT_WRONG;
    m_complete = true;
    return INPUT_COMPLETE;
}

void CSequenceInput::Reset() { m_entered.clear(); }

void CSequenceInput::SetExpected(std::vector<int16_t> expected) {
    m_expected = std::move(expected);
    m_entered.clear();
    m_complete = false;
}
