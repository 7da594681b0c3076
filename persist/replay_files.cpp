// Saving and discarding the recording, the save refusal, and the read-only
// look at replay files that the replay list needs.
#include <cstring>
#include <ctime>

#include "app/config.h"
#include "app/game.h"
#include "app/language.h"
#include "persist/replay.h"
#include "persist/replay_state.h"
#include "persist/replay_summary.h"
#include "platform/file.h"
#include "platform/system.h"

namespace {

bool readReplayBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    auto read = platform::readFile(path, kReplayFileLimit);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
}

}  // namespace

std::string persist::tempReplayPath() { return ReplayFolder() + "/tmp"; }

std::string ReplayFolder() { return platform::playerFile("replay"); }

std::string ReplayPath(const std::string& name) {
    if (name.empty()) return persist::tempReplayPath();
    // A full path (from the command line or a drop) is used as it is.
    if (name.find(":\\") != std::string::npos || name.find('/') != std::string::npos) return name;
    return ReplayFolder() + "/" + name;
}

// The trailer goes to the end of the recording, which is flushed to disk and
// then renamed over the slot. mended: the slot's old file is not deleted
// first; the rename replaces it in one step, so a crash or a full disk leaves
// either the old replay or the whole new one, never an empty slot.
bool SaveReplayAs(const std::string& path) {
    persist::ReplaySession& s = persist::replaySession();
    if (!s.recordingFile) return false;
    s.trailer.totalScore = game->score;
    std::memset(s.trailer.name, 0, sizeof s.trailer.name);
    std::memcpy(s.trailer.name, config.playerName.data(), sizeof s.trailer.name - 1);
    s.trailer.date = static_cast<std::int64_t>(std::time(nullptr));
    const auto trailer = replay_format::encodeTrailer(s.trailer);
    // A recording that lost a stage record to a failed write is never saved.
    bool written = !s.recordingDamaged;
    written = std::fwrite(trailer.data(), 1, trailer.size(), s.recordingFile) == trailer.size() && written;
    written = std::fflush(s.recordingFile) == 0 && written;
    written = std::fclose(s.recordingFile) == 0 && written;
    s.recordingFile = nullptr;
    CloseReplay();
    if (written && platform::commitFile(persist::tempReplayPath(), path)) return true;
    platform::logLine(sjis("リプレイファイルの保存に失敗しました"));
    return false;
}

void DiscardTempReplay() {
    CloseReplay();
    platform::removeFile(persist::tempReplayPath());
}

void SetPlaybackSpeedMode(int mode) { persist::replaySession().speedMode = mode == 1 ? 1 : 0; }
int PlaybackSpeedMode() { return persist::replaySession().speedMode; }

ReplayStopReason replayStopReason() { return persist::replaySession().stopReason; }
void SetReplayStopReason(ReplayStopReason reason) { persist::replaySession().stopReason = reason; }

std::string ReplaySaveRefusal() {
    switch (persist::replaySession().stopReason) {
        case ReplayStopReason::Recording: return {};
        case ReplayStopReason::TooLong: return tr("プレイ時間が長すぎるためリプレイを保存できません。");
        case ReplayStopReason::NotWritable: return tr("リプレイのフォルダに書き込めないためリプレイを保存できません");
        case ReplayStopReason::Continued: return tr("コンティニューしているためリプレイを保存できません");
    }
    return {};
}

const std::string& ReplayOpenRefusal() { return persist::replaySession().openRefusal; }

std::string ReplayRefusalText(replay_format::ReadError error) {
    using replay_format::ReadError;
    switch (error) {
        case ReadError::None: return {};
        case ReadError::Unreadable: return tr("リプレイファイルがオープンできません");
        case ReadError::WrongFormat:
        case ReadError::NewerVersion:
        case ReadError::OlderVersion: return tr("リプレイファイルのバージョンが違います");
        default: return tr("リプレイファイルが壊れているため再生できません");
    }
}

void SetReplaySaveTarget(const std::string& path) { persist::replaySession().saveTarget = path; }
const std::string& ReplaySaveTarget() { return persist::replaySession().saveTarget; }

const ReplayTrailer& CurrentReplayTrailer() { return persist::replaySession().trailer; }
void SetReplayCleared(bool cleared) { persist::replaySession().trailer.cleared = cleared ? 1 : 0; }

bool CheckReplayVersion(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!readReplayBytes(path, bytes)) return false;
    return replay_format::checkVersion(bytes.data(), bytes.size(), kProgramVersion) == replay_format::ReadError::None;
}

std::optional<ReplaySummary> ReadReplaySummary(const std::string& path, replay_format::ReadError* error) {
    replay_format::ReadError ignored;
    replay_format::ReadError& result = error ? *error : ignored;
    std::vector<std::uint8_t> bytes;
    if (!readReplayBytes(path, bytes)) {
        result = replay_format::ReadError::Unreadable;
        return std::nullopt;
    }
    ReplaySummary summary;
    result = replay_summary::summarizeReplay(bytes, kProgramVersion, summary);
    if (result != replay_format::ReadError::None) return std::nullopt;
    return summary;
}
