// Helpers shared by the tests: scratch folders and running the game binary.
#pragma once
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

}  // namespace testsupport
