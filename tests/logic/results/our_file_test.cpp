// SPDX-License-Identifier: GPL-3.0-or-later
// Our file beside the lock deleted, copied in from another folder, or grown
// past any size we write: vinkora.dat alone is then the truth, and no result
// is saved under another's name.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "results/ranking.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "results/results_ledger.h"
#include "results/text_reader.h"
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
    ASSERT_TRUE(std::filesystem::remove(kResultsLedgerFile));
    c.win(30, 80);
    a.gerai("Ona");

    const std::string table = fileBytes(kBestFiveFile);
    EXPECT_TRUE(table == BestFiveBytes(ResetTable()) || table == resetTableWith({{"Ona", 50, 100}})) << table;
    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    EXPECT_EQ(later.v.LastScore, 40) << "B's result, which vinkora.dat held, still waits";
    EXPECT_EQ(later.v.LastTime, 90);
}

// Our file from another folder, whose vinkora.dat held another result: it is
// not believed, and this folder's vinkora.dat result is offered and saved.
TEST(OurFile, CopiedFromAnotherFolderIsNotBelieved)
{
    std::string theirs;
    {
        ResultFolder other;
        ResultGame game;
        game.win(70, 1);
        game.win(60, 2);
        theirs = fileBytes(kResultsLedgerFile);
    }
    ResultFolder folder;
    writeFile(kLastResultFile, "50 100\r\n");
    writeFile(kResultsLedgerFile, theirs);
    ResultGame game;
    ASSERT_EQ(game.openWindow(), "no error");
    EXPECT_EQ(game.v.LastScore, 50);
    EXPECT_TRUE(game.loading.takenIn);
    game.gerai("Ona");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
    EXPECT_EQ(fileBytes(kLastResultFile), "");
}

// A file far longer than any we write, whose beginning reads as ours and
// agrees with vinkora.dat, with a line end just where a reading of whole
// blocks up to the cap stops: refused whole, not read as its first part.
TEST(OurFile, PastTheReadingCapIsRefusedWhole)
{
    ResultFolder folder;
    writeFile(kLastResultFile, "50 100\r\n");
    const std::size_t cut = (TextReader::kMostBytesRead / 4096 + 1) * 4096;
    std::string bytes = "vinkora results 1\nnext 999999\ndat 3530203130300d0a\n";
    const auto line = [](int id, std::size_t secondsDigits) {
        return "waiting " + std::to_string(id) + " 20 " + std::string(secondsDigits, '1') + "\n";
    };
    int id = 1;
    while (cut - bytes.size() > 54)
        bytes += line(id++, 1);
    // Two lines whose seconds fill the rest exactly to the cut.
    const std::size_t digits = cut - bytes.size() - line(id, 0).size() - line(id + 1, 0).size();
    bytes += line(id++, digits / 2);
    bytes += line(id++, digits - digits / 2);
    ASSERT_EQ(bytes.size(), cut);
    while (bytes.size() < 2 * cut)
        bytes += line(id++, 1);
    writeFile(kResultsLedgerFile, bytes);

    ResultGame game;
    ASSERT_EQ(game.openWindow(), "no error");
    EXPECT_EQ(game.v.LastScore, 50) << "vinkora.dat's result, not the file's first one";
}

// Something other than a regular file in our file's place: read as none, so
// that vinkora.dat's result is offered and saved, and nothing blocks.
TEST(OurFile, OddThingsInItsPlaceLeaveVinkoraDatTheTruth)
{
    const std::pair<const char*, void (*)()> odd[] = {
        {"folder", [] { std::filesystem::create_directory(kResultsLedgerFile); }},
        {"fifo", [] { ASSERT_EQ(::mkfifo(kResultsLedgerFile, 0644), 0); }},
        {"dangling link", [] { ASSERT_EQ(::symlink("nowhere/at/all", kResultsLedgerFile), 0); }},
        {"link to an endless device", [] { ASSERT_EQ(::symlink("/dev/zero", kResultsLedgerFile), 0); }},
    };
    for (const auto& [name, make] : odd) {
        SCOPED_TRACE(name);
        ResultFolder folder;
        writeFile(kLastResultFile, "50 100\r\n");
        make();
        ResultGame game;
        ASSERT_EQ(game.openWindow(), "no error");
        EXPECT_TRUE(game.loading.takenIn);
        EXPECT_EQ(game.v.LastScore, 50);
        EXPECT_EQ(game.gerai("Ona"), "no error");
        EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
        EXPECT_EQ(fileBytes(kLastResultFile), "");
        ResultGame next;
        ASSERT_EQ(next.openWindow(), "no error");
        EXPECT_FALSE(next.loading.takenIn) << "saved once";
    }
}

}  // namespace
}  // namespace vinkora::testing
