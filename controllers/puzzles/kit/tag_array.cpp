/*
 * Maps an index to a chapter tag's name and reads or writes the run one tag at a time. The object
 * holds no values, only how to build the names, so each read asks the chapter again. The free
 * functions test a row of values, such as one just read.
 */
#include "controllers/puzzles/kit/tag_array.h"

#include <cstdio>

#include "engine/game/chapter_tables.h"

// A null format becomes empty text, since a std::string must not be built from null; a negative
// count becomes 0, so the loops do nothing.
CTagArray::CTagArray(const char* format, int first, int count)
    : m_format(format ? format : ""), m_first(first), m_count(count < 0 ? 0 : count) {}

std::string CTagArray::Name(int index) const {
    char name[64];
    std::snprintf(name, sizeof name, m_format.c_str(), m_first + index);
    return name;
}

std::vector<int16_t> CTagArray::Read() const {
    std::vector<int16_t> values;
    for (int i = 0; i < m_count; ++i) values.push_back(GetNodeTag(Name(i).c_str()));
    return values;
}

void CTagArray::Write(const std::vector<int16_t>& values) const {
    // A row shorter than the count leaves the remaining tags as they were.
    for (int i = 0; i < m_count && size_t(i) < values.size(); ++i)
        SetNodeTag(Name(i).c_str(), values[size_t(i)]);
}

int CTagArray::ReportUnlisted(const char* key) const {
    std::string names;
    int unlisted = 0;
    for (int i = 0; i < m_count; ++i) {
        const std::string name = Name(i);
        if (GetNodeTag(name.c_str()) != -1) continue;
        names += (unlisted++ ? ", " : "") + name;
    }
    if (unlisted > 0)
        std::fprintf(stderr, "moorfen: %s: the chapter lists no tag %s; nothing is kept there\n",
                     key ? key : "", names.c_str());
    return unlisted;
}

bool AllWithin(const std::vector<int16_t>& values, int16_t low, int16_t high) {
    for (int16_t value : values)
        if (value < low || value > high) return false;
    return true;
}

bool AnyAbove(const std::vector<int16_t>& values, int16_t value) {
    for (int16_t v : values)
        if (v > value) return true;
    return false;
}

bool IsPermutation(const std::vector<int16_t>& values) {
    std::vector<bool> seen(values.size(), false);
    for (int16_t value : values) {
        // The range is tested before seen is indexed. With as many values as numbers, none
        // repeated means none missing: 0, 2, 2 fails at the second 2.
        if (value < 0 || size_t(value) >= values.size() || seen[size_t(value)]) return false;
        seen[size_t(value)] = true;
    }
    return true;
}
