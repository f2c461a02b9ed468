#pragma once
// A puzzle's arrangement kept in a run of chapter tags ("hex0" to "hex16"), so that it stands
// as the player left it on the next visit. Tags are saved as their low byte, so a value reads
// back as 0 to 255; a tag the chapter does not list reads as -1 and is never written. Read
// values come from outside: check them before they index anything.

#include <cstdint>
#include <string>
#include <vector>

class CTagArray {
public:
    // The format holds one %d, numbered from first.
    CTagArray(const char* format, int first, int count);

    std::string Name(int index) const;
    std::vector<int16_t> Read() const;
    // Values past the count are not written.
    void Write(const std::vector<int16_t>& values) const;
    int Count() const { return m_count; }
    // The names the chapter does not list, reported in one line for the controller of the key
    // (nothing when it lists them all): such a tag keeps nothing. Their number.
    int ReportUnlisted(const char* key) const;

private:
    std::string m_format;
    int m_first;
    int m_count;
};

bool AllWithin(const std::vector<int16_t>& values, int16_t low, int16_t high);
bool AnyAbove(const std::vector<int16_t>& values, int16_t value);
// Each number from 0 to size - 1 exactly once.
bool IsPermutation(const std::vector<int16_t>& values);
