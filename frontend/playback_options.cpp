#include "frontend/playback_options.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/language.h"
#include "app/input.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/replay_list_entry.h"
#include "platform/file.h"
#include "platform/font.h"

namespace frontend {

namespace {

constexpr int kLastPlayedStage = 6;  // stages above it are the staff roll

std::string stageLine(const ReplayTrailer& trailer, const ReplayStageSummary& stage) {
    char text[96];
    if (trailer.difficulty > 4) {
        std::snprintf(text, sizeof text, "SPECIAL %d %9dpts", stage.stage + 1, trailer.totalScore);
    } else if (stage.stage > kLastPlayedStage) {
        // Outside practice the staff roll keeps its cleaning rate instead of points.
        if (trailer.practiceStage < 0) std::snprintf(text, sizeof text, "STAFF ROLL %10d%%", stage.stagePoints);
        else std::snprintf(text, sizeof text, "STAFF ROLL %8dpts", trailer.totalScore);
    } else {
        std::snprintf(text, sizeof text, "STAGE%02d %11dpts", stage.stage + 1, stage.stagePoints);
    }
    char times[64];
    std::snprintf(times, sizeof times, " %5dsec(%4dsec)\n", stage.frames / 60, stage.milliseconds / 1000);
    return std::string(text) + times;
}

// Reads the stage records the trailer counts; false when the file ends first.
bool readStageSummaries(const std::vector<std::uint8_t>& bytes, int stageCount,
                        std::vector<ReplayStageSummary>& stages) {
    std::size_t offset = sizeof(ReplayHeader);
    for (int i = 0; i < stageCount; ++i) {
        replay_format::StageData record;
        if (replay_format::readStageRecord(bytes.data(), bytes.size(), offset, record) !=
            replay_format::ReadError::None)
            return false;
        int milliseconds = 0;
        for (std::uint8_t duration : record.durations) milliseconds += duration;
        stages.push_back({record.head.stage, record.head.stagePoints, record.head.frames, milliseconds});
        offset = record.endOffset;
    }
    return true;
}

}  // namespace

std::string formatReplayInfo(const ReplayHeader& header, const ReplayTrailer& trailer,
                             const std::vector<ReplayStageSummary>& stages) {
    std::string info;
    int totalMilliseconds = 0;
    for (const ReplayStageSummary& stage : stages) {
        info += stageLine(trailer, stage);
        totalMilliseconds += stage.milliseconds;
    }
    char total[160];
    std::snprintf(total, sizeof total, "TOTAL   %11dpts %5dsec(%4dsec)\n%21sReplay Version %.2f", trailer.totalScore,
                  trailer.recordedFrames / 60, totalMilliseconds / 1000, "", header.version);
    return info + total;
}

std::string BuildReplayInfo(const std::string& fileName) {
    const auto bytes = platform::readFile(ReplayPath(fileName));
    if (!bytes) {
        game->fatalError(tr("リプレイファイルのオープンに失敗しました"), kErrorCaption);
        return {};
    }
    ReplayHeader header;
    ReplayTrailer trailer;
    if (replay_format::checkVersion(bytes->data(), bytes->size(), game->version) != replay_format::ReadError::None ||
        !replay_format::decodeHeaderAndTrailer(bytes->data(), bytes->size(), header, trailer)) {
        game->fatalError(tr("リプレイファイルのバージョンが違います"), kErrorCaption);
        return {};
    }
    std::vector<ReplayStageSummary> stages;
    if (!readStageSummaries(*bytes, trailer.stageCount, stages)) {
        game->fatalError(tr("リプレイファイル情報抽出失敗"), kErrorCaption);
        return {};
    }
    return formatReplayInfo(header, trailer, stages);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int choosableStageLines(const std::vector<std::string>& infoLines) { return std::max(0, int(infoLines.size()) - 2); }

}  // namespace frontend

namespace {

using frontend::ChooseSpeed;
using frontend::ChooseStage;

enum SpeedChoice : int { NormalSpeed = 0, ReproduceSlowdown = 1 };

struct Options {
    frontend::ReplayListEntry entry;
    std::vector<std::string> infoLines;
    int stageCursor = 0;
    int speedChoice = NormalSpeed;
};
Options options;

void resetChoices() {
    options.stageCursor = 0;
    options.speedChoice = NormalSpeed;
}

// False when the entry cannot be played (the list is shown again).
bool loadEntry(const std::string& fileName) {
    options.entry = frontend::ReplayListEntry{};
    options.entry.fileName = fileName;
    frontend::BuildListLine(options.entry);
    if (!options.entry.valid) return false;
    options.infoLines = frontend::splitLines(frontend::BuildReplayInfo(fileName));
    return !game->fatalErrorRaised;
}

void draw(int lineOnPage) {
    const bool sliding = game->subState == ChooseStage && game->subFrame < 20;
    const int slide = sliding ? (20 - game->subFrame) * lineOnPage * 18 / 20 : 0;
    platform::drawString(30, 75 + slide, options.entry.line, frontend::kYellow, frontend::kDefaultFont);
    for (int i = 0; i < int(options.infoLines.size()); ++i)
        platform::drawString(30, 180 + 20 * i, options.infoLines[i], frontend::lineColour(i == options.stageCursor),
                             frontend::kDefaultFont);
    const bool choosingSpeed = game->subState == ChooseSpeed;
    const platform::Color normal = frontend::lineColour(choosingSpeed && options.speedChoice == NormalSpeed);
    const platform::Color slowdown = frontend::lineColour(choosingSpeed && options.speedChoice == ReproduceSlowdown);
    platform::drawString(400, 180, tr("通常モード"), normal, frontend::kDefaultFont);
    platform::drawString(400, 200, tr("普通に再生します"), normal, game->fontSmall);
    platform::drawString(400, 250, tr("処理落ち再現モード"), slowdown, frontend::kDefaultFont);
    platform::drawString(400, 270, tr("記録時の処理落ち状態を再現します"), slowdown, game->fontSmall);
}

void backToList() {
    game->setSubState(0, true);
    resetChoices();
}

void chooseStage(std::uint32_t pressed) {
    if (pressed & BtnDecide) {
        game->setSubState(ChooseSpeed, false);
        requestSound(SeDecide);
    } else if (pressed & BtnBomb) {
        backToList();
        requestSound(SeCancel);
    } else if (MenuCursorUpDown(options.stageCursor, pressed, frontend::choosableStageLines(options.infoLines), 0)) {
        requestSound(SeCursor);
    }
}

// True when playback started.
bool chooseSpeed(const std::string& fileName, std::uint32_t pressed) {
    if (pressed & BtnDecide) {
        playSoundNow(SeDecide);
        // The stage cursor is the number of stage records skipped.
        OpenReplay(fileName, options.stageCursor);
        if (game->fatalErrorRaised) return true;
        SetPlaybackSpeedMode(options.speedChoice);
        game->startStage(0);
        resetChoices();
        return true;
    }
    if (pressed & BtnBomb) {
        game->setSubState(ChooseStage, false);
        requestSound(SeCancel);
    } else if (pressed & (BtnUp | BtnDown)) {
        options.speedChoice = 1 - options.speedChoice;
        requestSound(SeCursor);
    }
    return false;
}

}  // namespace

namespace frontend {

void RunPlaybackOptions(const std::string& fileName, int lineOnPage) {
    if (game->subFrame == 0 && game->subState == ChooseStage && !loadEntry(fileName)) {
        if (!game->fatalErrorRaised) backToList();
        return;
    }
    draw(lineOnPage);
    const std::uint32_t pressed = input->pressed();
    if (game->subState == ChooseStage) chooseStage(pressed);
    else if (chooseSpeed(fileName, pressed)) return;  // the replay is playing now
    game->subFrame += 1;
}

}  // namespace frontend
