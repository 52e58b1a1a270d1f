/*
 * Gives the result tests their helpers for files and for expected contents. One group prepares
 * files and looks at what an operation left behind: bytes, write time, names in the folder, kind
 * of thing at a path. The other turns failures into text and builds tables to compare with.
 * Helpers that cannot do their file work throw, so a broken setup does not pass for a result.
 */
#include "results_rig.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "results/in_out_error.h"
#include "results/ranking.h"
#include "results/result_text.h"

namespace vinkora::testing {

void setWrittenAgo(const std::string& path, int seconds)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // utimensat() takes the access time first and the write time second, so just the second is
    // moved back.
    const struct timespec times[2] = {now, {now.tv_sec - seconds, now.tv_nsec}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the write time of " + path);
}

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
    // The flush brings out a failed write here, where it can be reported; the destructor would
    // swallow it. A file that could not be opened is caught as well.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string folderListing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory is walked in no fixed order, so the names are sorted to compare as one string.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::string kindAt(const std::string& path)
{
    struct stat info {};
    // Any failure of lstat() counts as nothing there, not just a missing path.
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

// Catches EInOutError and nothing else, so another exception reaches GoogleTest and fails the
// test.
std::string failureOf(const std::function<void()>& call)
{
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

// Takes at most as many rows as the table has, since the copy does not check. With two rows given,
// rows 3 to 5 keep their reset values.
std::string resetTableWith(std::initializer_list<ResultRow> top)
{
    BestFiveTable table = ResetTable();
    std::copy(top.begin(), top.end(), table.begin());
    return BestFiveBytes(table);
}

BestFiveTable sampleTable()
{
    // The lowest 32-bit number is written as a subtraction because 2147483648 does not fit an int
    // before the minus applies.
    return {{{"Ona", 84, 61}, {"Jonas", 60, 200}, {"ne\xFEinomas", 45, 999}, {"", 3, 0}, {" a b ", -5, -2147483647 - 1}}};
}

}  // namespace vinkora::testing
