#include "frontend/unlocks.h"

#include "persist/score_file.h"

namespace frontend {

namespace {

// stageProgress positions besides the difficulties.
constexpr int kExtraPosition = 4;
constexpr int kLunaticPosition = 3;
constexpr int kPeacefulStaffRoll = 5;

// A difficulty counts as finished once its progress passes the last stage.
constexpr int kFinishedProgress = 7;

ProgressQueries scoreFileQueries() { return {QueryProgress, GetSpecialRecord}; }

bool anyPositionReached(const ProgressQueries& queries, int lastPosition, int value, bool capped) {
    for (int position = 0; position <= lastPosition; ++position) {
        if (queries.progress(position, capped) >= value) return true;
    }
    return false;
}

}  // namespace

bool isExtraUnlockedBy(const ProgressQueries& queries) {
    return anyPositionReached(queries, 3, kFinishedProgress, true);
}

// Each reward needs the one before it; the first condition not met decides the count.
int unlockCountBy(const ProgressQueries& queries) {
    if (!anyPositionReached(queries, 5, 6, false)) return 1;
    if (!isExtraUnlockedBy(queries)) return 3;
    if (queries.progress(kExtraPosition, true) < 1) return 4;
    if (queries.progress(kLunaticPosition, true) < 4) return 5;
    if (queries.progress(kPeacefulStaffRoll, true) < 1) return 6;
    if (queries.progress(kExtraPosition, true) < 3) return 7;
    if (queries.progress(kExtraPosition, false) < 6) return 8;
    if (queries.specialRecord(SpecialCleanRate2) < 90) return 9;
    return queries.specialRecord(SpecialCleanRate3) >= 90 ? 11 : 10;
}

}  // namespace frontend

bool IsExtraUnlocked() { return frontend::isExtraUnlockedBy(frontend::scoreFileQueries()); }

int ComputeUnlockCount() { return frontend::unlockCountBy(frontend::scoreFileQueries()); }
