/*
 * Reads the switch for brief runs, keeps a scratch folder for as long as its object lives, and
 * takes memory figures from Linux's proc files.
 */
#include "bench/support/bench_env.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace bench {

namespace {

uint64_t StatusKilobytes(const char* key) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return 0;
    char line[256];
    uint64_t value = 0;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, file)) {
        // The colon must follow directly, so a longer field name that merely begins with the key
        // does not match.
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = std::strtoull(line + keyLength + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value * 1024;
}

}  // namespace

bool BriefMode() {
    const char* value = std::getenv("MOORFEN_BENCH_BRIEF");
    return value && value[0] && std::strcmp(value, "0") != 0;
}

TempFolder::TempFolder() {
    char pattern[] = "/tmp/moorfen-bench-XXXXXX";
    // mkdtemp writes the chosen name into the array itself; on failure the path stays empty and
    // the destructor removes nothing.
    if (mkdtemp(pattern)) m_path = pattern;
}

TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

uint64_t ResidentBytes() { return StatusKilobytes("VmRSS"); }
uint64_t PeakResidentBytes() { return StatusKilobytes("VmHWM"); }

bool ResetPeakResident() {
    FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file) return false;
    const bool ok = std::fputs("5", file) >= 0;
    // The text is buffered, so a refused write may only show when fclose flushes it.
    return std::fclose(file) == 0 && ok;
}

}  // namespace bench
