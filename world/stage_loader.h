// The stage file and the stage loader. A stage file holds the ground map, the
// background picture's name, the player's start and the enemies to place.
//
// Byte layout (all numbers single unsigned bytes, texts a length byte and
// that many bytes): version (2), a text (unused), the background name, one
// unused byte, 900 cell codes row-major, start x / 10, start y / 10, then
// object records to the end: type (0-7; a larger value ends the list),
// x / 10, y / 10, a text for the object's Place.
#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CEnemy;
class CKasrinEx;

constexpr int kStageFileVersion = 2;
// The largest stage file read: its map is 900 bytes, its records a few
// bytes each; a megabyte holds more records than the enemy table.
constexpr std::size_t kStageFileLimit = 1024 * 1024;

struct StageRecord {
    int type = 0;
    int x = 0;  // pixels (the file's byte x 10)
    int y = 0;
    std::string text;
};

enum class StageReadStatus {
    Ok,
    WrongVersion,  // the version byte is not 2
    Truncated,     // the file is empty or ends inside its header (before the start position is complete)
};

struct ParsedStage {
    StageReadStatus status = StageReadStatus::Ok;
    std::string title;           // read and not used
    std::string backgroundName;  // under ./img/stage/
    std::array<std::uint8_t, 900> cells{};  // top row already forced to walls
    int floorCells = 0;          // cells whose stored code is not a wall
    double startX = 0, startY = 0;
    std::vector<StageRecord> records;  // up to the first type above 7 or the last complete record
    bool recordCut = false;      // the file ended inside a record (that record is dropped)
};

// Reads a stage file from its bytes. Never reads past the buffer: a file that
// ends inside its header is Truncated; one that ends inside an object record
// keeps the complete records before it.
ParsedStage ParseStageFile(std::span<const std::uint8_t> bytes);

// The stage path: "./stage/%02d.dat", or "./ver1_10/stage/%02d.dat" in special mode.
std::string StageFilePath(int stage, bool specialMode);

// Reads the stage file into the stage map's cells, sets the player's start
// and creates the objects of its records. Returns the count of non-wall cells,
// -1 when the file does not exist, -2 when its version is wrong, -3 when it
// is empty or its header is cut short.
int ReadStageFile(const std::string& path, std::string& backgroundName, bool& hasKasrin);
// The same from bytes already read (-2 and -3 as above): the part of the
// loader that touches no file, which the world's fuzz target drives.
int ApplyStageBytes(std::span<const std::uint8_t> bytes, std::string& backgroundName, bool& hasKasrin);
// At Extra outside the special stages, the intruding witch joins a stage
// without a witch record of its own (sets IntruderBoss).
void AddExtraIntruder(bool hasKasrin);

// Prepares the stage `game->stage` and leaves the game in StageIntroDialog or StageTitle.
void LoadStage();

// Type of the last boss record of the stage (-1: none). Read by the intruder.
extern int StageBossKind;
// The witch that breaks into Extra stages, or nullptr (owned by the enemy table).
// Stage bosses call her in through it; the shrine's door asks it when it broke.
extern CKasrinEx* IntruderBoss;
