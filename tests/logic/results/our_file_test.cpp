// SPDX-License-Identifier: GPL-3.0-or-later
// Our file beside the lock deleted, copied in from another folder, or
// something else in its place: vinkora.dat's result is still offered and
// saved, and no result is saved under another's name.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "results/ranking.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// A's window took in A's result; our file is deleted and a third game wins,
// so that vinkora.dat's result is known anew. A's "Gerai" must not put
// another game's result under A's name, and that result still waits.
TEST(OurFile, DeletedUnderAnOpenWindowPutsNoOtherResultUnderItsName)
{
    ResultFolder folder;
    ResultGame a;
    ResultGame b;
    ResultGame c;
    a.win(50, 100);
    ASSERT_EQ(a.openWindow(), "no error");
    ASSERT_EQ(a.v.LastScore, 50);
    b.win(40, 90);
    ASSERT_TRUE(std::filesystem::remove(kOurResultsFile));
    c.win(30, 80);
    a.gerai("Ona");

    const std::string table = fileBytes(kBestFiveFile);
    EXPECT_TRUE(table == BestFiveBytes(ResetTable()) || table == resetTableWith({{"Ona", 50, 100}})) << table;
    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    EXPECT_EQ(later.v.LastScore, 40) << "B's result, which vinkora.dat held, still waits";
    EXPECT_EQ(later.v.LastTime, 90);
}

// Our file cut or deleted while a window offers its result, then another
// game's opening takes vinkora.dat's result in anew: the window's "Gerai"
// saves it once, and no later window offers it again.
TEST(OurFile, LostUnderAnOpenWindowStillSavesItsResultOnce)
{
    const std::pair<const char*, void (*)()> spoilings[] = {
        {"cut", [] { writeFile(kOurResultsFile, ""); }},
        {"deleted", [] { ASSERT_TRUE(std::filesystem::remove(kOurResultsFile)); }},
    };
    for (const auto& [name, spoil] : spoilings) {
        SCOPED_TRACE(name);
        ResultFolder folder;
        ResultGame a;
        ASSERT_EQ(a.win(50, 100), "no error");
        ASSERT_EQ(a.openWindow(), "no error");
        ASSERT_TRUE(a.offer.takenIn);
        spoil();
        ResultGame b;
        ASSERT_EQ(b.openWindow(), "no error");
        EXPECT_EQ(a.gerai("Ona"), "no error");
        EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
        EXPECT_EQ(fileBytes(kLastResultFile), "");
        ResultGame later;
        ASSERT_EQ(later.openWindow(), "no error");
        EXPECT_FALSE(later.offer.takenIn) << "saved once";
    }
}

// Our file from another folder, whose vinkora.dat held another result: it is
// not believed, and this folder's vinkora.dat result is offered and saved.
TEST(OurFile, CopiedFromAnotherFolderIsNotBelieved)
{
    ResultFolder other;
    ResultGame theirGame;
    theirGame.win(70, 1);
    theirGame.win(60, 2);
    const std::string theirs = fileBytes(kOurResultsFile);
    ResultFolder folder;  // the current folder from here on
    writeFile(kLastResultFile, "50 100\r\n");
    writeFile(kOurResultsFile, theirs);
    ResultGame game;
    ASSERT_EQ(game.openWindow(), "no error");
    EXPECT_EQ(game.v.LastScore, 50);
    EXPECT_TRUE(game.offer.takenIn);
    game.gerai("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// Something other than a regular file in our file's place: read as none, so
// that vinkora.dat's result is offered and saved, and nothing blocks.
TEST(OurFile, OddThingsInItsPlaceLeaveVinkoraDatTheTruth)
{
    const std::pair<const char*, void (*)()> odd[] = {
        {"folder", [] { std::filesystem::create_directory(kOurResultsFile); }},
        {"fifo", [] { ASSERT_EQ(::mkfifo(kOurResultsFile, 0644), 0); }},
        {"dangling link", [] { ASSERT_EQ(::symlink("nowhere/at/all", kOurResultsFile), 0); }},
        {"link to an endless device", [] { ASSERT_EQ(::symlink("/dev/zero", kOurResultsFile), 0); }},
    };
    for (const auto& [name, make] : odd) {
        SCOPED_TRACE(name);
        ResultFolder folder;
        writeFile(kLastResultFile, "50 100\r\n");
        make();
        ResultGame game;
        ASSERT_EQ(game.openWindow(), "no error");
        EXPECT_TRUE(game.offer.takenIn);
        EXPECT_EQ(game.v.LastScore, 50);
        EXPECT_EQ(game.gerai("Ona"), "no error");
        EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
        EXPECT_EQ(fileBytes(kLastResultFile), "");
        ResultGame next;
        ASSERT_EQ(next.openWindow(), "no error");
        EXPECT_FALSE(next.offer.takenIn) << "saved once";
    }
}

}  // namespace
}  // namespace vinkora::testing
