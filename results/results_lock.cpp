// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/results_lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

#include "results/in_out_error.h"

namespace vinkora {

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(10);

bool mayNotCreateHere(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

int openLockFile(const char* path, int flags)
{
    int fd = -1;
    do
        fd = ::open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

ResultsLock::ResultsLock(std::chrono::milliseconds patience, const char* path)
{
    // Only a regular file of its own name: never a link followed to create
    // a file elsewhere, nor a FIFO, device, socket or folder.
    struct stat info {};
    if (::lstat(path, &info) == 0 && !S_ISREG(info.st_mode))
        return;
    // Read and write, as a lock over NFS needs; read-only where the lock file
    // may not be written, which serves all the same here.
    int fd = openLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0 && mayNotCreateHere(errno))
        fd = openLockFile(path, O_RDONLY);
    if (fd < 0) {
        if (mayNotCreateHere(errno) || errno == ENOENT || errno == ELOOP || errno == EISDIR || errno == ENXIO)
            return;
        throw EInOutError(InOutCodeOf(errno));
    }
    FileDescriptor file(fd);
    if (::fstat(fd, &info) != 0)
        throw EInOutError(InOutCodeOf(errno));
    if (!S_ISREG(info.st_mode))
        return;

    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            throw EInOutError(InOutCodeOf(errno));
        if (std::chrono::steady_clock::now() >= giveUp)
            throw EInOutError(kHeldElsewhere);
        std::this_thread::sleep_for(kRetryPause);
    }
    file_ = std::move(file);
}

}  // namespace vinkora
