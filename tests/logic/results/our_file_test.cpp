// SPDX-License-Identifier: GPL-3.0-or-later
// Our file beside the lock deleted, copied in from another folder, or
// something else in its place: vinkora.dat's result is still offered and
// saved, and no result is saved under another's name.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "results/ranking.h"
#include "results/regular_file.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// Two later games, one after the other: each window offers a result that
// enters, and "Gerai" saves it under the name.
void saveTwoOffersAs(const char* first, const char* second)
{
    for (const char* name : {first, second}) {
        ResultGame later;
        ASSERT_EQ(later.openWindow(), "no error");
        ASSERT_TRUE(later.offer.takenIn) << name;
        EXPECT_EQ(later.gerai(name), "no error");
    }
}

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

// Our file as a game in another folder left it. That folder lives on beside
// the test's own, so that no new folder can take its identity.
struct OurFileOfAnotherFolder {
    ResultFolder other;
    std::string bytes;
    OurFileOfAnotherFolder()
    {
        ResultGame theirs;
        EXPECT_EQ(theirs.win(70, 1), "no error");
        bytes = fileBytes(kOurResultsFile);
    }
};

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

// Our file deleted while A's window offers 50 100, and another program's
// win puts 65 40 in vinkora.dat: A's "Gerai" fails, at every write or at the
// lock that another game holds. A's result, now known to A alone, keeps
// waiting in its memory, and both enter.
TEST(OurFile, DeletedUnderAWindowWhoseGeraiFailsKeepsItsResult)
{
    const struct {
        const char* name;
        std::string failure;
        bool lockHeld;
    } failures[] = {
        {"every write fails", "5 File access denied", false},
        {"the lock is held", "32 I/O error 32", true},
    };
    for (const auto& failing : failures) {
        SCOPED_TRACE(failing.name);
        ResultFolder folder;
        ResultGame a(std::chrono::milliseconds(20));
        ASSERT_EQ(a.win(50, 100), "no error");
        ASSERT_EQ(a.openWindow(), "no error");
        ASSERT_TRUE(std::filesystem::remove(kOurResultsFile));
        writeFile(kLastResultFile, "65 40\r\n");
        {
            std::optional<OtherGamesLock> other;
            if (failing.lockHeld)
                other.emplace(LOCK_EX);
            else
                SetWriteFaultHook([](const std::string&, int) { return WriteFault{.error = EIO}; });
            EXPECT_EQ(a.gerai("Ona"), failing.failure);
            SetWriteFaultHook({});
        }
        EXPECT_EQ(a.results.waitingInMemory(), 1u);
        EXPECT_EQ(a.close(), "no error");

        saveTwoOffersAs("Jonas", "Rita");
        EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 65, 40}, {"Rita", 50, 100}}));
        EXPECT_EQ(fileBytes(kLastResultFile), "");
    }
}

// Our file deleted while A's window offers 50 100, which vinkora.dat still
// holds; A's "Gerai" cannot have the lock. vinkora.dat is the other
// program's to write over, so A keeps its result in memory: after that
// program's win of 65 40 both enter.
TEST(OurFile, DeletedUnderAWindowWhoseGeraiWaitsForTheLockKeepsWhatOnlyVinkoraDatShows)
{
    ResultFolder folder;
    ResultGame a(std::chrono::milliseconds(20));
    ASSERT_EQ(a.win(50, 100), "no error");
    ASSERT_EQ(a.openWindow(), "no error");
    ASSERT_TRUE(std::filesystem::remove(kOurResultsFile));
    ASSERT_EQ(fileBytes(kLastResultFile), "50 100\r\n");
    {
        OtherGamesLock other(LOCK_EX);
        EXPECT_EQ(a.gerai("Ona"), "32 I/O error 32");
    }
    EXPECT_EQ(a.results.waitingInMemory(), 1u);
    writeFile(kLastResultFile, "65 40\r\n");
    EXPECT_EQ(a.close(), "no error");

    saveTwoOffersAs("Jonas", "Rita");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 65, 40}, {"Rita", 50, 100}}));
}

// Three results wait in our file, vinkora.dat holds the last, and a window
// offers the first. Inside its "Gerai", before one of the writes, something
// deletes our file, and from that write on the disk fails. Whatever the
// save could not finish waits in memory, so that every result still enters,
// each once; vinkora.dat gives back its own.
TEST(OurFile, DeletedInsideASaveWhoseWritesThenFailKeepsEveryResult)
{
    const struct {
        const char* when;
        int write;  // of the save's writes: our file, vinkora.bst, our file
        bool geraiFails;
    } cases[] = {
        {"before our file announces the change", 1, true},
        {"before the table", 2, true},
        {"before our file says the change is done", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ResultFolder folder;
        for (const auto& [points, seconds] : {std::pair{50, 100}, {40, 90}, {30, 80}}) {
            ResultGame won;
            ASSERT_EQ(won.win(points, seconds), "no error");
            ASSERT_EQ(won.close(), "no error");
        }
        ASSERT_EQ(fileBytes(kLastResultFile), "30 80\r\n");
        {
            ResultGame a;
            ASSERT_EQ(a.openWindow(), "no error");
            ASSERT_EQ(a.offer.points, 50);
            SetWriteFaultHook([&c](const std::string&, int write) {
                if (write == c.write)
                    std::filesystem::remove(kOurResultsFile);
                return write >= c.write ? WriteFault{.error = EIO} : WriteFault{};
            });
            const std::string failure = a.gerai("Ona");
            SetWriteFaultHook({});
            EXPECT_EQ(failure != "no error", c.geraiFails) << failure;
            EXPECT_EQ(a.close(), "no error");
        }
        std::optional<ResultGame> last;
        for (int round = 0; round < 5; ++round) {
            last.emplace();
            ASSERT_EQ(last->openWindow(), "no error");
            if (!last->offer.takenIn)
                break;
            ASSERT_EQ(last->gerai("d" + std::to_string(round)), "no error");
        }
        ASSERT_FALSE(last->offer.takenIn) << "results kept waiting after five saves";
        std::vector<std::pair<std::int32_t, std::int32_t>> entered;
        for (const ResultRow& row : last->v.Rows)
            if (row.points > 0)
                entered.emplace_back(row.points, row.seconds);
        EXPECT_EQ(entered, (std::vector<std::pair<std::int32_t, std::int32_t>>{{50, 100}, {40, 90}, {30, 80}}));
        if (!c.geraiFails) {
            EXPECT_EQ(last->v.Rows.front().name, "Ona");
        }
    }
}

// A's window offers 50 100. Inside its "Gerai" our file is replaced by one
// from another folder, and the save then fails. vinkora.dat still shows
// 50 100, but it is the other program's to write over, and it does: A's
// result waits in A's memory all the same and enters.
TEST(OurFile, ReplacedInsideAFailingGeraiKeepsItsResultFromTheOtherProgram)
{
    const OurFileOfAnotherFolder foreign;
    ResultFolder folder;  // the current folder from here on
    ResultGame a;
    ASSERT_EQ(a.win(50, 100), "no error");
    ASSERT_EQ(a.openWindow(), "no error");
    SetWriteFaultHook([&foreign](const std::string&, int write) {
        if (write == 1)
            writeFile(kOurResultsFile, foreign.bytes);
        return WriteFault{.error = EIO};
    });
    EXPECT_NE(a.gerai("Ona"), "no error");
    SetWriteFaultHook({});
    writeFile(kLastResultFile, "65 40\r\n");
    EXPECT_EQ(a.close(), "no error");

    saveTwoOffersAs("Jonas", "Rita");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 65, 40}, {"Rita", 50, 100}}));
}

// A win whose vinkora.dat failed leaves its change on its way in our file,
// and its window, opened while another game holds the lock, offers it from
// there. At "Gerai" the save completes the change first; our file is cut
// meanwhile and that write fails. The offered result, which only the cut
// file held, waits in memory and enters.
TEST(OurFile, CutWhileAGeraiCompletesAnEarlierChangeKeepsItsResult)
{
    ResultFolder folder;
    ResultGame a;
    SetWriteFaultHook([](const std::string& path, int) {
        return path == kLastResultFile ? WriteFault{.error = ENOSPC} : WriteFault{};
    });
    EXPECT_NE(a.win(50, 100), "no error");
    SetWriteFaultHook({});
    ASSERT_EQ(a.results.waitingInMemory(), 0u) << "our file holds it, with the change on its way";
    {
        OtherGamesLock other(LOCK_EX);
        ASSERT_EQ(a.openWindow(), "no error");
    }
    ASSERT_TRUE(a.offer.takenIn);
    SetWriteFaultHook([](const std::string& path, int) {
        if (path != kLastResultFile)
            return WriteFault{};
        writeFile(kOurResultsFile, "");
        return WriteFault{.error = EACCES};
    });
    EXPECT_NE(a.gerai("Ona"), "no error");
    SetWriteFaultHook({});
    EXPECT_EQ(a.close(), "no error");

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    ASSERT_TRUE(later.offer.takenIn) << "A's result waits again";
    EXPECT_EQ(later.gerai("Ona"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}}));
}

// The other program leaves 50 100, which A's window offers; B wins 50 100
// too while the lock is held, so it waits in a kept file. Inside A's "Gerai",
// which takes B's in, our file is deleted and the writes fail. A keeps its
// offered result, vinkora.dat's, and B's as well: both enter.
TEST(OurFile, DeletedInsideAFailingGeraiKeepsAnotherResultOfTheSameFigures)
{
    ResultFolder folder;
    writeFile(kLastResultFile, "50 100\r\n");
    ResultGame a;
    ResultGame b(std::chrono::milliseconds(0));
    ASSERT_EQ(a.openWindow(), "no error");
    ASSERT_TRUE(a.offer.takenIn);
    {
        OtherGamesLock other(LOCK_EX);
        ASSERT_EQ(b.win(50, 100), "no error");
    }
    SetWriteFaultHook([](const std::string&, int write) {
        if (write == 2)
            std::filesystem::remove(kOurResultsFile);
        return write >= 2 ? WriteFault{.error = EIO} : WriteFault{};
    });
    EXPECT_NE(a.gerai("Ona"), "no error");
    SetWriteFaultHook({});
    EXPECT_EQ(a.close(), "no error");
    EXPECT_EQ(b.close(), "no error");

    saveTwoOffersAs("Jonas", "Rita");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Jonas", 50, 100}, {"Rita", 50, 100}}));
}

// Two results of the same figures: A's, which our file alone holds, and
// B's, which vinkora.dat shows. Our file is replaced while A's window offers
// A's result: A's "Gerai" saves A's, not B's, and B's still enters after.
TEST(OurFile, ReplacedUnderAWindowTellsItsResultFromAnotherOfTheSameFigures)
{
    const OurFileOfAnotherFolder foreign;
    ResultFolder folder;  // the current folder from here on
    ResultGame a;
    ResultGame b;
    ASSERT_EQ(a.win(50, 100), "no error");
    ASSERT_EQ(b.win(50, 100), "no error");
    ASSERT_EQ(b.close(), "no error");
    ASSERT_EQ(a.openWindow(), "no error");
    ASSERT_TRUE(a.offer.takenIn);
    writeFile(kOurResultsFile, foreign.bytes);
    EXPECT_EQ(a.gerai("Ona"), "no error");

    ResultGame later;
    ASSERT_EQ(later.openWindow(), "no error");
    ASSERT_TRUE(later.offer.takenIn) << "B's result still waits";
    EXPECT_EQ(later.gerai("Rita"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Ona", 50, 100}, {"Rita", 50, 100}}));
}

// A's and C's windows offer A's result, which vinkora.dat shows. Our file is
// deleted and B's window takes that result in again under the identity of
// vinkora.dat's write. A's "Gerai" saves it under both identities but fails
// at the table; another program then writes a table of its own, so the save
// is undone. C's "Gerai" still saves the result, which waits again.
TEST(OurFile, AnUndoneSaveUnderTwoIdentitiesLeavesNeitherSaved)
{
    ResultFolder folder;
    ResultGame a;
    ResultGame b;
    ResultGame c;
    ASSERT_EQ(a.win(50, 100), "no error");
    ASSERT_EQ(a.openWindow(), "no error");
    ASSERT_EQ(c.openWindow(), "no error");
    ASSERT_TRUE(std::filesystem::remove(kOurResultsFile));
    ASSERT_EQ(b.openWindow(), "no error");
    ASSERT_TRUE(b.offer.takenIn);
    SetWriteFaultHook(
        [](const std::string&, int write) { return write >= 2 ? WriteFault{.error = EIO} : WriteFault{}; });
    EXPECT_NE(a.gerai("Ona"), "no error");
    SetWriteFaultHook({});
    writeFile(kBestFiveFile, resetTableWith({{"Rita", 70, 1}}));

    EXPECT_EQ(c.gerai("Jonas"), "no error");
    EXPECT_EQ(fileBytes(kBestFiveFile), resetTableWith({{"Rita", 70, 1}, {"Jonas", 50, 100}}));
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
