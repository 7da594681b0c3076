// Files: buffered reading of game data, and safe writing of the player's files.
// Every path is Shift-JIS as the game holds it; it is converted here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Reads a whole file at once; the game then walks it with the reader below.
class FileReader {
public:
    // False when the file cannot be read (readFile below: regular files of
    // at most maxBytes only).
    bool open(const std::string& sjisPath, std::size_t maxBytes);
    // Reads bytes already in memory as if they were the file (the readers'
    // fuzz targets hand them over this way).
    void openBytes(std::vector<std::uint8_t> bytes);
    bool isOpen() const { return open_; }
    void close();
    // 0-255, or -1 at the end.
    int readByte();
    // One line without its end-of-line bytes (CR, LF or CR LF). At most
    // maxBytes - 1 bytes are returned; the rest of a longer line comes back
    // as the next line, as a fixed buffer read would (an end of line right
    // after the cut belongs to the cut line). Empty optional at the end.
    std::optional<std::string> readLine(int maxBytes);
    bool atEnd() const { return position_ >= bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool open_ = false;
};

bool fileExists(const std::string& sjisPath);
// The whole file, when it is a regular file of at most maxBytes (each reader
// passes what its format can need). Anything else counts as unreadable
// before a byte is read: a FIFO would hang the game, a device such as
// /dev/zero would fill its memory, a file over the limit is not one of ours.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& sjisPath, std::size_t maxBytes);
// Writes to a temporary file beside the target, flushes it to disk, then
// renames it over the target: a crash or a full disk leaves the old file whole.
bool writeFileAtomic(const std::string& sjisPath, const std::vector<std::uint8_t>& bytes);
// Puts a finished temporary file in place of the target: its bytes are
// flushed to disk first, then it is renamed over the target in one step, so
// the target is always either the old file or the whole new one.
bool commitFile(const std::string& temporarySjis, const std::string& targetSjis);
bool removeFile(const std::string& sjisPath);
// A write past the process's file-size limit fails, as one on a full disk does,
// instead of ending the program with a signal (start-up calls this once).
void letOversizedWritesFail();
bool renameFile(const std::string& fromSjis, const std::string& toSjis);
bool makeFolder(const std::string& sjisPath);
// Names (Shift-JIS) of the files in a folder whose names end with the suffix, sorted.
std::vector<std::string> listFiles(const std::string& sjisFolder, const std::string& suffix);
// Shift-JIS game path to the UTF-8 path on disk ("./img\\a.png" style separators become '/').
std::string diskPath(const std::string& sjisPath);

}  // namespace platform
