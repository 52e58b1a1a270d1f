// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/results_rig.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "results/in_out_error.h"
#include "results/ranking.h"
#include "results/result_files.h"
#include "results/result_text.h"

namespace vinkora::testing {

// Gives the tests raw access to the result files, a lock that stands for another game, and a game
// that acts directly on WonResults. The file helpers read and write in binary, so the CR LF line
// ends and single-byte letters stay as they are. ResultGame's steps pass through failureOf, and
// its openWindow must come before gerai, which saves the offer stored there.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in error, and the flush brings out buffered bytes
    // here, where a failure can still be thrown; the stream's destructor would hide it.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string folderListing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::string kindAt(const std::string& path)
{
    struct stat info {};
    // Every lstat failure counts as "nothing", not only a missing path.
    if (::lstat(path.c_str(), &info) != 0)
        return "nothing";
    switch (info.st_mode & S_IFMT) {
    case S_IFREG: return "file";
    case S_IFDIR: return "folder";
    case S_IFIFO: return "fifo";
    case S_IFSOCK: return "socket";
    case S_IFLNK: return "link";
    default: return "device";
    }
}

std::string failureOf(const std::function<void()>& call)
{
    // Only EInOutError becomes text; any other exception goes on to the caller.
    try {
        call();
    } catch (const EInOutError& error) {
        return std::to_string(error.code()) + " " + error.what();
    }
    return "no error";
}

std::string tableText(std::initializer_list<ResultRow> rows)
{
    std::string text;
    for (const ResultRow& row : rows)
        text += row.name + "\r\n" + std::to_string(row.points) + "\r\n" + std::to_string(row.seconds) + "\r\n";
    return text;
}

std::string resetTableWith(std::initializer_list<ResultRow> top)
{
    BestFiveTable table = ResetTable();
    // The copy checks no bounds, so top may hold at most as many rows as the table. Two given rows
    // replace the first two, and the rest stay reset rows.
    std::copy(top.begin(), top.end(), table.begin());
    return BestFiveBytes(table);
}

BestFiveTable sampleTable()
{
    // The last row's seconds are the lowest 32-bit value, reached by subtraction because
    // 2147483648 does not fit a 32-bit int.
    return {
        {{"Ona", 84, 61}, {"Jonas", 60, 200}, {"ne\xFEinomas", 45, 999}, {"", 3, 0}, {" a b ", -5, -2147483647 - 1}}};
}

std::string bytesOrNone(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string(kNoFile);
}

void putFile(const std::string& path, const std::string& bytes)
{
    // Removing an absent file is no error, so what bytesOrNone returned can be put back either
    // way.
    if (bytes == kNoFile)
        std::filesystem::remove(path);
    else
        writeFile(path, bytes);
}

ResultFolder::ResultFolder()
{
    // The folder member is constructed before this body runs, so these relative names land in the
    // new folder.
    writeFile(kBestFiveFile, BestFiveBytes(ResetTable()));
    writeFile(kLastResultFile, "");
}

int exitStatusOf(pid_t child)
{
    int status = 0;
    // A signal can interrupt the wait before the child ends; EINTR only repeats it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

OtherGamesLock::OtherGamesLock(int operation)
{
    // flock belongs to the open file description, so this separate open conflicts with other
    // holders even within one process.
    fd_ = ::open(kResultsLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0 || ::flock(fd_, operation) != 0)
        throw std::runtime_error("the other game's lock could not be taken");
}

void OtherGamesLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    // With -1 here a second release does nothing, as when the destructor follows an explicit call.
    fd_ = -1;
}

std::string ResultGame::win(std::int32_t score, std::int32_t seconds)
{
    return failureOf([&] { results.saveLastResult(score, seconds); });
}

std::string ResultGame::openWindow()
{
    // Emptied first, so a failed loading does not leave the former window's offer for gerai.
    offer = {};
    return failureOf([&] { offer = results.offer(); });
}

std::string ResultGame::gerai(const std::string& name)
{
    return failureOf([&] { results.save(offer, name); });
}

std::string ResultGame::reset()
{
    return failureOf([&] { results.reset(); });
}

std::string ResultGame::close()
{
    return failureOf([&] { results.flush(); });
}

}  // namespace vinkora::testing
