#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <tuple>

#include "results/result_files.h"
#include "results/results_lock.h"
#include "results_rig.h"

namespace vinkora::testing {
namespace {

struct OddThing {
    const char* name;
    const char* kind;  // as kindAt() names it
    std::function<void(const std::string& path)> make;
};
void PrintTo(const OddThing& row, std::ostream* out) { *out << row.name; }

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
    {"linkToDevZero", "link", [](const std::string& path) { ASSERT_EQ(::symlink(zeroDevice().c_str(), path.c_str()), 0); }},
    {"folder", "folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
    {"socket", "socket", makeSocket},
};

struct ResultOperation {
    const char* name;
    const char* file;
    std::function<void(const std::string& path)> run;
};
void PrintTo(const ResultOperation& row, std::ostream* out) { *out << row.name; }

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
    {"LockTheFolder", kResultsLockFile,
     [](const std::string& path) { const ResultsLock lock(ResultsLock::Kind::Exclusive, path.c_str()); }},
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

INSTANTIATE_TEST_SUITE_P(Table, OddFile, ::testing::Combine(::testing::ValuesIn(kOddThings), ::testing::ValuesIn(kOperations)),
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

}  // namespace
}  // namespace vinkora::testing
