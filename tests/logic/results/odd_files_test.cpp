// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <tuple>

#include "results/result_files.h"
#include "results/text_reader.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

struct OddThing {
    const char* name;
    const char* kind;  // as kindAt() names it
    std::function<void(const std::string& path)> make;
};
void PrintTo(const OddThing& row, std::ostream* out)
{
    *out << row.name;
}

void makeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// The zero device to link to: a node of the test's own where the machine lets
// us make one, so that a write wrongly following the link can never replace
// the machine's /dev/zero (the tests run as root).
std::string zeroDevice()
{
    static const TempFolder folder;
    static const std::string path = [] {
        const std::string own = folder.path("zero");
        return ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0 ? own : std::string("/dev/zero");
    }();
    return path;
}

const OddThing kOddThings[] = {
    {"fifo", "fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
    {"linkToDevZero", "link",
     [](const std::string& path) { ASSERT_EQ(::symlink(zeroDevice().c_str(), path.c_str()), 0); }},
    {"folder", "folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
    {"socket", "socket", makeSocket},
};

struct ResultOperation {
    const char* name;
    const char* file;
    std::function<void(const std::string& path)> run;
};
void PrintTo(const ResultOperation& row, std::ostream* out)
{
    *out << row.name;
}

const ResultOperation kOperations[] = {
    {"ReadLastResult", kLastResultFile,
     [](const std::string& path) {
         std::int32_t score = -7;
         std::int32_t seconds = -7;
         ReadLastResult(path, score, seconds);
     }},
    {"ReadBestFive", kBestFiveFile, [](const std::string& path) { ReadBestFive(path, [](int, const ResultRow&) {}); }},
    {"WriteLastResult", kLastResultFile, [](const std::string& path) { WriteLastResult(path, 52, 317); }},
    {"EmptyLastResult", kLastResultFile, [](const std::string& path) { EmptyLastResult(path); }},
    {"WriteBestFive", kBestFiveFile, [](const std::string& path) { WriteBestFive(path, sampleTable()); }},
};

class OddFile : public ::testing::TestWithParam<std::tuple<OddThing, ResultOperation>> {};

// Anything but a regular file fails at once: no waiting on a FIFO, no endless
// reading of a device, and the thing is left where it was.
TEST_P(OddFile, IsAccessDenied)
{
    const auto& [thing, operation] = GetParam();
    TempFolder folder;
    const std::string path = folder.path(operation.file);
    thing.make(path);
    EXPECT_EQ(failureOf([&] { operation.run(path); }), "5 File access denied");
    EXPECT_EQ(kindAt(path), thing.kind);
    EXPECT_EQ(folderListing(folder.path()), operation.file);
}

INSTANTIATE_TEST_SUITE_P(Table, OddFile,
                         ::testing::Combine(::testing::ValuesIn(kOddThings), ::testing::ValuesIn(kOperations)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

// A file of many gigabytes (sparse, so it costs no disk) is read only as far
// as the values go, in small pieces.
TEST(HugeFile, IsReadOnlyAsFarAsTheValuesGo)
{
    TempFolder folder;
    const std::string result = folder.path(kLastResultFile);
    const std::string table = folder.path(kBestFiveFile);
    writeFile(result, "52 317\r\n");
    writeFile(table, "Ona\r\n84\r\n61\r\nJonas\r\n60\r\n200\r\nRita\r\n45\r\n9\r\n\r\n3\r\n0\r\nAs\r\n1\r\n2\r\n");
    constexpr off_t kEightGigabytes = off_t{8} << 30;
    for (const auto& path : {result, table})
        ASSERT_EQ(::truncate(path.c_str(), kEightGigabytes), 0) << std::strerror(errno);

    std::int32_t score = 0;
    std::int32_t seconds = 0;
    ReadLastResult(result, score, seconds);
    EXPECT_EQ(score, 52);
    EXPECT_EQ(seconds, 317);
    std::vector<std::int32_t> points;
    ReadBestFive(table, [&](int, const ResultRow& row) { points.push_back(row.points); });
    EXPECT_EQ(points, (std::vector<std::int32_t>{84, 60, 45, 3, 1}));
}

struct LongFile {
    const char* name;
    const char* file;
    std::string bytes;
    off_t size;  // sparse zeros up to it; 0 for none
    const char* read;
};
void PrintTo(const LongFile& row, std::ostream* out)
{
    *out << row.name;
}

// What the readings give: the last result's two numbers or the best five's
// points, then the failure.
std::string readingOf(const LongFile& row, const std::string& path)
{
    std::string read;
    const std::string failure = failureOf([&] {
        if (std::string_view(row.file) == kLastResultFile) {
            std::int32_t score = -7;
            std::int32_t seconds = -7;
            ReadLastResult(path, score, seconds);
            read = std::to_string(score) + " " + std::to_string(seconds);
        } else {
            ReadBestFive(path, [&](int, const ResultRow& got) { read += std::to_string(got.points) + " "; });
        }
    });
    return read + "| " + failure;
}

constexpr off_t kTwoGigabytes = off_t{2} << 30;
constexpr std::size_t kLimit = TextReader::kMostBytesRead;
const std::string kTable = "Ona\r\n84\r\n61\r\nJonas\r\n60\r\n200\r\nRita\r\n45\r\n9\r\n\r\n3\r\n0\r\nAs\r\n1\r\n2\r\n";

const LongFile kLongFiles[] = {
    // Nothing but a hole: the blanks and the line would run for ever.
    {"ResultOfZeros", kLastResultFile, "", kTwoGigabytes, "| 106 Invalid numeric input"},
    {"TableOfZeros", kBestFiveFile, "", kTwoGigabytes, "| 106 Invalid numeric input"},
    {"ResultThenZeros", kLastResultFile, "52", kTwoGigabytes, "| 106 Invalid numeric input"},
    {"TwoRowsThenZeros", kBestFiveFile, kTable.substr(0, 29), kTwoGigabytes, "84 60 | 106 Invalid numeric input"},
    // What the values need lies within the limit: the rest is never read.
    {"WholeTableThenZeros", kBestFiveFile, kTable, kTwoGigabytes, "84 60 45 3 1 | no error"},
    {"LongBlankRun", kLastResultFile, "52" + std::string(kLimit - 6, ' ') + "317", 0, "52 317| no error"},
    {"BlanksToTheLimit", kLastResultFile, "52" + std::string(kLimit - 2, ' '), 0, "52 0| no error"},
    {"BlanksPastTheLimit", kLastResultFile, "52" + std::string(kLimit - 1, ' '), 0, "| 106 Invalid numeric input"},
    {"LongLinePastTheLimit", kBestFiveFile, "Ona" + std::string(kLimit, 'x') + "\r\n84\r\n", 0,
     "| 106 Invalid numeric input"},
};

class LongFileRead : public ::testing::TestWithParam<LongFile> {};

// However long the file, a reading answers at once: it stops where the values
// end, or fails as a malformed file past the limit.
TEST_P(LongFileRead, AnswersAtOnce)
{
    const LongFile& row = GetParam();
    TempFolder folder;
    const std::string path = folder.path(row.file);
    writeFile(path, row.bytes);
    if (row.size > 0) {
        ASSERT_EQ(::truncate(path.c_str(), row.size), 0) << std::strerror(errno);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(readingOf(row, path), row.read);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(Table, LongFileRead, ::testing::ValuesIn(kLongFiles),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vinkora::testing
