// SPDX-License-Identifier: GPL-3.0-or-later
// The three ways in which a won result was lost or doubled while results were
// told apart by their figures and the files' write times.

#include <gtest/gtest.h>

#include "results/ranking.h"
#include "results/result_files.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// A waits at its window; B, in the same folder, is won and saved with a name;
// A's window is closed by its close box. A's result still waits, and the next
// window offers it.
TEST(LostResults, AWaitingResultOutlivesAnotherGamesWinAndSave)
{
    ResultFolder folder;
    ResultGame a;
    ResultGame b;
    a.win(50, 100);
    ASSERT_EQ(a.openWindow(), "no error");
    b.win(40, 90);
    ASSERT_EQ(b.openWindow(), "no error");
    EXPECT_EQ(b.v.LastScore, 40) << "a win's window offers its own result";
    b.gerai("Jonas");
    // A's window goes by its close box: nothing is written.

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    EXPECT_TRUE(later.offer.takenIn);
    EXPECT_EQ(later.v.LastScore, 50);
    EXPECT_EQ(later.v.LastTime, 100);
    later.gerai("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}, {"Jonas", 40, 90}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Two different won games with the same points and seconds, both saved under
// names, while both windows stood open: two rows.
TEST(LostResults, TwoGamesWithTheSameFiguresGiveTwoRows)
{
    ResultFolder folder;
    ResultGame a;
    ResultGame b;
    a.win(50, 100);
    ASSERT_EQ(a.openWindow(), "no error");
    b.win(50, 100);
    ASSERT_EQ(b.openWindow(), "no error");
    a.gerai("Ona");
    b.gerai("Jonas");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}, {"Jonas", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// An old folder: vinkora.dat holds 50 100 and no file of ours knows it. A
// game is won with the same points and seconds: two results, two rows.
TEST(LostResults, AnOldFoldersResultAndAWinWithTheSameFiguresGiveTwoRows)
{
    ResultFolder folder;
    writeFile(kLastResultFile, "50 100\r\n");
    ResultGame a;
    ASSERT_EQ(a.win(50, 100), "no error");
    for (const char* name : {"Ona", "Jonas"}) {
        ResultGame window;
        ASSERT_EQ(window.openWindow(), "no error");
        ASSERT_TRUE(window.offer.takenIn) << name;
        EXPECT_EQ(window.gerai(name), "no error");
    }
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}, {"Jonas", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// A result waits after its window's close box; another game then writes a
// table that holds an older row with the same points and seconds. The
// waiting result is not taken for that row: it still enters.
TEST(LostResults, AnOlderRowWithTheSameFiguresDoesNotSwallowAWaitingResult)
{
    ResultFolder folder;
    writeFile(kBestFiveFile, resetTableWith({{"Rita", 50, 100}}));
    ResultGame other;
    other.win(70, 1);
    ASSERT_EQ(other.openWindow(), "no error");
    ResultGame a;
    a.win(50, 100);
    ASSERT_EQ(a.openWindow(), "no error");
    // A's window goes by its close box; the other game saves.
    other.gerai("Jonas");
    ASSERT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 70, 1}, {"Rita", 50, 100}}));

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    EXPECT_TRUE(later.offer.takenIn);
    EXPECT_EQ(later.v.LastScore, 50);
    later.gerai("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 70, 1}, {"Rita", 50, 100}, {"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

}  // namespace
}  // namespace vinkora::testing
