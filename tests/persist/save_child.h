// Runs one of the game's savers in a child process and ends that child at a
// chosen point: killed with SIGKILL at a given system call, or left to run
// on a disk that fills up during the save. The parent then looks at what the
// save left on disk.
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace persist_test {

enum class ChildEnd { Killed, Finished, Failed };

// The child stops at the entry and at the exit of every system call it makes
// (ptrace); the file system only changes inside system calls, so killing it
// at each stop in turn leaves every state a crash of the save could leave.
// The save is killed at stop `killAt` (0: before its first call).
inline ChildEnd runSaveKilledAt(const std::function<void()>& save, int killAt) {
    const pid_t child = ::fork();
    if (child < 0) return ChildEnd::Failed;
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) return ChildEnd::Failed;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(long(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)));
    int stops = 0;
    long pendingSignal = 0;
    for (;;) {
        if (stops == killAt) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return ChildEnd::Killed;
        }
        ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(pendingSignal));
        pendingSignal = 0;
        if (::waitpid(child, &status, 0) < 0) return ChildEnd::Failed;
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
        if (WIFSIGNALED(status)) return ChildEnd::Failed;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) ++stops;
        else pendingSignal = WSTOPSIG(status);  // a real signal: hand it on
    }
}

// A disk that fills up during the save. There is no way for a test without
// root to fill a real disk, so the file-size limit stands in for it: a write
// past `room` bytes of a file fails with EFBIG in the kernel, as one on a
// full disk fails with ENOSPC, and the saver sees a genuine short or failed
// write. The first failed write also frees the disk again (the signal it
// raises lifts the limit), so the game can still write its log line about it.
inline void liftFileSizeLimit(int) {
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    unlimited.rlim_cur = unlimited.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
}

inline ChildEnd runSaveOnFullDisk(const std::function<void()>& save, rlim_t room) {
    const pid_t child = ::fork();
    if (child < 0) return ChildEnd::Failed;
    if (child == 0) {
        struct sigaction onFull {};
        onFull.sa_handler = liftFileSizeLimit;
        ::sigaction(SIGXFSZ, &onFull, nullptr);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
}

}  // namespace persist_test
