#include "frontend/replay_list_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace frontend {

namespace {

// Real keys run from 0 to 507 (difficulty 5, stage 7), so only a gap to kUnreadableKey can exceed
// this.
constexpr int kKeyGapOfUnreadable = 2000;
constexpr std::size_t kRecorderOffset = 7;  // after the label and two spaces
constexpr std::size_t kRecorderWidth = 16;
constexpr std::size_t kLabelBytes = 4;

// The widths are minimums: short fields are padded, so the row always reaches past the recorder
// column, while a longer name pushes the later columns right.
std::string formatLine(const std::string& label, const std::string& name, const std::string& score,
                       const std::string& fps, const std::string& date, const std::string& difficulty) {
    char line[256];
    std::snprintf(line, sizeof line, "%-5s  %-*s %15s %5s %s %-8s", label.c_str(), int(kRecorderWidth), name.c_str(),
                  score.c_str(), fps.c_str(), date.c_str(), difficulty.c_str());
    return line;
}

constexpr int kLastPracticeStage = 7;  // the staff roll

// What the game itself writes: a difficulty 0-5 (5 the special stages) and a
// practice stage -1 (a whole run) to 7.
bool trailerMakesSense(const ReplayTrailer& trailer) {
    return trailer.difficulty >= 0 && trailer.difficulty < 6 && trailer.practiceStage >= -1 &&
           trailer.practiceStage <= kLastPracticeStage;
}

std::string difficultyText(const ReplayTrailer& trailer, const std::array<std::string, 6>& names) {
    // Needs a trailer that passed trailerMakesSense, as difficulty indexes the six names. A
    // practiceStage of 2 then adds "(S3)", and -1 adds nothing.
    const std::string& name = names[std::size_t(trailer.difficulty)];
    if (trailer.practiceStage < 0) return name;
    char text[64];
    std::snprintf(text, sizeof text, "%s(S%d)", name.c_str(), trailer.practiceStage + 1);
    return text;
}

// The slot labels first (so "USER" files follow the numbered slots), then the names.
bool byLabelThenName(const ReplayListEntry& a, const ReplayListEntry& b) {
    // "03.rep" and "03.old.rep" share the label 03; then the file name decides.
    const int labels = a.line.compare(0, kLabelBytes, b.line, 0, kLabelBytes);
    if (labels != 0) return labels < 0;
    return a.fileName < b.fileName;
}

}  // namespace

std::string slotFileName(int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.rep", slot);
    return name;
}

std::string slotLabel(const std::string& fileName) {
    // std::isdigit is undefined for most negative values, which a char beyond ASCII can have.
    const auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(fileName[i])) != 0; };
    // The size is tested first because digit indexes the name unchecked. "00.rep" and "21.rep"
    // fail the slot range and become USER.
    if (fileName.size() >= 3 && digit(0) && digit(1) && fileName[2] == '.') {
        const int slot = (fileName[0] - '0') * 10 + (fileName[1] - '0');
        if (slot >= 1 && slot <= kSaveSlots) return fileName.substr(0, 2);
    }
    return "USER";
}

void fillListLine(ReplayListEntry& entry, const ReplayTrailer* trailer, bool opened,
                  const std::array<std::string, 6>& difficultyNames) {
    const std::string label = slotLabel(entry.fileName);
    // mended: a trailer with a difficulty or practice stage the game never
    // writes is damaged data, listed as such rather than counted with.
    if (trailer && !trailerMakesSense(*trailer)) trailer = nullptr;
    if (!trailer) {
        entry.line = formatLine(label, opened ? "(FUNNY DATA)" : "(NO ENTRY)", " ", "-----", "--------", "");
        entry.difficultyKey = kUnreadableKey;
        entry.valid = false;
        entry.recorded = 0;
        entry.score = 0;
    } else {
        char score[32], date[32] = "--------";
        std::snprintf(score, sizeof score, "%10dpts", trailer->totalScore);
        const std::string fps = recordedRateText(trailer->recordedFrames, trailer->recordedMs);
        // mended: a damaged date showed as a day 0 of some far year.
        if (const auto when = localDateOf(trailer->date))
            std::snprintf(date, sizeof date, "%02d/%02d/%02d", when->year % 100, when->month, when->day);
        const std::string name(trailer->name, strnlen(trailer->name, sizeof trailer->name - 1));
        entry.line = formatLine(label, name, score, fps, date, difficultyText(*trailer, difficultyNames));
        entry.difficultyKey = trailer->difficulty * 100 + (trailer->practiceStage >= 0 ? trailer->practiceStage : 0);
        entry.valid = true;
        entry.recorded = trailer->date;
        entry.score = trailer->totalScore;
    }
    entry.recorder = entry.line.substr(kRecorderOffset, kRecorderWidth);
}

replay_format::ReadError fillListLineFromBytes(ReplayListEntry& entry, const std::vector<std::uint8_t>* bytes,
                                               double programVersion, const std::array<std::string, 6>& difficultyNames) {
    replay_format::Replay replay;
    // mended: the whole file is checked, as the playback will; a file whose
    // header and trailer were sound but whose stages were not used to be
    // listed as playable and ended the program when chosen.
    const replay_format::ReadError error =
        bytes ? replay_format::parseReplay(*bytes, programVersion, replay) : replay_format::ReadError::Unreadable;
    const bool playable = error == replay_format::ReadError::None;
    fillListLine(entry, playable ? &replay.trailer : nullptr, bytes != nullptr, difficultyNames);
    if (entry.valid) return replay_format::ReadError::None;
    // A file that parses but whose trailer the line refuses counts as damaged too.
    return playable ? replay_format::ReadError::BadTrailer : error;
}

bool listedBefore(const ReplayListEntry& a, const ReplayListEntry& b, int sortOrder) {
    // Unreadable files sit far above every real key: they always come last.
    const std::int64_t keyGap = std::int64_t(a.difficultyKey) - std::int64_t(b.difficultyKey);
    // Two unreadable files have a gap of 0 and go on to the switch like any others.
    if (keyGap > kKeyGapOfUnreadable || keyGap < -kKeyGapOfUnreadable) return keyGap < 0;
    switch (sortOrder) {
        case 1:
            if (a.difficultyKey != b.difficultyKey) return a.difficultyKey < b.difficultyKey;
            return a.score > b.score;
        case 2:
            if (a.recorder != b.recorder) return a.recorder < b.recorder;
            if (a.difficultyKey != b.difficultyKey) return a.difficultyKey < b.difficultyKey;
            return byLabelThenName(a, b);
        case 3: return a.recorded > b.recorded;
        default: return byLabelThenName(a, b);
    }
}

// listedBefore is false for equal entries, as std::sort requires; the order among those is
// unspecified.
void sortReplayEntries(std::vector<ReplayListEntry>& entries, int sortOrder) {
    std::sort(entries.begin(), entries.end(),
              [sortOrder](const ReplayListEntry& a, const ReplayListEntry& b) { return listedBefore(a, b, sortOrder); });
}

// 45 files give 64 / 20 = 3 pages, 40 files 59 / 20 = 2. The minimum of 1 keeps pageCount - 1 from
// going below 0 in the list.
int replayPageCount(int fileCount) { return std::max(1, (fileCount + kReplaysPerPage - 1) / kReplaysPerPage); }

std::optional<LocalDate> localDateOf(std::int64_t seconds) {
    constexpr std::int64_t kLastSecondOf9999 = 253402300799;  // UTC; a local date may pass into 10000
    if (seconds < 0 || seconds > kLastSecondOf9999) return std::nullopt;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (!localtime_r(&time, &parts) || parts.tm_year + 1900 > 9999) return std::nullopt;
    return LocalDate{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::string recordedRateText(std::int32_t frames, std::int32_t milliseconds) {
    // mended: damaged counts showed rates like "32786009.88" that broke the line.
    constexpr double kHighestShown = 999.99;  // the widest the column takes; far above any screen's rate
    if (frames <= 0 || milliseconds <= 0) return "-----";
    const double rate = double(frames) * 1000.0 / double(milliseconds);
    if (rate > kHighestShown) return "-----";
    char text[32];
    std::snprintf(text, sizeof text, "%5.2f", rate);
    return text;
}

}  // namespace frontend
