// Game data reading and safe writing of the player's files. Paths arrive in
// Shift-JIS with either separator and are converted once, by diskPath.
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <strings.h>

#include "platform/browser.h"
#include "platform/internal.h"
#include "platform/text.h"

namespace platform {
namespace {

// Loops because write may take only part of the buffer: for 10 bytes of which 4 are accepted, the
// next call starts at offset 4 with 6 left. An empty vector succeeds without any call.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // An interrupted call has written nothing, so the same range is tried again instead of
        // failing the save.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += std::size_t(n);
    }
    return true;
}

// Expects '/' separators, which diskPath has already put in place. "save/a.dat" gives "save",
// "/a.dat" gives "/", and a bare "a.dat" gives ".", so the result can always be opened as a
// folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The rename itself lives in the folder's entries: flush them too.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
    internal::playerFilesChanged();
}

bool endsWithIgnoringCase(const std::string& name, const std::string& suffix) {
    // Keeps the pointer offset below from wrapping around when the name is shorter than the
    // suffix. An empty suffix matches every name.
    if (suffix.size() > name.size()) return false;
    return strncasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str(), suffix.size()) == 0;
}

}  // namespace

bool FileReader::open(const std::string& sjisPath, std::size_t maxBytes) {
    close();
    auto bytes = readFile(sjisPath, maxBytes);
    if (!bytes) return false;
    bytes_ = std::move(*bytes);
    // Set only once the bytes are in place; a failed read returns before this.
    open_ = true;
    return true;
}

bool fileExists(const std::string& sjisPath) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as existing while a folder
    // does not.
    return ::stat(diskPath(sjisPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int internal::openRegularFile(const std::string& utf8Path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    // Checks the descriptor rather than the path, so the answer is about the very file that will
    // be read even if the name is replaced meanwhile. A size equal to maxBytes is accepted.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        std::uint64_t(info.st_size) > std::uint64_t(maxBytes)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* internal::openRegularStream(const std::string& utf8Path, std::size_t maxBytes) {
    const int fd = openRegularFile(utf8Path, maxBytes);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor and fclose releases it; only when fdopen fails
    // must it be closed here.
    if (!stream) ::close(fd);
    return stream;
}

bool internal::readRegularFile(const std::string& utf8Path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    const int fd = openRegularFile(utf8Path, maxBytes);
    if (fd < 0) return false;
    bytes.clear();
    // The size was checked when opening, but a file may still grow while it
    // is read: never more than maxBytes + 1 bytes are taken, and one more
    // than allowed refuses the file.
    unsigned char buffer[65536];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > maxBytes) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    // A failed read hands back no partial data. When the file could not be opened at all, bytes
    // keeps its earlier contents.
    if (!ok) bytes.clear();
    return ok;
}

// maxBytes limits the whole file, headBytes only the part that is read. A true result may come
// with fewer bytes than asked for, so callers must check the size.
bool internal::readRegularFileHead(const std::string& utf8Path, std::size_t maxBytes, std::size_t headBytes,
                                   std::vector<std::uint8_t>& bytes) {
    const int fd = openRegularFile(utf8Path, maxBytes);
    if (fd < 0) return false;
    bytes.assign(headBytes, 0);
    std::size_t got = 0;
    while (got < headBytes) {
        const ssize_t n = ::read(fd, bytes.data() + got, headBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    // The buffer was sized in advance for reading in place; this cuts off the unused zeros. A
    // 10-byte file read with headBytes 64 leaves 10 bytes.
    bytes.resize(got);
    return true;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& sjisPath, std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    if (!internal::readRegularFile(diskPath(sjisPath), maxBytes, bytes)) return std::nullopt;
    return bytes;
}

// Writes a sibling file and renames it over the target, so a reader finds either the old contents
// or the complete new ones. Being in the same folder keeps the rename within one file system.
bool writeFileAtomic(const std::string& sjisPath, const std::vector<std::uint8_t>& bytes) {
    const std::string target = diskPath(sjisPath);
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must be flushed before the rename, or a power loss could leave the target's name on
    // incomplete contents.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write; its own error also counts as
    // failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

// The last half of writeFileAtomic, for a temporary file that is already written. On failure the
// temporary stays where it is.
bool commitFile(const std::string& temporarySjis, const std::string& targetSjis) {
    const std::string temporary = diskPath(temporarySjis), target = diskPath(targetSjis);
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    if (!flushed || std::rename(temporary.c_str(), target.c_str()) != 0) return false;
    syncFolder(folderOf(target));
    return true;
}

// By default this signal ends the process when a write passes the file size limit. Ignored, the
// write returns an error instead, which writeAll reports as false. The setting holds for the whole
// process.
void letOversizedWritesFail() { std::signal(SIGXFSZ, SIG_IGN); }

bool removeFile(const std::string& sjisPath) {
    const bool removed = ::unlink(diskPath(sjisPath).c_str()) == 0;
    if (removed) internal::playerFilesChanged();
    return removed;
}

bool renameFile(const std::string& fromSjis, const std::string& toSjis) {
    // An existing file at the destination is replaced.
    const bool renamed = std::rename(diskPath(fromSjis).c_str(), diskPath(toSjis).c_str()) == 0;
    if (renamed) internal::playerFilesChanged();
    return renamed;
}

// Creates just the last level, so the parent must exist. A folder that is already there counts as
// success.
bool makeFolder(const std::string& sjisPath) {
    const std::string path = diskPath(sjisPath);
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat info {};
    // errno is tested before stat runs, since stat may overwrite it.
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The suffix is compared without regard to ASCII case, as the game's
// "*.rep" patterns were written for a case-blind file system.
std::vector<std::string> listFiles(const std::string& sjisFolder, const std::string& suffix) {
    std::vector<std::string> names;
    const std::string folder = diskPath(sjisFolder);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    const std::string utf8Suffix = sjisToUtf8(suffix);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !endsWithIgnoringCase(name, utf8Suffix)) continue;
        struct stat info {};
        if (::stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.push_back(utf8ToSjis(name));
    }
    ::closedir(dir);
    // readdir gives no defined order; sorting by the Shift-JIS bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string diskPath(const std::string& sjisPath) {
    std::string folder;
    std::size_t folderBytes = 0;
    // Without a match nothing is skipped, and the whole path is converted below.
    if (!internal::playerDiskPath(sjisPath, folder, folderBytes)) folderBytes = 0;
    // Convert first: a Shift-JIS trail byte may be 0x5C and is no separator.
    std::string path = sjisToUtf8(std::string_view(sjisPath).substr(folderBytes));
    std::replace(path.begin(), path.end(), '\\', '/');
    // The folder goes in front unchanged; conversion and separator replacement touch only the
    // remainder. With an empty folder, "dat\a.txt" becomes "dat/a.txt".
    return folder + path;
}

}  // namespace platform
