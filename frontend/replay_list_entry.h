// One line of the replay list: what a replay file holds (recorder, score,
// speed, date, difficulty) in one formatted text, and the orders the list
// can be sorted in.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persist/replay.h"

namespace frontend {

// The difficulty key of a file that could not be read: sorts after every real one.
constexpr int kUnreadableKey = 536870911;
constexpr int kReplaysPerPage = 20;
constexpr int kSaveSlots = 20;
constexpr int kSortOrderCount = 4;

struct ReplayListEntry {
    std::string line;           // the formatted list text
    std::string recorder;       // the 16 characters of the line holding the recorder's name
    int difficultyKey = kUnreadableKey;  // difficulty × 100 (+ practice stage)
    std::string fileName;       // relative to ./replay/ unless it is a full path
    std::int64_t recorded = 0;  // the trailer's date (seconds since 1970)
    bool valid = false;         // the file opened and its version can be played
    int score = 0;              // the trailer's total score
    std::string refusal;        // why it cannot be played (Shift-JIS); empty when valid
};

// "%02d.rep" of a save slot (1-20).
std::string slotFileName(int slot);
// "03" for a file named "03.rep"-like with a slot number 1-20, else "USER".
std::string slotLabel(const std::string& fileName);

// Fills the entry from a trailer that was read (nullptr: the file did not
// pass; opened tells "(FUNNY DATA)" from "(NO ENTRY)"). The difficulty names
// are the game's (index 5 is the special stages).
void fillListLine(ReplayListEntry& entry, const ReplayTrailer* trailer, bool opened,
                  const std::array<std::string, 6>& difficultyNames);
// Fills the entry from a whole replay file's bytes (nullptr: it could not be
// read), checked as the playback checks them. Returns why it cannot be
// played (ReadError::None when it can).
replay_format::ReadError fillListLineFromBytes(ReplayListEntry& entry, const std::vector<std::uint8_t>* bytes,
                                               double programVersion, const std::array<std::string, 6>& difficultyNames);
// Reads and checks the entry's whole file and fills the entry: a file that
// the playback would refuse is listed as damaged, with the reason.
void BuildListLine(ReplayListEntry& entry);

// The label shown for a sort order: "ファイル名", "難易度", "記録者", "記録時間" (Shift-JIS).
std::string sortOrderLabel(int sortOrder);
// True when a is listed before b in the order.
bool listedBefore(const ReplayListEntry& a, const ReplayListEntry& b, int sortOrder);
void sortReplayEntries(std::vector<ReplayListEntry>& entries, int sortOrder);

// Pages for a number of files: 20 per page, at least one.
int replayPageCount(int fileCount);

// Local date and time of a trailer date; nothing for a date the game cannot
// have saved (before 1970, after 9999, or beyond the system's calendar).
struct LocalDate {
    int year, month, day, hour, minute, second;
};
std::optional<LocalDate> localDateOf(std::int64_t seconds);

// The list's speed column: "%5.2f" frames per second of the recording, or
// "-----" when the trailer's counts cannot give a rate the game could run at.
std::string recordedRateText(std::int32_t frames, std::int32_t milliseconds);

}  // namespace frontend
