#pragma once
// Input that must follow a fixed order: notes of a tune, ingredients, shapes, the keys of a
// code. Each entry is checked as it comes (a wrong one says so at once) or the whole row is
// checked when it is full. Once the order is complete the input is latched: later entries are
// ignored, so nothing reads or writes past the row and the completion is never reached twice.

#include <cstdint>
#include <string_view>
#include <vector>

class CSequenceInput {
public:
    enum Check : int16_t {
        CHECK_EACH,    // a wrong entry is refused and reported at once
        CHECK_AT_END,  // entries are taken until the row is full, then compared
    };
    enum Result : int16_t {
        INPUT_IGNORED,   // complete, or a full row waiting for its reset
        INPUT_ACCEPTED,  // taken; the order goes on
        INPUT_WRONG,     // CHECK_EACH: the entry is not the next one (nothing taken);
                         // CHECK_AT_END: the full row is not the order
        INPUT_COMPLETE,  // the order is complete
    };

    CSequenceInput(std::vector<int16_t> expected, Check check);
    // The letters of the text, compared exactly (case matters).
    CSequenceInput(std::string_view expected, Check check);

    Result Enter(int16_t value);
    // Entries start again from the first; a completed order stays complete.
    void Reset();
    void SetExpected(std::vector<int16_t> expected);

    int16_t Count() const { return int16_t(m_entered.size()); }
    int16_t Length() const { return int16_t(m_expected.size()); }
    bool IsComplete() const { return m_complete; }
    const std::vector<int16_t>& Entered() const { return m_entered; }
    const std::vector<int16_t>& Expected() const { return m_expected; }

private:
    std::vector<int16_t> m_expected;
    std::vector<int16_t> m_entered;
    Check m_check;
    bool m_complete = false;
};
