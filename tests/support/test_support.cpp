#include "support/test_support.h"

#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

ScratchFolder::ScratchFolder(const std::string& label) {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("kesmaru_" + label + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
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
    ScratchFolder capture("run");
    const fs::path outPath = capture / "out.txt";
    const fs::path errPath = capture / "err.txt";
    const std::string command = "'" + gameBinary().string() + "' " + arguments + " >'" + outPath.string() +
                                "' 2>'" + errPath.string() + "'";
    RunResult result;
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

}  // namespace testsupport
