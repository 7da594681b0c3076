// Helpers shared by the tests: scratch folders and running the game binary.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh empty folder under the system temp folder, removed by the destructor.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label);
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::filesystem::path sourceDir();
std::filesystem::path gameBinary();
// The committed content folder.
std::filesystem::path dataDir();

// Writes bytes to a file, creating parent folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs the game binary with the arguments (already quoted as needed) and collects its output.
RunResult runGame(const std::string& arguments);

// The text of a field of a --report or --verify-replay JSON object as printed
// ("worldHash" gives its quoted hex, "playerX" its number); "" when absent.
std::string reportField(const std::string& json, const std::string& name);

}  // namespace testsupport

namespace testsupport {

// Tiny image files written by hand, so image tests need no encoder.
// Pixels are 0xAARRGGBB, row-major. The BMP is 24-bit (alpha dropped); the PNG
// is 8-bit RGBA with stored (uncompressed) deflate blocks.
std::string bmp24(int width, int height, const std::uint32_t* pixels);
std::string pngRgba(int width, int height, const std::uint32_t* pixels);
// A PCM WAV file of 16-bit samples (interleaved when channels > 1).
std::string wav16(int rate, int channels, const std::int16_t* samples, std::size_t sampleCount);

}  // namespace testsupport
