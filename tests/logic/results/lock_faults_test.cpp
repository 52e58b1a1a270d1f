// SPDX-License-Identifier: GPL-3.0-or-later
// The folder's lock is ours: whatever becomes of it, a won result is kept.

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "results/ranking.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/results_lock.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

struct OddLock {
    const char* name;
    const char* kind;  // as kindAt() names it
    std::function<void()> make;
};
void PrintTo(const OddLock& row, std::ostream* out)
{
    *out << row.name;
}

class LockFileThatCannotBeOpened : public ::testing::TestWithParam<OddLock> {};

// No regular file can be had in the lock's place: the work goes on without
// the lock, with no error, and the thing is left where it was.
TEST_P(LockFileThatCannotBeOpened, LeavesTheWorkToGoOnWithoutIt)
{
    const OddLock& c = GetParam();
    ResultFolder folder;
    c.make();
    ResultGame game;
    EXPECT_EQ(game.win(50, 100), "no error");
    EXPECT_EQ(game.openWindow(), "no error");
    EXPECT_TRUE(game.offer.takenIn);
    EXPECT_EQ(game.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
    EXPECT_EQ(kindAt(kResultsLockFile), c.kind);
    ResultGame reset;
    EXPECT_EQ(reset.openWindow(), "no error");
    EXPECT_EQ(reset.reset(), "no error");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LockFileThatCannotBeOpened,
    ::testing::Values(OddLock{"folder", "folder", [] { ASSERT_EQ(::mkdir(kResultsLockFile, 0755), 0); }},
                      OddLock{"fifo", "fifo", [] { ASSERT_EQ(::mkfifo(kResultsLockFile, 0644), 0); }},
                      OddLock{"danglingLink", "link",
                              [] { ASSERT_EQ(::symlink("nowhere/at/all", kResultsLockFile), 0); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Another copy of the game holds the lock and does not let go: the win keeps
// its result in memory, a window opens at once and offers it, "Gerai" fails
// as the file is in use, and once the lock is free the result is saved.
TEST(LockHeldTooLong, CostsNoResultAndNoWindowWaitsForIt)
{
    ResultFolder folder;
    constexpr auto kPatience = std::chrono::milliseconds(100);
    OtherGamesLock other(LOCK_EX);

    ResultGame game(kPatience);
    EXPECT_EQ(game.win(50, 100), "no error");
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_EQ(game.openWindow(), "no error");
    // It waited for nothing: a save's patience is five seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - opened, std::chrono::seconds(1)) << "the window waited for the lock";
    EXPECT_TRUE(game.offer.takenIn);
    EXPECT_EQ(game.v.LastScore, 50);
    EXPECT_EQ(game.gerai("Ona"), "32 I/O error 32");
    EXPECT_EQ(fileBytes(kBestFiveFile), BestFiveBytes(ResetTable()));

    // Still offered by the next window of the run, which now keeps it in the
    // files too; "Gerai" saves it once.
    other.release();
    EXPECT_EQ(game.openWindow(), "no error");
    EXPECT_TRUE(game.offer.takenIn);
    EXPECT_EQ(fileBytes(kLastResultFile), "50 100\r\n");
    EXPECT_EQ(game.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
    EXPECT_EQ(game.openWindow(), "no error");
    EXPECT_FALSE(game.offer.takenIn) << "saved once";
}

// The lock is held at the win and long after; the game is closed once it is
// free: the result kept in memory goes to the files, and the next game's
// window offers it.
TEST(LockHeldTooLong, AResultInMemoryIsKeptInTheFilesAtTheClose)
{
    ResultFolder folder;
    constexpr auto kPatience = std::chrono::milliseconds(50);
    OtherGamesLock other(LOCK_EX);
    {
        ResultGame game(kPatience);
        EXPECT_EQ(game.win(50, 100), "no error");
        EXPECT_EQ(game.openWindow(), "no error");
        EXPECT_EQ(game.v.LastScore, 50);
        other.release();
        EXPECT_EQ(game.close(), "no error");
        EXPECT_EQ(game.results.waitingInMemory(), 0u);
    }
    EXPECT_EQ(fileBytes(kLastResultFile), "50 100\r\n");
    ResultGame next;
    EXPECT_EQ(next.openWindow(), "no error");
    EXPECT_TRUE(next.offer.takenIn);
    EXPECT_EQ(next.v.LastScore, 50);
    EXPECT_EQ(next.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
}

// Still held at the close: the close waits no longer than its patience, and
// touches neither result file.
TEST(LockHeldTooLong, TheCloseWaitsNoLongerThanItsPatience)
{
    ResultFolder folder;
    constexpr auto kPatience = std::chrono::milliseconds(50);
    OtherGamesLock other(LOCK_EX);
    ResultGame game(kPatience);
    EXPECT_EQ(game.win(50, 100), "no error");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(game.close(), "no error");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
    EXPECT_EQ(fileBytes(kBestFiveFile), BestFiveBytes(ResetTable()));
    other.release();
}

// The lock itself: its patience is the caller's, and a free lock is had at once.
TEST(LockHeldTooLong, FailsWithTheCodeOfAFileInUseAfterThePatience)
{
    ResultFolder folder;
    OtherGamesLock other(LOCK_SH);
    constexpr auto kPatience = std::chrono::milliseconds(80);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf([&] { ResultsLock lock(kPatience); }), "32 I/O error 32");
    EXPECT_GE(std::chrono::steady_clock::now() - start, kPatience);
    other.release();
    EXPECT_EQ(failureOf([&] { ResultsLock lock(std::chrono::milliseconds(0)); }), "no error");
}

}  // namespace
}  // namespace vinkora::testing
