// How much memory the game holds, sampled at fixed pass counts, and the rule
// that tells a game whose memory settles from one whose memory keeps growing.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace soak {

struct MemorySample {
    long long pass = 0;
    std::size_t heapBytes = 0;  // live heap allocations (without the sanitizer's quarantine)
    std::size_t rssBytes = 0;   // resident set of the process
};

MemorySample sampleMemory(long long pass);

// The samples of the first quarter are the warm-up (pictures, sounds and
// sheets are loaded as the screens first need them). Of the rest, the peak of
// the second half may not rise above the peak of the first half by more than
// a few megabytes: a game that holds on to memory as it runs keeps raising
// its peak, one whose memory has settled does not.
struct GrowthVerdict {
    bool growing = false;
    std::size_t earlierPeak = 0;  // heap peak in the first half after the warm-up
    std::size_t laterPeak = 0;    // heap peak in the second half
    std::string summary;
};
GrowthVerdict judgeGrowth(const std::vector<MemorySample>& samples);

}  // namespace soak
