#include "objects/pattern_picker.h"

#include "objects/random_helpers.h"

void PatternPicker::Init() {
    for (Entry& entry : entries_) entry = Entry{};
    m_last = -1;
    m_repeat = 0;
    m_maxRepeat = 1;
}

bool PatternPicker::SetWeight(int index, int weight) {
    if (index < 0 || index >= kEntries) return false;
    entries_[std::size_t(index)].weight = weight;
    return true;
}

bool PatternPicker::SetForce(int index, bool force) {
    if (index < 0 || index >= kEntries) return false;
    entries_[std::size_t(index)].forceNext = force;
    return true;
}

int PatternPicker::draw(int sum) const {
    int r = RandInt(sum);
    for (int i = 0; i < kEntries; ++i) {
        // Each weight takes its share of the range: with weights 2 and 3, r = 0 or 1 gives entry 0
        // and r = 2 to 4 gives entry 1.
        r -= entries_[std::size_t(i)].weight;
        if (r < 0) return i;
    }
    return kEntries - 1;  // not reached while the weights add up to sum
}

bool PatternPicker::othersHaveWeight(int index) const {
    for (int i = 0; i < kEntries; ++i)
        if (i != index && entries_[std::size_t(i)].weight > 0) return true;
    return false;
}

int PatternPicker::Pick() {
    int sum = 0;
    for (int i = 0; i < kEntries; ++i) {
        Entry& entry = entries_[std::size_t(i)];
        sum += entry.weight;
        if (entry.weight > 0 && entry.forceNext) {
            entry.forceNext = false;
            if (entry.unforced) {
                // A forced pick happens once per entry. Mended: it counts in the
                // run of repeats like any pick (it used to leave the count alone,
                // so a forced pick at a count of 0 could be drawn again right after).
                entry.unforced = false;
                m_repeat = i == m_last ? m_repeat + 1 : 1;
                m_last = i;
                return i;
            }
        }
    }
    if (sum == 0) return 0;
    for (;;) {
        const int candidate = draw(sum);
        if (candidate != m_last) {
            m_repeat = 1;
            m_last = candidate;
            return candidate;
        }
        ++m_repeat;
        if (m_repeat <= m_maxRepeat || m_maxRepeat == 0 || !othersHaveWeight(candidate)) {
            m_last = candidate;
            return candidate;
        }
    }
}
