// PatternPicker: the weighted choice of a boss's next attack, with forced
// picks and a limit on how often the same attack may come in a row.
#pragma once
#include <array>

class PatternPicker {
public:
    static constexpr int kEntries = 16;

    PatternPicker() { Init(); }
    // All weights 0, nothing forced, at most one pick of the same entry in a row.
    void Init();
    // False (and nothing changes) for an index above 15.
    bool SetWeight(int index, int weight);
    bool SetForce(int index, bool force);
    void SetMaxRepeat(int count) { m_maxRepeat = count; }
    int Pick();

    int weight(int index) const { return entries_[index].weight; }

    int m_last = -1;
    int m_repeat = 0;
    int m_maxRepeat = 1;  // 0: no limit

private:
    struct Entry {
        int weight = 0;
        bool forceNext = false;
        bool unforced = true;  // may still be forced (once)
    };
    int draw(int sum) const;
    bool othersHaveWeight(int index) const;

    std::array<Entry, kEntries> entries_{};
};
