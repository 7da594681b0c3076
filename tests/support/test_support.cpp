/*
 * Makes throwaway folders, runs the game binary through the shell, and builds small BMP, PNG and
 * WAV files byte by byte in strings. A run redirects both output streams into files of its own
 * scratch folder and reads them back before that folder goes away. For a PNG, the pixels become
 * filtered rows, then a zlib stream, then a chunk with its checksum; BMP and WAV append their
 * fields directly. The folder counter is the one piece of state kept between calls.
 */
#include "support/test_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

ScratchFolder::ScratchFolder(const std::string& label) {
    // The process id keeps test processes running side by side apart, and the counter separates
    // folders made in one process, even with the same label or from several threads.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("kesmaru_" + label + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a folder of this name may be left from a run that was killed;
    // clearing it first makes the folder start empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The overload taking an error code does not throw for a failed removal, which would end the
    // process if it escaped a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path sourceDir() { return KESMARU_SOURCE_DIR; }
fs::path gameBinary() { return KESMARU_GAME_BINARY; }
fs::path dataDir() { return sourceDir() / "data"; }

void writeFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

RunResult runGame(const std::string& arguments) {
    // Declared before the result is read and destroyed at return, so the output has to be copied
    // into strings inside this function.
    ScratchFolder capture("run");
    const fs::path outPath = capture / "out.txt";
    const fs::path errPath = capture / "err.txt";
    // Pictures and texts the tests look at are Japanese unless a test asks for
    // a language: the locale ctest runs under must not change them.
    const std::string language = arguments.find("--language") == std::string::npos ? " --language ja" : "";
    // The two redirections come last and the paths are in single quotes, so spaces in them survive
    // the shell. The arguments are pasted in unquoted and the shell splits them.
    const std::string command = "'" + gameBinary().string() + "' " + arguments + language + " >'" + outPath.string() +
                                "' 2>'" + errPath.string() + "'";
    RunResult result;
    const int status = std::system(command.c_str());
    // A game ended by a signal has no exit code; it reports -1, which no normal exit gives, since
    // those are 0 to 255.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

}  // namespace testsupport

// Hand-written BMP, PNG and WAV files for the platform tests.
namespace testsupport {
namespace {

// Lowest byte first, as BMP, WAV and deflate block lengths need: 0x1234 in 2 bytes becomes 34 12.
void putLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

void putBE32(std::string& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void pngChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below covers the four type letters as
    // well.
    putBE32(out, std::uint32_t(data.size()));
    std::string typed(type, 4);
    typed.append(data);
    out += typed;
    putBE32(out, crc32(typed));
}

// zlib stream made of stored deflate blocks.
std::string zlibStored(const std::string& raw) {
    std::string out("\x78\x01", 2);
    std::size_t offset = 0;
    do {
        // A stored block has a 16-bit length, so longer input is split: 70000 bytes give a block
        // of 65535 and a last one of 4465. Testing the loop condition at the end lets empty input
        // still produce one final block of length 0.
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out.push_back(char(last ? 1 : 0));
        putLE(out, std::uint32_t(length), 2);
        // The length is followed by its ones' complement, which a decoder compares with it.
        putLE(out, std::uint32_t(~length & 0xFFFF), 2);
        out += raw.substr(offset, length);
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes closes the stream, with the high byte first unlike the
    // block lengths.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + std::uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    putBE32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string bmp24(int width, int height, const std::uint32_t* pixels) {
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::string out = "BM";
    putLE(out, std::uint32_t(54 + rowBytes * height), 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, std::uint32_t(width), 4);
    putLE(out, std::uint32_t(height), 4);
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    for (int i = 0; i < 6; ++i) putLE(out, 0, 4);
    // A positive height in the header means the bottom row comes first. Three little-endian bytes
    // of 0xRRGGBB come out as blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) putLE(out, pixels[y * width + x] & 0xFFFFFF, 3);
        out.append(std::size_t(rowBytes - width * 3), '\0');
    }
    return out;
}

std::string pngRgba(int width, int height, const std::uint32_t* pixels) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBE32(header, std::uint32_t(width));
    putBE32(header, std::uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    pngChunk(out, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type; 0 means the bytes are stored as they are.
        raw.push_back('\0');
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[y * width + x];
            raw.push_back(char((p >> 16) & 0xFF));
            raw.push_back(char((p >> 8) & 0xFF));
            raw.push_back(char(p & 0xFF));
            // Alpha is the top byte of the pixel but comes last in the file.
            raw.push_back(char(p >> 24));
        }
    }
    pngChunk(out, "IDAT", zlibStored(raw));
    pngChunk(out, "IEND", "");
    return out;
}

std::string wav16(int rate, int channels, const std::int16_t* samples, std::size_t sampleCount) {
    // The count covers single samples over both channels, not pairs: one second of stereo at 44100
    // is 88200 samples.
    const std::uint32_t dataBytes = std::uint32_t(sampleCount * 2);
    std::string out = "RIFF";
    putLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2);
    putLE(out, std::uint32_t(channels), 2);
    putLE(out, std::uint32_t(rate), 4);
    putLE(out, std::uint32_t(rate * channels * 2), 4);
    putLE(out, std::uint32_t(channels * 2), 2);
    putLE(out, 16, 2);
    out += "data";
    putLE(out, dataBytes, 4);
    for (std::size_t i = 0; i < sampleCount; ++i) putLE(out, std::uint16_t(samples[i]), 2);
    return out;
}

std::string reportField(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const auto at = json.find(key);
    if (at == std::string::npos) return "";
    const auto start = at + key.size();
    // The value ends at the first comma, brace or line break, so text holding one of these would
    // be cut there. If none follows, the rest of the string is returned. The first field of that
    // name wins.
    return json.substr(start, json.find_first_of(",}\n", start) - start);
}

}  // namespace testsupport
