#include "memory_watch.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define KESMARU_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESMARU_SOAK_ASAN 1
#endif
#endif

#ifdef KESMARU_SOAK_ASAN
// The sanitizer runtime's own count of live heap bytes (declared here: not
// every compiler ships the header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {
namespace {

// A new boss sheet or stage picture loaded late in a short soak stays under this.
constexpr std::size_t kAllowedRise = 6u << 20;

std::size_t liveHeapBytes() {
#ifdef KESMARU_SOAK_ASAN
    // The sanitizer's own count: freed blocks waiting in its quarantine are not live.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}

double megabytes(std::size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

}  // namespace

MemorySample sampleMemory(long long pass) { return {pass, liveHeapBytes(), residentBytes()}; }

GrowthVerdict judgeGrowth(const std::vector<MemorySample>& samples) {
    GrowthVerdict verdict;
    const std::size_t warmUp = samples.size() / 4;
    const std::size_t rest = samples.size() - warmUp;
    if (rest < 4) {
        verdict.summary = "too few memory samples to judge growth";
        return verdict;
    }
    const auto peak = [&](std::size_t from, std::size_t to) {
        std::size_t best = 0;
        for (std::size_t i = from; i < to; ++i) best = std::max(best, samples[i].heapBytes);
        return best;
    };
    const std::size_t middle = warmUp + rest / 2;
    verdict.earlierPeak = peak(warmUp, middle);
    verdict.laterPeak = peak(middle, samples.size());
    const std::size_t allowed = verdict.earlierPeak + std::max(kAllowedRise, verdict.earlierPeak / 20);
    verdict.growing = verdict.laterPeak > allowed;
    char text[256];
    std::snprintf(text, sizeof text,
                  "heap %.1f MB after start, %.1f MB peak after warm-up, %.1f MB peak in the last half, %.1f MB at "
                  "the end; resident %.1f MB at the end",
                  megabytes(samples.front().heapBytes), megabytes(verdict.earlierPeak), megabytes(verdict.laterPeak),
                  megabytes(samples.back().heapBytes), megabytes(samples.back().rssBytes));
    verdict.summary = text;
    return verdict;
}

}  // namespace soak
