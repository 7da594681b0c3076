// The two folders of a run: where the shipped content is read, and where the
// player's own files go.
//
// A game folder that is self-contained (the build's build/game/, an unpacked
// copy, or a folder named with --data) keeps the player's files beside the
// data, as it always did. An installed game has its binary in <prefix>/bin
// and its data in <prefix>/share/kesmaru, which the player cannot (or must
// not) write into; its player's files go to $XDG_DATA_HOME/kesmaru
// (~/.local/share/kesmaru by default).
#include "platform/system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/internal.h"
#include "platform/text.h"

#ifndef KESMARU_DATA_FROM_BINARY
#define KESMARU_DATA_FROM_BINARY "../share/kesmaru"
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kDataFromBinary = KESMARU_DATA_FROM_BINARY;
constexpr const char* kPlayerSubfolder = "kesmaru";
// With no home folder to be found the player's files have nowhere to go: this
// path can never be a folder, so every write fails and nothing lands in the data.
constexpr const char* kNowhere = "/dev/null/kesmaru";

struct Current {
    std::string dataFolder = ".";
    std::string playerFolderUtf8;          // empty: the working directory
    std::string playerFolderSjis = ".";    // what the game holds
};
Current current;

bool isFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The shipped content always has both of these; a bin/ folder never does.
bool holdsGameData(const std::string& folder) { return isFolder(folder + "/img") && isFolder(folder + "/stage"); }

bool writableFolder(const std::string& folder) { return isFolder(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0; }

std::string normalised(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string homeFromPasswordFile() {
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

// $XDG_DATA_HOME counts only when absolute (a relative one is to be ignored);
// otherwise ~/.local/share.
std::string playerFolderUnderHome(const FolderFacts& facts) {
    if (!facts.xdgDataHome.empty() && facts.xdgDataHome.front() == '/')
        return normalised(fs::path(facts.xdgDataHome) / kPlayerSubfolder);
    if (!facts.home.empty() && facts.home.front() == '/')
        return normalised(fs::path(facts.home) / ".local/share" / kPlayerSubfolder);
    return {};
}

// mkdir -p; folders made here are the player's alone (0700).
bool makeFolders(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return false;
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return isFolder(folder);
}

}  // namespace

std::string dataFolderFromBinary() { return kDataFromBinary; }

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

FolderFacts factsOfThisRun(const std::string& dataOption) {
    FolderFacts facts;
    facts.programFolder = programFolder();
    facts.dataOption = dataOption;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) facts.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME")) facts.home = home;
    if (facts.home.empty()) facts.home = homeFromPasswordFile();
    return facts;
}

// "Run from the game folder" is decided by what the folder is, not by a
// marker file: the data lies in the binary's own folder (or the folder that
// --data names) and the player may write there. That holds for the build's
// build/game/ and for a copied or unpacked game folder, and never for an
// installed prefix (bin/ holds no data) nor for a read-only copy, so a
// marker could neither be forgotten in an install nor lost in a copy.
FolderPlan planFolders(const FolderFacts& facts, const FolderLook& look) {
    const auto holdsData = look.holdsGameData ? look.holdsGameData : holdsGameData;
    const auto writable = look.writable ? look.writable : writableFolder;
    FolderPlan plan;
    bool selfContained = true;
    if (!facts.dataOption.empty()) {
        plan.dataFolder = normalised(facts.dataOption);
    } else if (holdsData(facts.programFolder)) {
        plan.dataFolder = normalised(facts.programFolder);
    } else {
        // Installed: the data lies where the install put it, relative to the
        // binary, so a prefix moved as a whole still finds it.
        plan.dataFolder = normalised(fs::path(facts.programFolder) / kDataFromBinary);
        selfContained = false;
    }
    if (selfContained && writable(plan.dataFolder)) {
        plan.playerFolder = plan.dataFolder;
        plan.playerBesideData = true;
    } else {
        plan.playerFolder = playerFolderUnderHome(facts);
    }
    return plan;
}

bool settleFolders(const FolderPlan& plan, PlayerFolderState& state) {
    if (!enterFolder(plan.dataFolder)) return false;
    // Beside the data the player folder stays "." (the working directory):
    // exactly the paths of old.
    Current next;
    next.dataFolder = plan.dataFolder;
    if (!plan.playerBesideData) {
        next.playerFolderUtf8 = plan.playerFolder.empty() ? kNowhere : plan.playerFolder;
        next.playerFolderSjis = utf8ToSjis(next.playerFolderUtf8);
    }
    current = std::move(next);
    const std::string folder = plan.playerBesideData ? plan.dataFolder : current.playerFolderUtf8;
    // A folder from an earlier run is used as it is; only what is missing is made.
    const bool made = makeFolders(folder) && makeFolders(folder + "/replay");
    state = made && writableFolder(folder) && writableFolder(folder + "/replay") ? PlayerFolderState::Ready
                                                                                  : PlayerFolderState::Unwritable;
    return true;
}

void forgetFolders() { current = Current{}; }

std::string dataFolder() { return current.dataFolder; }

std::string playerFolder() { return current.playerFolderSjis; }

std::string playerFile(const std::string& sjisName) { return current.playerFolderSjis + "/" + sjisName; }

// The game holds the player folder in Shift-JIS, which may have lost
// characters on the way ('?'); a path that starts with it is given back
// the folder's own bytes here.
bool internal::playerDiskPath(const std::string& sjisPath, std::string& utf8Folder, std::size_t& prefixBytes) {
    if (current.playerFolderUtf8.empty()) return false;
    const std::string& folder = current.playerFolderSjis;
    if (sjisPath.compare(0, folder.size(), folder) != 0) return false;
    if (sjisPath.size() > folder.size() && sjisPath[folder.size()] != '/') return false;
    utf8Folder = current.playerFolderUtf8;
    prefixBytes = folder.size();
    return true;
}

}  // namespace platform
