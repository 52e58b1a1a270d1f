/*
 * Reads, writes and inspects files for tests, giving outcomes as strings to compare whole. The
 * read and write helpers throw std::runtime_error, which failureOf lets through, so a broken setup
 * is not mistaken for an expected EInOutError.
 */
#include "results_rig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "results/in_out_error.h"

namespace vinkora::testing {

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
    // Flushing here brings out a failed buffered write, which the destructor would swallow; a
    // failed open also ends up here.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string folderListing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; files b and a give "a b", an empty folder "".
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::string kindAt(const std::string& path)
{
    struct stat info {};
    // A dangling link still counts as "link"; any lstat failure gives "nothing".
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
    try {
        call();
    } catch (const EInOutError& error) {
        return std::to_string(error.code()) + " " + error.what();
    }
    return "no error";
}

BestFiveTable sampleTable()
{
    // The escape ends before the i, leaving one byte that is not valid UTF-8. The last number is
    // the lowest 32-bit int, written as a difference because 2147483648 does not fit one.
    return {{{"Ona", 84, 61}, {"Jonas", 60, 200}, {"ne\xFEinomas", 45, 999}, {"", 3, 0}, {" a b ", -5, -2147483647 - 1}}};
}

}  // namespace vinkora::testing
