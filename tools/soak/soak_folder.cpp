/*
 * Builds a folder the game can be started in: content comes in as symbolic links, while settings,
 * scores and stages are written as real files. The constructor makes the folder and its replay
 * subfolder, the write methods all end in writeBytes(), and the destructor deletes the folder
 * unless told to keep it. The free functions only return settings or stage bytes for a caller to
 * write.
 */
#include "soak_folder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "persist/score_file.h"

namespace soak {
namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 30, kRows = 30;
constexpr char kWall = 1, kDirty = 0, kClean = 2;

fs::path freshTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "kesmaru-soak.XXXXXX").string();
    // mkdtemp() replaces the X's inside pattern's own buffer, so on success pattern holds the name
    // of the folder just made.
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Version, a title, the background picture, the unused byte, the cells, the
// start (x / 10, y / 10), then the fuzzballs (type 0, x / 10, y / 10, no text).
std::string stageBytes(const std::string& cells, int startX, int startY, const std::vector<std::pair<int, int>>& fuzzballs) {
    // 4 and 10 are the lengths of "soak" and "stage1.png"; a changed text needs its count changed
    // with it.
    std::string bytes = {2, 4, 's', 'o', 'a', 'k', 10};
    bytes += "stage1.png";
    bytes += char(0);
    bytes += cells;
    bytes += char(startX / 10);
    bytes += char(startY / 10);
    for (const auto& [x, y] : fuzzballs) bytes += std::string{0, char(x / 10), char(y / 10), 0};
    return bytes;
}

// Cells are stored row by row and both ends of a range count: columns 14-17 and rows 13-15 set 4 x
// 3 = 12 of the 900 cells.
std::string wallsWith(int firstColumn, int lastColumn, int firstRow, int lastRow, char code) {
    std::string cells(kColumns * kRows, kWall);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) cells[std::size_t(row * kColumns + column)] = code;
    return cells;
}

}  // namespace

GameFolder::GameFolder(const fs::path& where, bool keep) : path_(where.empty() ? freshTemporaryFolder() : where), keep_(keep) {
    fs::create_directories(path_ / "replay");
}

GameFolder::~GameFolder() {
    if (keep_ || path_.empty()) return;
    std::error_code ignored;
    // remove_all() deletes symbolic links without following them, so the linked content survives.
    // The error code form keeps the destructor from throwing.
    fs::remove_all(path_, ignored);
}

void GameFolder::linkContent(const fs::path& content, const std::vector<std::string>& entries) {
    std::vector<std::string> names = entries;
    if (names.empty())
        for (const auto& entry : fs::directory_iterator(content)) names.push_back(entry.path().filename().string());
    for (const std::string& name : names) {
        std::error_code ignored;
        // The target must be absolute, since a relative one would be looked up from the link's own
        // folder. A name that already exists here, such as replay, stays as it is.
        fs::create_symlink(fs::absolute(content / name), path_ / name, ignored);
    }
}

void GameFolder::writeBytes(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void GameFolder::writeSettings(const Config& settings) const {
    // The file is the raw memory of Config, so any change to that struct's layout changes the file
    // too.
    writeBytes(kConfigFileName, std::string(reinterpret_cast<const char*>(&settings), sizeof settings));
}

void GameFolder::writeEverythingOpen() const {
    ScoreFile scores;
    // Easy to Lunatic and Extra past their last stage, the peaceful staff roll seen.
    for (int position = 0; position < 5; ++position) scores.stageProgress[std::size_t(position)] = 7;
    scores.stageProgress[5] = 1;
    scores.finalStageFlags.fill(1);
    // The special stages' records the last two rewards ask for.
    scores.specialRecords[SpecialCleanRate2] = 95;
    scores.specialRecords[SpecialCleanRate3] = 92;
    const std::vector<std::uint8_t> bytes = score_file::serializeScoreFile(scores);
    writeBytes("global.dat", std::string(bytes.begin(), bytes.end()));
}

Config soakSettings(const char* playerName, int frameSkip) {
    Config settings = DefaultConfig();
    settings.frameSkip = std::int8_t(frameSkip);
    std::strncpy(settings.playerName.data(), playerName, settings.playerName.size() - 1);
    return settings;
}

std::string pocketStage() {
    return stageBytes(wallsWith(14, 17, 13, 15, kDirty), 240, 240, {{260, 220}});
}

std::string penStage() {
    std::string cells = wallsWith(13, 16, 13, 15, kClean);
    cells[2 * kColumns + 2] = kDirty;  // walled in: the stage is never cleaned
    return stageBytes(cells, 240, 240, {{240, 240}, {220, 230}, {260, 230}, {240, 220}});
}

}  // namespace soak
