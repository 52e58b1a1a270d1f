// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/write_faults.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace vinkora::testing {
namespace {

// Stands in front of the C library's file calls and turns those that touch one folder into
// numbered steps that can be made to fail. Each entry at the end of the file passes its real call
// to openAt, writeSome, onFile or onPath, which ask step() whether to go on. They share this one
// state for the whole process, read and changed under guard(). WatchedWrites fills it when made
// and clears it when destroyed, so only one watch can be in force at a time.
struct Watch {
    std::string folder;  // empty: nothing is watched
    int at = 0;
    WriteFault fault = WriteFault::None;
    bool lasting = false;
    int count = 0;
    bool struck = false;
    std::set<int> files;  // descriptors opened in the folder
    std::vector<std::string> steps;
    std::function<void(int, const std::string&)> before;
};

// Recursive because step() runs the test's function with the lock held, and that function's own
// file calls come back here on the same thread. Other threads wait meanwhile. The mutex is built
// on first use, so a file call made during another file's static initialisation finds it ready.
std::recursive_mutex& guard()
{
    static std::recursive_mutex mutex;
    return mutex;
}
Watch& watch()
{
    static Watch w;
    return w;
}
std::string& lastSteps()
{
    static std::string text;
    return text;
}
// Inside beforeEachStep's function: its steps are somebody else's.
thread_local bool aside = false;

// RTLD_NEXT looks past this program's own definition to the next one in the search order. Calling
// the function by its plain name would land in the entry below again and recurse without end.
template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string folderOf(int dirfd)
{
    char buffer[4096];
    if (dirfd == AT_FDCWD)
        return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
    // For an open directory this link reads as the directory's path. readlink adds no terminating
    // zero, so the string is built from the length it returns.
    const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

bool inFolder(int dirfd, const char* path)
{
    const Watch& w = watch();
    if (w.folder.empty() || path == nullptr)
        return false;
    std::string full = path[0] == '/' ? std::string(path) : folderOf(dirfd) + "/" + path;
    const std::size_t slash = full.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : full.substr(0, slash);
    // Only direct children and the folder itself match: with "/t/w" watched, "/t/w/a" counts and
    // "/t/w/sub/a" does not, its parent being "/t/w/sub". The comparison is of plain text, so the
    // watched folder has to be given without a trailing slash.
    return parent == w.folder || full == w.folder;
}

bool watchedFile(int fd)
{
    return !watch().folder.empty() && watch().files.count(fd) != 0;
}

// Short matters to writeSome alone; openAt, onFile and onPath act only on Fail and otherwise make
// the real call.
enum class Step { Go, Fail, Short };

// A step in the watched folder: counted, and perhaps faulted; errno is set
// for a failure.
Step step(const std::string& what)
{
    Watch& w = watch();
    if (aside)
        return Step::Go;
    // The number is taken before the test's function runs, so that function sees the same number
    // that is compared with `at` below.
    const int number = ++w.count;
    w.steps.push_back(std::to_string(number) + " " + what);
    if (w.before) {
        // Set for this thread alone and only around the call, so file calls made by the function
        // return Go at the top without being counted, logged or faulted.
        aside = true;
        w.before(number, what);
        aside = false;
    }
    // Numbers start at 1, so the default `at` of 0 never hits, and the test for w.at > 0 keeps
    // `lasting` from hitting everything then. With at = 3, step 3 is hit; with lasting, 4, 5 and
    // the rest are too.
    const bool hit = w.fault != WriteFault::None && (number == w.at || (w.lasting && number > w.at && w.at > 0));
    if (!hit)
        return Step::Go;
    w.struck = true;
    // After a short write that lasts, the disk is full.
    if (w.fault == WriteFault::Short && number > w.at) {
        errno = ENOSPC;
        return Step::Fail;
    }
    switch (w.fault) {
    case WriteFault::NoSpace: errno = ENOSPC; return Step::Fail;
    case WriteFault::Denied: errno = EACCES; return Step::Fail;
    case WriteFault::IoError: errno = EIO; return Step::Fail;
    case WriteFault::Short: return Step::Short;
    // SIGKILL cannot be caught, so the process ends here, before the real call is made and without
    // running destructors.
    case WriteFault::Kill: ::raise(SIGKILL); return Step::Fail;
    case WriteFault::None: break;
    }
    return Step::Go;
}

bool opensForWriting(int flags)
{
    // O_RDONLY has no bit of its own to test. O_CREAT and O_TRUNC are included because they can
    // change the folder even when the descriptor is not opened for writing.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

int openAt(int dirfd, const char* path, int flags, mode_t mode)
{
    static const auto realOpenAt = real<int (*)(int, const char*, int, ...)>("openat");
    std::lock_guard lock(guard());
    const bool here = inFolder(dirfd, path);
    if (here && opensForWriting(flags)) {
        const Step s = step(std::string("open ") + path);
        if (s == Step::Fail)
            return -1;
    }
    const int fd = realOpenAt(dirfd, path, flags, mode);
    // Descriptors opened only for reading are kept as well, though their opening is no step, so a
    // later sync on one counts. The lock is held since before the real open, so no other thread's
    // write can be judged before the descriptor is in the set.
    if (here && fd >= 0)
        watch().files.insert(fd);
    return fd;
}

mode_t modeOf(int flags, va_list& rest)
{
    // The caller passes a mode only with these flags, and reading an argument that was not passed
    // is undefined. O_TMPFILE shares bits with O_DIRECTORY, so all its bits are compared;
    // otherwise a plain directory open would seem to carry a mode.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

ssize_t writeSome(int fd, std::size_t size, const std::function<ssize_t(std::size_t)>& write)
{
    std::lock_guard lock(guard());
    if (watchedFile(fd)) {
        switch (step("write " + std::to_string(size) + " bytes")) {
        case Step::Fail: return -1;
        case Step::Short:
            // A write of 4096 bytes becomes 2048 and one of 5 becomes 2, and the caller gets that
            // smaller count. A single byte has no smaller half but zero, so it is written whole.
            if (size > 1)
                return write(size / 2);
            break;
        case Step::Go: break;
        }
    }
    return write(size);
}

int onFile(int fd, const char* what, const std::function<int()>& call)
{
    std::lock_guard lock(guard());
    // The set is checked first, so calls on other descriptors are neither counted nor faulted.
    if (watchedFile(fd) && step(what) == Step::Fail)
        return -1;
    return call();
}

int onPath(int dirfd, const char* path, const std::string& what, const std::function<int()>& call)
{
    std::lock_guard lock(guard());
    if (inFolder(dirfd, path) && step(what) == Step::Fail)
        return -1;
    return call();
}

}  // namespace

const char* FaultName(WriteFault fault)
{
    switch (fault) {
    case WriteFault::None: return "none";
    case WriteFault::NoSpace: return "ENOSPC";
    case WriteFault::Denied: return "EACCES";
    case WriteFault::IoError: return "EIO";
    case WriteFault::Short: return "a short write";
    case WriteFault::Kill: return "a kill";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

WatchedWrites::WatchedWrites(const std::string& folder, int at, WriteFault fault, bool lasting)
{
    std::lock_guard lock(guard());
    Watch& w = watch();
    // Starting from a fresh state also drops the step count, the descriptors and the function of
    // an earlier watch. A file opened before this point is not in the set, so writes to it go
    // uncounted.
    w = Watch{};
    w.folder = folder;
    w.at = at;
    w.fault = fault;
    w.lasting = lasting;
}

WatchedWrites::~WatchedWrites()
{
    std::lock_guard lock(guard());
    std::string text;
    for (const std::string& s : watch().steps)
        text += s + "\n";
    // The steps are saved before the reset wipes them, so LastStepsSeen can still report them once
    // the watch is gone.
    lastSteps() = text;
    watch() = Watch{};
}

int WatchedWrites::count() const
{
    std::lock_guard lock(guard());
    return watch().count;
}

bool WatchedWrites::struck() const
{
    std::lock_guard lock(guard());
    return watch().struck;
}

void WatchedWrites::beforeEachStep(std::function<void(int step, const std::string& what)> run)
{
    std::lock_guard lock(guard());
    // Replaces any function given before; it goes with the rest of the state when the watch ends.
    watch().before = std::move(run);
}

std::string LastStepsSeen()
{
    std::lock_guard lock(guard());
    return lastSteps();
}

}  // namespace vinkora::testing

// The C library's entries, in front of it.
using vinkora::testing::modeOf;
using vinkora::testing::onFile;
using vinkora::testing::onPath;
using vinkora::testing::openAt;
using vinkora::testing::real;
using vinkora::testing::writeSome;

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    // With AT_FDCWD, openat resolves a relative path against the current folder, just as open
    // does.
    return openAt(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openAt(AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openAt(dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openAt(dirfd, path, flags, mode);
}
// glibc's checked form of open, called by fortified code when no mode is given, hence the 0.
int __open_2(const char* path, int flags)
{
    return openAt(AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags)
{
    return openAt(AT_FDCWD, path, flags, 0);
}
int creat(const char* path, mode_t mode)
{
    return openAt(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}
int creat64(const char* path, mode_t mode)
{
    return openAt(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

ssize_t write(int fd, const void* bytes, size_t size)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    return writeSome(fd, size, [&](size_t n) { return next(fd, bytes, n); });
}
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    // The offset stays the same for a halved write, which is the first half of the bytes.
    return writeSome(fd, size, [&](size_t n) { return next(fd, bytes, n, at); });
}
ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t at)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return writeSome(fd, size, [&](size_t n) { return next(fd, bytes, n, at); });
}
ssize_t writev(int fd, const struct iovec* parts, int count)
{
    static const auto next = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    size_t size = 0;
    for (int k = 0; k < count; ++k)
        size += parts[k].iov_len;
    // A short writev is the first part alone, or half of it.
    return writeSome(fd, size, [&](size_t n) {
        // A shortened n is below size, which needs a size of at least 2, so parts[0] exists
        // further down. A count of 0 gives size 0 and takes this way.
        if (n == size)
            return next(fd, parts, count);
        struct iovec first = parts[0];
        // With parts of 10 and 90 bytes, n is 50 and the first part goes out whole, 10 bytes; with
        // 80 and 20, the first part is cut to 50.
        first.iov_len = std::min(first.iov_len, n);
        return next(fd, &first, 1);
    });
}

int ftruncate(int fd, off_t length)
{
    static const auto next = real<int (*)(int, off_t)>("ftruncate");
    return onFile(fd, "cut", [&] { return next(fd, length); });
}
int ftruncate64(int fd, off64_t length)
{
    static const auto next = real<int (*)(int, off64_t)>("ftruncate64");
    return onFile(fd, "cut", [&] { return next(fd, length); });
}
int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    return onFile(fd, "sync", [&] { return next(fd); });
}
int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    return onFile(fd, "sync", [&] { return next(fd); });
}
int close(int fd)
{
    static const auto next = real<int (*)(int)>("close");
    {
        std::lock_guard lock(vinkora::testing::guard());
        // Forgotten before the real close, not after: once closed, the number may be given to
        // another thread's open at once, and a late erase would drop that new file. Closing is not
        // a step.
        vinkora::testing::watch().files.erase(fd);
    }
    return next(fd);
}

int truncate(const char* path, off_t length)
{
    static const auto next = real<int (*)(const char*, off_t)>("truncate");
    return onPath(AT_FDCWD, path, std::string("cut ") + path, [&] { return next(path, length); });
}
int rename(const char* from, const char* to)
{
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    // The destination decides whether a rename counts, so a temporary file moved into the folder
    // from elsewhere is a step. The links below go by their destination too.
    return onPath(AT_FDCWD, to, std::string("rename ") + from + " -> " + to, [&] { return next(from, to); });
}
int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    return onPath(toDir, to, std::string("rename ") + from + " -> " + to,
                  [&] { return next(fromDir, from, toDir, to); });
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return onPath(toDir, to, std::string("rename ") + from + " -> " + to,
                  [&] { return next(fromDir, from, toDir, to, flags); });
}
int link(const char* from, const char* to)
{
    static const auto next = real<int (*)(const char*, const char*)>("link");
    return onPath(AT_FDCWD, to, std::string("link ") + from + " -> " + to, [&] { return next(from, to); });
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return onPath(toDir, to, std::string("link ") + from + " -> " + to,
                  [&] { return next(fromDir, from, toDir, to, flags); });
}
int unlink(const char* path)
{
    static const auto next = real<int (*)(const char*)>("unlink");
    return onPath(AT_FDCWD, path, std::string("unlink ") + path, [&] { return next(path); });
}
int unlinkat(int dirfd, const char* path, int flags)
{
    static const auto next = real<int (*)(int, const char*, int)>("unlinkat");
    // Removing a subfolder through the flags comes here as well and is logged with the same word.
    return onPath(dirfd, path, std::string("unlink ") + path, [&] { return next(dirfd, path, flags); });
}

}  // extern "C"
