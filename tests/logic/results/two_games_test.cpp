// SPDX-License-Identifier: GPL-3.0-or-later
// Two games in one folder, and a game that dies between its two writes:
// nothing is lost and nothing enters twice.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "results/ranking.h"
#include "results/regular_file.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/results_lock.h"
#include "support/file_faults.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// A second game wins while the first one's window is open; whichever says
// "Gerai" first, both results enter, and vinkora.dat holds the result still
// waiting until none is.
TEST(TwoGames, BothResultsEnterWhicheverSavesFirst)
{
    for (const bool firstSavesFirst : {true, false}) {
        SCOPED_TRACE(firstSavesFirst ? "the first game saves first" : "the second game saves first");
        ResultFolder folder;
        ResultGame first;
        ResultGame second;
        first.win(50, 100);
        first.openWindow();
        second.win(40, 90);
        second.openWindow();
        ASSERT_TRUE(first.offer.takenIn && second.offer.takenIn);

        if (firstSavesFirst) {
            first.gerai("Ona");
            EXPECT_EQ(fileBytes(kLastResultFile), "40 90\r\n") << "the second game's result still waits";
            second.gerai("Jonas");
        } else {
            second.gerai("Jonas");
            EXPECT_EQ(fileBytes(kLastResultFile), "50 100\r\n") << "the first game's result still waits";
            first.gerai("Ona");
        }
        EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}, {"Jonas", 40, 90}}));
        EXPECT_EQ(fileBytes(kLastResultFile), "");
    }
}

// Two windows over one waiting result: the first "Gerai" saves it, the
// second finds it already in and saves nothing.
TEST(TwoGames, OneWaitingResultEntersOnce)
{
    ResultFolder folder;
    ResultGame first;
    ResultGame second;
    first.win(50, 100);
    first.openWindow();
    second.openWindow();
    first.gerai("Ona");
    second.gerai("Jonas");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// A window that opens while another game holds the lock offers the result
// that another program left in vinkora.dat, which our file does not know
// yet. Another window then saves it: both read the same vinkora.dat, so it
// is the same result, and the first window's "Gerai" saves nothing more.
TEST(TwoGames, AResultFromVinkoraDatSavedByAnotherWindowEntersOnce)
{
    ResultFolder folder;
    writeFile(kLastResultFile, "65 40\r\n");
    ResultGame first(std::chrono::milliseconds(0));
    ResultGame second;
    {
        OtherGamesLock other(LOCK_EX);
        ASSERT_EQ(first.openWindow(), "no error");
    }
    ASSERT_TRUE(first.offer.takenIn);
    ASSERT_EQ(second.openWindow(), "no error");
    ASSERT_TRUE(second.offer.takenIn);
    EXPECT_EQ(second.gerai("Jonas"), "no error");
    EXPECT_EQ(first.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 65, 40}}));
}

// A window that opens while another game completes a save, after the table
// and before vinkora.dat: the result is in the table already, so the window
// offers nothing, and its "Gerai" adds no second row.
TEST(TwoGames, AWindowOpenedInsideAnotherSaveDoesNotOfferItsResultAgain)
{
    ResultFolder folder;
    ResultGame first;
    ResultGame second(std::chrono::milliseconds(0));
    ASSERT_EQ(first.win(50, 100), "no error");
    ASSERT_EQ(first.openWindow(), "no error");
    SetWriteFaultHook([&second](const std::string& path, int) {
        if (path == kLastResultFile) {
            EXPECT_EQ(second.openWindow(), "no error");
        }
        return WriteFault{};
    });
    EXPECT_EQ(first.gerai("Ona"), "no error");
    SetWriteFaultHook({});
    EXPECT_FALSE(second.offer.takenIn) << second.v.LastScore << " " << second.v.LastTime;
    EXPECT_EQ(second.gerai("Jonas"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
}

// Two windows over one waiting result, 50 100; the first one's "Gerai" fails
// at the table and leaves its change on its way in our file.
void failTheFirstGeraiAtTheTable(ResultGame& first, ResultGame& second)
{
    ASSERT_EQ(first.win(50, 100), "no error");
    ASSERT_EQ(first.openWindow(), "no error");
    ASSERT_EQ(second.openWindow(), "no error");
    ASSERT_EQ(second.v.LastScore, 50);
    SetWriteFaultHook(
        [](const std::string&, int write) { return write >= 2 ? WriteFault{.error = EIO} : WriteFault{}; });
    EXPECT_NE(first.gerai("Ona"), "no error");
    SetWriteFaultHook({});
}

// "Gerai" fails at the table, and its change stays announced in our file.
// Before any window completes it, another window resets the table: the
// result that the failed save held waits again and enters the new table.
TEST(TwoGames, AResetAfterAFailedGeraiKeepsItsResult)
{
    ResultFolder folder;
    ResultGame first;
    ResultGame second;
    ASSERT_NO_FATAL_FAILURE(failTheFirstGeraiAtTheTable(first, second));
    ASSERT_EQ(second.reset(), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), BestFiveBytes(ResetTable()));

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    ASSERT_TRUE(later.offer.takenIn);
    EXPECT_EQ(later.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
}

// "Gerai" fails at the table and leaves its change on its way. Another
// window offering the same result completes it at its own "Gerai" and finds
// it saved; that is recorded, so when another program then writes an older
// table, the result does not come back to be offered again.
TEST(TwoGames, ASaveCompletedByAnotherWindowStaysDone)
{
    ResultFolder folder;
    ResultGame first;
    ResultGame second;
    ASSERT_NO_FATAL_FAILURE(failTheFirstGeraiAtTheTable(first, second));
    EXPECT_EQ(second.gerai("Jonas"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    writeFile(kBestFiveFile, resetTableWith({{"Rita", 70, 1}}));

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    EXPECT_FALSE(later.offer.takenIn) << later.v.LastScore << " " << later.v.LastTime;
}

// Two windows offer one result; better results fill the table, so at the
// first "Gerai" it no longer enters. Another program then writes an older
// table, and at the second window's "Gerai" it enters after all: a result
// put out is not a result saved.
TEST(TwoGames, AResultPutOutAtOneGeraiEntersAtAnotherOverAnOlderTable)
{
    ResultFolder folder;
    ResultGame first;
    ResultGame second;
    ASSERT_EQ(first.win(30, 80), "no error");
    ASSERT_EQ(first.openWindow(), "no error");
    ASSERT_EQ(second.openWindow(), "no error");
    ASSERT_EQ(second.v.LastScore, 30);
    const std::string older = fileBytes(kBestFiveFile);
    writeFile(kBestFiveFile, tableText({{"a", 90, 1}, {"b", 80, 1}, {"c", 70, 1}, {"d", 60, 1}, {"e", 50, 1}}));
    EXPECT_EQ(first.gerai("Ona"), "no error");
    writeFile(kBestFiveFile, older);
    EXPECT_EQ(second.gerai("Jonas"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 30, 80}}));
}

// The table filled up with better results while this window was open: at
// its "Gerai" the result no longer enters, the table stays as the others
// wrote it, and nothing waits any more.
TEST(TwoGames, AResultPushedOutMeanwhileLeavesTheTableAsTheOthersWroteIt)
{
    ResultFolder folder;
    ResultGame late;
    late.win(20, 100);
    late.openWindow();
    for (int k = 0; k < 5; ++k) {
        ResultGame better;
        better.win(30 + k, k);
        better.openWindow();
        better.gerai("B" + std::to_string(k));
    }
    const std::string full =
        resetTableWith({{"B4", 34, 4}, {"B3", 33, 3}, {"B2", 32, 2}, {"B1", 31, 1}, {"B0", 30, 0}});
    ASSERT_EQ(fileBytes(kBestFiveFile), full);
    late.gerai("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), full);
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Barrier for forked children: each waits until the parent closes the pipe.
class StartTogether {
public:
    StartTogether() { EXPECT_EQ(::pipe(ends_), 0); }
    ~StartTogether()
    {
        ::close(ends_[0]);
        release();
    }
    // In a child: the parent's closing is the signal to go.
    void wait()
    {
        release();
        char byte = 0;
        while (::read(ends_[0], &byte, 1) < 0 && errno == EINTR) {
        }
    }
    void release()
    {
        if (ends_[1] >= 0)
            ::close(ends_[1]);
        ends_[1] = -1;
    }

private:
    int ends_[2] = {-1, -1};
};

// Five games, each with its own result taken in, say "Gerai" at the same
// moment from five processes: under the lock every result enters.
TEST(TwoGames, FiveProcessesSavingAtOnceLoseNothing)
{
    for (int round = 0; round < 3; ++round) {
        ResultFolder folder;
        std::vector<ResultGame> games(5);
        for (std::size_t k = 0; k < games.size(); ++k) {
            games[k].win(60 + static_cast<int>(k), static_cast<int>(k));
            games[k].openWindow();
            ASSERT_TRUE(games[k].offer.takenIn);
        }
        StartTogether start;
        std::vector<pid_t> children;
        for (std::size_t k = 0; k < games.size(); ++k) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                start.wait();
                try {
                    games[k].gerai("P" + std::to_string(k));
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        start.release();
        for (const pid_t child : children) {
            const int status = exitStatusOf(child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(fileBytes(kBestFiveFile),
                  resetTableWith({{"P4", 64, 4}, {"P3", 63, 3}, {"P2", 62, 2}, {"P1", 61, 1}, {"P0", 60, 0}}))
            << "round " << round;
        EXPECT_EQ(fileBytes(kLastResultFile), "") << "the last game's result was saved";
    }
}

// Five games won at the same moment in five processes: each result waits,
// vinkora.dat holds one of them, and five windows then save all five.
TEST(TwoGames, FiveProcessesWinningAtOnceLoseNothing)
{
    for (int round = 0; round < 3; ++round) {
        ResultFolder folder;
        StartTogether start;
        std::vector<pid_t> children;
        for (int k = 0; k < 5; ++k) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                start.wait();
                ResultGame game;
                ::_exit(game.win(60 + k, k) == "no error" ? 0 : 1);
            }
            children.push_back(child);
        }
        start.release();
        for (const pid_t child : children) {
            const int status = exitStatusOf(child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string last = fileBytes(kLastResultFile);
        EXPECT_TRUE(last.size() == 6 && last.starts_with("6") && last.ends_with("\r\n")) << last;
        for (int k = 0; k < 5; ++k) {
            ResultGame game;
            ASSERT_EQ(game.openWindow(), "no error");
            ASSERT_TRUE(game.offer.takenIn) << "round " << round << ", window " << k;
            EXPECT_EQ(game.gerai("P" + std::to_string(game.v.LastTime)), "no error");
        }
        EXPECT_EQ(fileBytes(kBestFiveFile),
                  resetTableWith({{"P4", 64, 4}, {"P3", 63, 3}, {"P2", 62, 2}, {"P1", 61, 1}, {"P0", 60, 0}}))
            << "round " << round;
        EXPECT_EQ(fileBytes(kLastResultFile), "");
    }
}

// In a folder that may not be written no copy of the game can make the lock
// file: the files, which may be, are saved in place without it.
TEST(TwoGames, AFolderThatMayNotBeWrittenIsSavedWithoutALock)
{
    ResultFolder folder;
    ResultGame game;
    game.win(50, 100);
    ASSERT_EQ(::unlink(kResultsLockFile), 0);
    Unwritable locked(folder.folder.path());
    if (!locked.ok())
        GTEST_SKIP() << "cannot make the folder unwritable here: " << locked.why();
    game.openWindow();
    game.gerai("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
    EXPECT_EQ(folderListing("."), ".vinkora.results vinkora.bst vinkora.dat") << "no lock file where none can be made";
}

// A game wins 50 100 and presses "Gerai" in a child, killed before the
// first write for which `killHere` says so.
void saveKilledAt(bool (*killHere)(const std::string& path, int write))
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ResultGame game;
        game.win(50, 100);
        game.openWindow();
        SetWriteFaultHook([killHere](const std::string& path, int write) {
            if (killHere(path, write))
                ::raise(SIGKILL);
            return WriteFault{};
        });
        game.gerai("Ona");
        ::_exit(0);
    }
    const int status = exitStatusOf(child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the seam was not reached";
}

// Killed between writing the table and emptying vinkora.dat: the lock goes
// with the process, the result is in the table and still in vinkora.dat, and
// the next window completes the save instead of taking it in again. A later
// game with the same points and seconds still enters.
TEST(KilledBetweenTheWrites, TheResultEntersOnce)
{
    ResultFolder folder;
    // Killed after the table, the second write of "Gerai".
    ASSERT_NO_FATAL_FAILURE(saveKilledAt([](const std::string&, int write) { return write == 3; }));
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "50 100\r\n");
    const int lock = ::open(kResultsLockFile, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the dead game's lock is gone";
    ::close(lock);

    ResultGame next;
    EXPECT_EQ(next.openWindow(), "no error");
    EXPECT_FALSE(next.offer.takenIn);
    EXPECT_EQ(next.v.LastScore, 0);
    EXPECT_EQ(fileBytes(kLastResultFile), "") << "the save is completed";
    next.gerai("Jonas");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));

    ResultGame later;
    later.win(50, 100);
    later.openWindow();
    EXPECT_TRUE(later.offer.takenIn);
    later.gerai("Rita");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}, {"Rita", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Killed after our file announced the save and before the table; the
// other program then writes a table of its own. The save cannot be completed
// over that table, so its result waits again and enters at the next "Gerai".
TEST(KilledBetweenTheWrites, ASaveThatCannotBeCompletedGivesItsResultBack)
{
    ResultFolder folder;
    ASSERT_NO_FATAL_FAILURE(saveKilledAt([](const std::string& path, int) { return path == kBestFiveFile; }));
    ASSERT_NE(fileBytes(kOurResultsFile).find("\"change\""), std::string::npos);
    writeFile(kBestFiveFile, resetTableWith({{"Jonas", 70, 1}}));

    ResultGame next;
    ASSERT_EQ(next.openWindow(), "no error");
    EXPECT_TRUE(next.offer.takenIn);
    EXPECT_EQ(next.v.LastScore, 50);
    EXPECT_EQ(next.gerai("Rita"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 70, 1}, {"Rita", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// "Gerai" in a child killed at a random moment, again and again: whatever
// the moment, the next window finds the result once in the table, or still
// waiting and entering at its own save, never twice and never lost.
TEST(KilledAtARandomMoment, TheResultEntersOnceWhateverTheMoment)
{
    std::mt19937 random(21);
    int saved = 0;
    int waiting = 0;
    int halfway = 0;  // killed with the save announced and not done
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ResultFolder folder;
        ResultGame game;
        game.win(50, round);
        ASSERT_EQ(game.openWindow(), "no error");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            game.gerai("Ona");
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(child, SIGKILL);
        exitStatusOf(child);
        if (fileBytes(kOurResultsFile).find("\"change\"") != std::string::npos)
            ++halfway;

        ResultGame next;
        ASSERT_EQ(next.openWindow(), "no error");
        if (next.offer.takenIn) {
            ++waiting;
            EXPECT_EQ(next.v.LastTime, round);
            EXPECT_EQ(fileBytes(kBestFiveFile), BestFiveBytes(ResetTable()));
            EXPECT_EQ(next.gerai("Rita"), "no error");
            EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Rita", 50, round}}));
        } else {
            ++saved;
            EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, round}}));
        }
        EXPECT_EQ(fileBytes(kLastResultFile), "");
    }
    RecordProperty("saved", saved);
    RecordProperty("waiting", waiting);
    RecordProperty("halfway", halfway);
}

}  // namespace
}  // namespace vinkora::testing
