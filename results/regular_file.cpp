// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "files/open_regular_file.h"
#include "results/in_out_error.h"

namespace vinkora {

namespace {

constexpr int kAccessDenied = 5;

[[noreturn]] void fail(int errorNumber)
{
    throw EInOutError(InOutCodeOf(errorNumber));
}

void closeOrFail(FileDescriptor& file)
{
    if (const int error = file.close())
        fail(error);
}

// False when nothing stands at the path; a thing that is no regular file fails with 5.
bool regularFileAt(const std::string& path, struct stat& info)
{
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return false;
        fail(errno);
    }
    if (!S_ISREG(info.st_mode))
        throw EInOutError(kAccessDenied);
    return true;
}

// Only a regular file is opened, without waiting on a FIFO's writer.
FileDescriptor openRegular(const std::string& path, int flags, struct stat* info = nullptr)
{
    RegularFileOpening opening = OpenRegularFile(path.c_str(), flags);
    if (opening.notRegular)
        throw EInOutError(kAccessDenied);
    if (!opening.opened())
        fail(opening.error);
    if (info != nullptr)
        *info = opening.info;
    return std::move(opening.file);
}

WriteFaultHook& writeFaultHook()
{
    static WriteFaultHook hook;
    return hook;
}

int& writesSinceHook()
{
    static int count = 0;
    return count;
}

// What the test hook makes of this write; none without a hook.
WriteFault faultFor(const std::string& path)
{
    if (!writeFaultHook())
        return {};
    return writeFaultHook()(path, ++writesSinceHook());
}

void writeAll(int fd, std::string_view bytes, const WriteFault& fault = {})
{
    if (fault.shortWrite || fault.killHalfway) {
        const std::string_view half = bytes.substr(0, bytes.size() / 2);
        writeAll(fd, half);
        if (fault.killHalfway)
            throw WriteKilled{};
        fail(ENOSPC);
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void syncToDisk(int fd)
{
    // EINVAL: a file system that keeps nothing to sync.
    if (::fsync(fd) != 0 && errno != EINVAL)
        fail(errno);
}

std::string resolvedPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        fail(errno);
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// A new file beside `target`, named after it; its errno when none can be made.
struct TemporaryFile {
    FileDescriptor file;
    std::string path;
    int errorNumber = 0;
};

struct FolderAndName {
    std::string folder;  // with its closing slash; empty for the current folder
    std::string name;
};

FolderAndName splitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string temporaryPrefix(const std::string& name)
{
    return "." + name + ".";
}

TemporaryFile createBeside(const FolderAndName& target)
{
    static unsigned counter = 0;
    TemporaryFile temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.path =
            target.folder + temporaryPrefix(target.name) + std::to_string(::getpid()) + "." + std::to_string(++counter);
        const int fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            temporary.file = FileDescriptor(fd);
            return temporary;
        }
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    temporary.errorNumber = errno;
    return temporary;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that wrote a temporary file "<prefix><pid>.<n>"; 0 for another name.
pid_t writerOf(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || !allDigits(name.substr(0, dot)) || !allDigits(name.substr(dot + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dot))));
}

bool processIsGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A write that was killed leaves its temporary file behind. The next write
// removes those of processes that are gone; one of a live process may be in
// the middle of its own write and stays. Best effort: what cannot be looked
// at or removed stays too.
void removeLeftovers(const FolderAndName& target)
{
    DIR* folder = ::opendir(target.folder.empty() ? "." : target.folder.c_str());
    if (folder == nullptr)
        return;
    const std::string prefix = temporaryPrefix(target.name);
    // readdir shares nothing between streams, and this one is ours alone.
    while (const dirent* entry = ::readdir(folder)) {  // NOLINT(concurrency-mt-unsafe)
        const pid_t writer = writerOf(entry->d_name, prefix);
        if (writer <= 0 || writer == ::getpid() || !processIsGone(writer))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// Removes the temporary file unless it has taken the target's place.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(std::string path) : path_(std::move(path)) {}
    ~RemoveUnlessKept()
    {
        if (!kept_)
            ::unlink(path_.c_str());
    }
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    void keep() { kept_ = true; }

private:
    const std::string path_;  // a copy: it must outlive whatever named it
    bool kept_ = false;
};

// Where no new file can be made: the new bytes go over the old ones first and
// only then is the file cut to their length, so a failed or killed write never
// leaves it shorter than the old content nor empty.
void rewriteInPlace(FileDescriptor& file, std::string_view bytes, const WriteFault& fault)
{
    if (::lseek(file.get(), 0, SEEK_SET) != 0)
        fail(errno);
    writeAll(file.get(), bytes, fault);
    if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0)
        fail(errno);
    syncToDisk(file.get());
    closeOrFail(file);
}

}  // namespace

InputFile::InputFile(const std::string& path)
{
    // Looked at first: a socket in the file's place cannot even be opened.
    struct stat info {};
    if (!regularFileAt(path, info))
        fail(ENOENT);
    file_ = openRegular(path, O_RDONLY, &info_);
}

InputFile::~InputFile() = default;

std::size_t InputFile::read(char* into, std::size_t capacity)
{
    for (;;) {
        const ssize_t count = ::read(file_.get(), into, capacity);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            fail(errno);
    }
}

void InputFile::close()
{
    closeOrFail(file_);
}

void SetWriteFaultHook(WriteFaultHook hook)
{
    writeFaultHook() = std::move(hook);
    writesSinceHook() = 0;
}

void WriteWholeFile(const std::string& path, std::string_view bytes)
{
    const WriteFault fault = faultFor(path);
    if (fault.error != 0)
        fail(fault.error);
    struct stat info {};
    bool exists = regularFileAt(path, info);
    // A link is followed: the file it names gets the new content.
    std::string target = path;
    // Opening the old file for writing first tells a file that may not be
    // written (5) from a folder that may not be written.
    FileDescriptor old;
    if (exists) {
        try {
            target = resolvedPath(path);
            old = openRegular(target, O_WRONLY);
        } catch (const EInOutError& error) {
            // Removed by someone else since it was looked at: made anew, as
            // the rename would have put the new bytes over it all the same.
            if (error.code() != InOutCodeOf(ENOENT))
                throw;
            exists = false;
            target = path;
        }
    }

    const FolderAndName beside = splitPath(target);
    removeLeftovers(beside);
    TemporaryFile temporary = createBeside(beside);
    if (!temporary.file.isOpen()) {
        const int error = temporary.errorNumber;
        if (exists && (error == EACCES || error == EPERM))
            return rewriteInPlace(old, bytes, fault);
        fail(error);
    }
    RemoveUnlessKept cleanup(temporary.path);
    if (exists && ::fchmod(temporary.file.get(), info.st_mode & 07777) != 0)
        fail(errno);
    try {
        writeAll(temporary.file.get(), bytes, fault);
    } catch (const WriteKilled&) {
        cleanup.keep();  // a killed write leaves its temporary file behind
        throw;
    }
    syncToDisk(temporary.file.get());
    closeOrFail(temporary.file);
    if (::rename(temporary.path.c_str(), target.c_str()) != 0)
        fail(errno);
    cleanup.keep();
}

}  // namespace vinkora
