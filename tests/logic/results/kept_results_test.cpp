// SPDX-License-Identifier: GPL-3.0-or-later
// The five ways in which a won result went missing without a word: a full
// disk, a folder the game may not write, another program writing vinkora.dat,
// a long waiting list, and a close while another game holds the lock. Each
// keeps every result now.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "results/ranking.h"
#include "results/regular_file.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/results_lock.h"
#include "support/file_faults.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// A later game whose window offers a result that enters, saved under the name.
void saveTheOfferAs(const char* name)
{
    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    ASSERT_TRUE(later.offer.takenIn) << name;
    EXPECT_EQ(later.gerai(name), "no error");
}

// Saves every waiting result, one window after the other, as the offers come.
void saveAllThatWait(const char* name)
{
    for (int round = 0; round < 10; ++round) {
        ResultGame game;
        ASSERT_EQ(game.openWindow(), "no error");
        if (!game.offer.takenIn)
            return;
        ASSERT_EQ(game.gerai(name), "no error");
    }
    ADD_FAILURE() << "results kept waiting after ten saves";
}

// A tmpfs of 16 KiB as the game's folder, with the reset table and nothing
// waiting, and three games in it of which two have won.
class KeptResultsOnASmallDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!disk.ok())
            GTEST_SKIP() << "no small disk here: " << disk.why();
        ASSERT_EQ(::chdir(disk.path().c_str()), 0);
        writeFile(kBestFiveFile, BestFiveBytes(ResetTable()));
        writeFile(kLastResultFile, "");
        ASSERT_EQ(a.win(50, 100), "no error");
        ASSERT_EQ(b.win(40, 90), "no error");
    }
    void freeSpace() const { std::filesystem::remove(disk.path() + "/filler"); }

    ResultFolder around;
    SmallDisk disk{around.folder.path("disk")};
    ResultGame a;
    ResultGame b;
    ResultGame c;
};

const std::string kThreeSaved = resetTableWith({{"Ona", 50, 100}, {"Ona", 40, 90}, {"Ona", 30, 80}});

// Three results wait; "Gerai" on a full disk fails with its box and keeps all
// three, in the table once the disk has room again.
TEST_F(KeptResultsOnASmallDisk, AFullDiskAtGeraiKeepsEveryWaitingResult)
{
    ASSERT_EQ(c.win(30, 80), "no error");
    ResultGame window;
    ASSERT_EQ(window.openWindow(), "no error");
    ASSERT_TRUE(window.offer.takenIn);
    disk.fill();
    EXPECT_EQ(window.gerai("Ona"), "101 Disk full");
    EXPECT_EQ(fileBytes(kBestFiveFile), BestFiveBytes(ResetTable())) << "a failed save touches no file";
    EXPECT_EQ(fileBytes(kLastResultFile), "30 80\r\n");

    freeSpace();
    saveAllThatWait("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), kThreeSaved);
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Two results wait; a win on a full disk fails with its box, keeps its own
// result in memory until the close and the two before it in the files.
TEST_F(KeptResultsOnASmallDisk, AWinOnAFullDiskKeepsTheResultsBeforeIt)
{
    disk.fill();
    EXPECT_EQ(c.win(30, 80), "101 Disk full");
    EXPECT_EQ(c.results.waitingInMemory(), 1u);
    EXPECT_EQ(c.openWindow(), "no error");
    EXPECT_EQ(c.v.LastScore, 30) << "its window offers it all the same";

    freeSpace();
    EXPECT_EQ(c.close(), "no error");
    saveAllThatWait("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), kThreeSaved);
}

// The same, and its window's "Gerai" on the still full disk fails too: the
// result it was saving keeps waiting in memory, and the close keeps it.
TEST_F(KeptResultsOnASmallDisk, AWinAndItsGeraiOnAFullDiskKeepItsResult)
{
    disk.fill();
    EXPECT_EQ(c.win(30, 80), "101 Disk full");
    ASSERT_EQ(c.openWindow(), "no error");
    ASSERT_TRUE(c.offer.takenIn);
    EXPECT_EQ(c.gerai("Ona"), "101 Disk full");
    EXPECT_EQ(c.results.waitingInMemory(), 1u) << "the result whose save failed";

    freeSpace();
    EXPECT_EQ(c.close(), "no error");
    saveAllThatWait("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), kThreeSaved);
}

// A file size limit cuts every write short, as a full quota would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a killed process
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit old_ {};
    void (*oldSignal_)(int) = SIG_DFL;
};

// In a folder where no new file can be made each file is rewritten in place.
// A write that fails after sixteen bytes leaves no file cut or emptied, and
// the result still waits.
TEST(KeptResults, AFolderThatMayNotBeWrittenHasNoFileCutByAFailedWrite)
{
    ResultFolder folder;
    ResultGame game;
    ASSERT_EQ(game.win(50, 100), "no error");
    ASSERT_EQ(game.openWindow(), "no error");
    ASSERT_TRUE(game.offer.takenIn);
    const std::string ours = fileBytes(kOurResultsFile);
    Unwritable locked(folder.folder.path());
    if (!locked.ok())
        GTEST_SKIP() << "cannot make the folder unwritable here: " << locked.why();
    {
        const FileSizeLimit limit(16);
        EXPECT_NE(game.gerai("Ona"), "no error");
    }
    EXPECT_EQ(fileBytes(kBestFiveFile), BestFiveBytes(ResetTable()));
    EXPECT_EQ(fileBytes(kLastResultFile), "50 100\r\n");
    EXPECT_GE(fileBytes(kOurResultsFile).size(), ours.size()) << "our file cut";

    ResultGame next;
    ASSERT_EQ(next.openWindow(), "no error");
    EXPECT_TRUE(next.offer.takenIn) << "the result still waits";
    EXPECT_EQ(next.v.LastScore, 50);
    EXPECT_EQ(next.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Where no file can be made, none of ours is left: the two result files are
// written as the original game writes them.
TEST(KeptResults, AFolderThatMayNotBeWrittenKeepsNoFileOfOurs)
{
    ResultFolder folder;
    Unwritable locked(folder.folder.path());
    if (!locked.ok())
        GTEST_SKIP() << "cannot make the folder unwritable here: " << locked.why();
    ResultGame game;
    EXPECT_EQ(game.win(50, 100), "no error");
    EXPECT_EQ(fileBytes(kLastResultFile), "50 100\r\n");
    ASSERT_EQ(game.openWindow(), "no error");
    EXPECT_EQ(game.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
    EXPECT_EQ(folderListing("."), "vinkora.bst vinkora.dat");
}

// Our file refused once with "File access denied" in a folder where files
// can be made: not taken for such a folder, so the win does not write over
// the old result in vinkora.dat; both enter once the write goes through.
TEST(KeptResults, OurFileRefusedOnceInAWritableFolderOverwritesNoResult)
{
    ResultFolder folder;
    writeFile(kLastResultFile, "65 40\r\n");
    ResultGame game;
    SetWriteFaultHook([](const std::string& path, int) {
        return path == kOurResultsFile ? WriteFault{.error = EACCES} : WriteFault{};
    });
    EXPECT_EQ(game.win(50, 100), "5 File access denied");
    SetWriteFaultHook({});
    EXPECT_EQ(fileBytes(kLastResultFile), "65 40\r\n");
    EXPECT_EQ(game.close(), "no error");
    saveAllThatWait("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 65, 40}, {"Ona", 50, 100}}));
}

// The same in a folder of mode 0555 whose files may be written, for a player
// other than its owner: nothing can be created there, not even the lock.
TEST(KeptResults, AFolderOfMode0555KeepsNoFileOfOurs)
{
    ResultFolder folder;
    ASSERT_EQ(::chmod(kBestFiveFile, 0666), 0);
    ASSERT_EQ(::chmod(kLastResultFile, 0666), 0);
    ASSERT_EQ(::chmod(".", 0555), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ResultGame game;
        const bool saved = game.win(50, 100) == "no error" && game.openWindow() == "no error" && game.offer.takenIn &&
                           game.gerai("Ona") == "no error";
        ::_exit(saved ? 0 : 1);
    }
    const int status = exitStatusOf(child);
    ASSERT_EQ(::chmod(".", 0755), 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a step failed in the other user's game";
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
    EXPECT_EQ(folderListing("."), "vinkora.bst vinkora.dat");
}

// A's window offers 73 35; another program writes vinkora.dat as a win of the
// original game does. A's "Gerai" saves 73 35, and 65 40 waits.
TEST(KeptResults, AnotherWritersWinDoesNotUnsaveTheOfferedResult)
{
    ResultFolder folder;
    ResultGame a;
    ASSERT_EQ(a.win(73, 35), "no error");
    ASSERT_EQ(a.openWindow(), "no error");
    ASSERT_TRUE(a.offer.takenIn);
    writeFile(kLastResultFile, "65 40\r\n");
    EXPECT_EQ(a.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 73, 35}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "65 40\r\n") << "the other program's result waits";

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    EXPECT_EQ(later.v.LastScore, 65);
    EXPECT_EQ(later.gerai("Jonas"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 73, 35}, {"Jonas", 65, 40}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Our result waits (its window closed by its close box); another program
// wins, its window takes in its own result and empties vinkora.dat, and its
// "Gerai" saves it. Ours still waits: the emptied file does not say whose
// result was taken.
TEST(KeptResults, AnotherProgramTakingInItsOwnWinLeavesOursWaiting)
{
    ResultFolder folder;
    ResultGame a;
    ASSERT_EQ(a.win(50, 100), "no error");
    ASSERT_EQ(a.openWindow(), "no error");
    writeFile(kLastResultFile, "65 40\r\n");
    writeFile(kLastResultFile, "");
    writeFile(kBestFiveFile, resetTableWith({{"Jonas", 65, 40}}));

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    EXPECT_TRUE(later.offer.takenIn);
    EXPECT_EQ(later.v.LastScore, 50);
    EXPECT_EQ(later.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 65, 40}, {"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Four thousand results wait, far past what any file of ours held before:
// our file is read whole, and the first result won is offered first.
TEST(KeptResults, ALongWaitingListIsReadWhole)
{
    ResultFolder folder;
    constexpr int kResults = 4000;
    {
        // Won while another game held the lock, so that they wait in memory
        // and reach our file at once, at the close.
        OtherGamesLock other(LOCK_EX);
        ResultGame game(std::chrono::milliseconds(0));
        ASSERT_EQ(game.win(40, 1), "no error");
        for (int i = 2; i < kResults; ++i)
            ASSERT_EQ(game.win(20, i), "no error");
        ASSERT_EQ(game.win(30, kResults), "no error");
        other.release();
        ASSERT_EQ(game.close(), "no error");
    }
    ASSERT_GT(fileBytes(kOurResultsFile).size(), std::size_t{64} << 10);
    EXPECT_EQ(fileBytes(kLastResultFile), "30 4000\r\n");
    ResultGame next;
    ASSERT_EQ(next.openWindow(), "no error");
    EXPECT_EQ(next.v.LastScore, 40);
    EXPECT_EQ(next.v.LastTime, 1);
}

// "Baik" while another game holds the lock past the patience: the result
// that waited in memory is kept beside the files, and the next game offers
// and saves it.
TEST(KeptResults, ACloseWhileTheLockIsHeldKeepsTheResult)
{
    ResultFolder folder;
    {
        OtherGamesLock other(LOCK_EX);
        ResultGame game(std::chrono::milliseconds(50));
        ASSERT_EQ(game.win(50, 100), "no error");
        EXPECT_EQ(game.close(), "no error");
    }
    ResultGame next;
    ASSERT_EQ(next.openWindow(), "no error");
    EXPECT_TRUE(next.offer.takenIn);
    EXPECT_EQ(next.v.LastScore, 50);
    EXPECT_EQ(next.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
    EXPECT_EQ(folderListing("."), ".vinkora.lock .vinkora.results vinkora.bst vinkora.dat")
        << "the kept file is taken in and gone";
}

// A win while another game holds the lock past the patience, and the game
// killed before any later write: its result was kept beside the files at
// the win, and the next game offers and saves it.
TEST(KeptResults, AWinWhileTheLockIsHeldOutlivesAKill)
{
    ResultFolder folder;
    {
        OtherGamesLock other(LOCK_EX);
        ResultGame game(std::chrono::milliseconds(20));
        ASSERT_EQ(game.win(50, 100), "no error");
        ASSERT_EQ(game.win(40, 90), "no error");
        // Killed: its memory dies with it, unflushed.
    }
    saveTheOfferAs("Ona");
    saveTheOfferAs("Rita");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}, {"Rita", 40, 90}}));
    EXPECT_EQ(folderListing("."), ".vinkora.lock .vinkora.results vinkora.bst vinkora.dat")
        << "the kept files are taken in and gone";
}

// The kept file of a win under a held lock taken in by another game's
// window, then our file deleted: the winner's close brings nothing back, so
// the result that vinkora.dat still shows enters once.
TEST(KeptResults, AKeptWinTakenInElsewhereIsNotBroughtBackTwice)
{
    ResultFolder folder;
    ResultGame winner(std::chrono::milliseconds(20));
    {
        OtherGamesLock other(LOCK_EX);
        ASSERT_EQ(winner.win(50, 100), "no error");
    }
    {
        ResultGame other;
        ASSERT_EQ(other.openWindow(), "no error");
        ASSERT_TRUE(other.offer.takenIn);
    }
    ASSERT_EQ(fileBytes(kLastResultFile), "50 100\r\n");
    ASSERT_TRUE(std::filesystem::remove(kOurResultsFile));
    EXPECT_EQ(winner.close(), "no error");
    saveTheOfferAs("Ona");
    ResultGame second;
    ASSERT_EQ(second.openWindow(), "no error");
    EXPECT_FALSE(second.offer.takenIn) << "entered once";
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
}

}  // namespace
}  // namespace vinkora::testing
