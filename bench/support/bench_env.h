#pragma once
// What every benchmark shares: the brief (CI) mode, a temporary folder that is removed again,
// and the process's resident memory as the kernel counts it.

#include <cstdint>
#include <string>

namespace bench {

// MOORFEN_BENCH_BRIEF=1: small inputs, so a CI run only proves the benchmarks still work.
bool BriefMode();

// A fresh folder under /tmp, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// VmRSS and VmHWM from /proc/self/status, in bytes (0 when unreadable).
uint64_t ResidentBytes();
uint64_t PeakResidentBytes();
// Puts the peak back to the present resident size, so a later peak covers only what follows.
bool ResetPeakResident();

}  // namespace bench
