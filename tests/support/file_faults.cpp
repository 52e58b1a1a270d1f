// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_faults.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vinkora::testing {

namespace {

// Reads errno when called, so call it straight after the failing call, before another one can
// change the value.
std::string errorText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool setImmutable(const std::string& path, bool on)
{
    // The flag ioctls need only an open descriptor, and O_NONBLOCK keeps the open from hanging on
    // a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Changes one bit of the flags just read, so the file's other attributes survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // close() may overwrite errno, which the Unwritable constructor still turns into its reason.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return done;
}

}  // namespace

Unwritable::Unwritable(const std::string& path) : path_(path)
{
    if (setImmutable(path, true)) {
        immutable_ = true;
        return;
    }
    const std::string immutableFailed = errorText("immutable attribute");
    if (::geteuid() == 0) {
        why_ = immutableFailed + " (and root ignores permission bits)";
        return;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || ::chmod(path.c_str(), S_ISDIR(info.st_mode) ? 0555 : 0444) != 0) {
        why_ = errorText("chmod");
        return;
    }
    // Drops the file type and keeps the mode bits: 0100644 becomes 0644. It stays 0 when chmod was
    // not used, and the destructor then restores nothing.
    oldMode_ = info.st_mode & 07777;
}

Unwritable::~Unwritable()
{
    if (immutable_)
        setImmutable(path_, false);
    else if (oldMode_ != 0)
        ::chmod(path_.c_str(), oldMode_);
}

SmallDisk::SmallDisk(const std::string& folder) : folder_(folder)
{
    if (::mkdir(folder.c_str(), 0755) != 0)
        throw std::runtime_error(errorText("mkdir"));
    // Unlike a failed mkdir, a refused mount does not throw: it only makes ok() false, and the
    // destructor then unmounts nothing.
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") != 0)
        why_ = errorText("mounting a 16 KiB tmpfs");
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the mount away even while a file on it is still open.
    if (ok())
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() const
{
    const std::string path = folder_ + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error(errorText("filler"));
    const char block[512] = {};
    // A short write counts as progress; the loop ends when nothing more fits. 16 KiB holds 32 of
    // these blocks.
    while (::write(fd, block, sizeof block) > 0) {
    }
    const int error = errno;
    ::close(fd);
    if (error != ENOSPC)
        throw std::runtime_error("the filler stopped without a full disk");
}

NoFreeDescriptors::NoFreeDescriptors()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        throw std::runtime_error(errorText("getrlimit"));
    oldLimit_ = limit.rlim_cur;
    // Lowers only the soft limit. The hard one stays, so the destructor may raise the soft limit
    // again without privileges.
    limit.rlim_cur = 256;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        why_ = errorText("lowering the descriptor limit");
        return;
    }
    // open() hands out the lowest free number, so this also fills gaps below 256 until it fails
    // with EMFILE.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken_.push_back(fd);
    if (errno != EMFILE)
        why_ = errorText("using up the descriptors");
}

NoFreeDescriptors::~NoFreeDescriptors()
{
    for (const int fd : taken_)
        ::close(fd);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(oldLimit_);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace vinkora::testing
