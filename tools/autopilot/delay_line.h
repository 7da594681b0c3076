// What a late pilot has decided but not yet done: every decision takes effect
// a fixed number of world frames after it was made, as a person's hands
// follow their eyes a quarter of a second late.
#pragma once
#include <cstddef>
#include <deque>
#include <vector>

namespace autopilot {

template <typename Value>
class DelayLine {
public:
    struct Entry {
        int start;  // the world frame it takes effect
        Value value;
    };

    DelayLine(int delay, Value initial) : delay_(delay) { entries_.push_back({0, initial}); }

    int delay() const { return delay_; }
    // Decided at world frame `now`: in effect from now + delay.
    void decide(int now, const Value& value) {
        const int start = now + delay_;
        // A later decision for the same frame replaces the earlier one.
        while (entries_.size() > 1 && entries_.back().start >= start) entries_.pop_back();
        entries_.push_back({start, value});
    }
    // The entry in effect at world frame `now`; older ones are forgotten.
    const Entry& current(int now) {
        while (entries_.size() > 1 && entries_[1].start <= now) entries_.pop_front();
        return entries_.front();
    }
    // The one in effect first, then those still to come, by start.
    std::vector<Entry> decided(int now) {
        current(now);
        return {entries_.begin(), entries_.end()};
    }
    // A new stage: only `value` stands, in effect at once.
    void restart(int now, const Value& value) {
        entries_.clear();
        entries_.push_back({now, value});
    }

private:
    int delay_;
    std::deque<Entry> entries_;
};

}  // namespace autopilot
