// What the player's progress has unlocked: the Extra course on the title and
// the rewards of the extras screen, whose count also opens practice options.
#pragma once
#include <functional>

// Some difficulty has been played through its last stage.
bool IsExtraUnlocked();
// Number of unlocked extras entries (1, 3 .. 11; never 2).
int ComputeUnlockCount();

namespace frontend {

// The score-file queries the unlock rules read, so the rules can be tried on
// made-up progress.
struct ProgressQueries {
    std::function<int(int position, bool capped)> progress;
    std::function<int(int index)> specialRecord;
};

bool isExtraUnlockedBy(const ProgressQueries& queries);
int unlockCountBy(const ProgressQueries& queries);

}  // namespace frontend
