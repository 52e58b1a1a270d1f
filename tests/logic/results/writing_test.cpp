// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "results/ranking.h"
#include "results/result_files.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// Collects the rows ReadBestFive hands to the callback, each at its own index. A row that is never
// reported keeps its default value, so a short read shows up as a difference when the tables are
// compared.
BestFiveTable readBack(const std::string& path)
{
    BestFiveTable table;
    ReadBestFive(path, [&](int index, const ResultRow& row) { table[static_cast<std::size_t>(index)] = row; });
    return table;
}

TEST(WriteLastResult, WritesScoreBlankSecondsAndCrLf)
{
    TempFolder folder;
    const std::string path = folder.path(kLastResultFile);
    WriteLastResult(path, 52, 317);
    EXPECT_EQ(fileBytes(path), std::string("\x35\x32\x20\x33\x31\x37\x0D\x0A"));
    // The lowest 32-bit integer is written as a subtraction because 2147483648 alone does not fit
    // an int.
    WriteLastResult(path, -3, -2147483647 - 1);
    EXPECT_EQ(fileBytes(path), "-3 -2147483648\r\n");
}

TEST(EmptyLastResult, LeavesAnEmptyFileThatReadsAsNoResult)
{
    TempFolder folder;
    const std::string path = folder.path(kLastResultFile);
    WriteLastResult(path, 52, 317);
    EmptyLastResult(path);
    EXPECT_EQ(fileBytes(path), "");
    // Both start at -1, so the zeros below can only come from ReadLastResult and not from values
    // left untouched.
    std::int32_t score = -1;
    std::int32_t seconds = -1;
    ReadLastResult(path, score, seconds);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(seconds, 0);
}

TEST(WriteBestFive, ResetTableIsTheEightyFiveBytes)
{
    TempFolder folder;
    const std::string path = folder.path(kBestFiveFile);
    WriteBestFive(path, ResetTable());
    // A row takes 17 bytes: nine for the name, one for each of the two numbers, and CR LF after
    // each of the three. Five rows make 85.
    std::string row = "\x6E\x65\xFE\x69\x6E\x6F\x6D\x61\x73\x0D\x0A\x30\x0D\x0A\x30\x0D\x0A";
    std::string expected;
    for (int i = 0; i < 5; ++i)
        expected += row;
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_EQ(expected.size(), 85u);
}

TEST(WriteBestFive, EmptyNamesAreEmptyLinesAndNegativesHaveAMinus)
{
    TempFolder folder;
    const std::string path = folder.path(kBestFiveFile);
    BestFiveTable table;
    // Only the first and last rows are set. Rows 1 to 3 keep their defaults, which are expected as
    // an empty line and two zeros each.
    table[0] = {"", -1, -2147483647 - 1};
    table[4] = {"Ona", 2147483647, -40};
    WriteBestFive(path, table);
    EXPECT_EQ(fileBytes(path),
              "\r\n-1\r\n-2147483648\r\n"
              "\r\n0\r\n0\r\n\r\n0\r\n0\r\n\r\n0\r\n0\r\n"
              "Ona\r\n2147483647\r\n-40\r\n");
}

TEST(WriteBestFive, ReadsBackAsTheSameRowsAndLeavesNoOtherFile)
{
    TempFolder folder;
    const std::string path = folder.path(kBestFiveFile);
    writeFile(path, "an older, longer table\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    WriteBestFive(path, sampleTable());
    EXPECT_EQ(readBack(path), sampleTable());
    EXPECT_EQ(folderListing(folder.path()), "vinkora.bst");
}

TEST(WriteBestFive, KeepsTheFilesPermissions)
{
    TempFolder folder;
    const std::string path = folder.path(kBestFiveFile);
    writeFile(path, "");
    // Set by chmod, since the mode of a newly created file depends on the umask.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteBestFive(path, sampleTable());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A link to the file stays a link; the file it names gets the table.
TEST(WriteBestFive, WritesThroughALink)
{
    TempFolder folder;
    const std::string target = folder.path("kept.bst");
    const std::string link = folder.path(kBestFiveFile);
    writeFile(target, "");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    WriteBestFive(link, sampleTable());
    // Renaming a new file over the link's own path would turn it into a regular file here.
    EXPECT_EQ(kindAt(link), "link");
    EXPECT_EQ(readBack(target), sampleTable());
}

// Gives the id of a process that has ended. The child leaves by _exit, so it runs none of the test
// program's exit handlers. The wait matters too: until it is reaped, a zombie still holds its id
// and a signal probe would find it.
pid_t finishedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A kill during a write leaves its temporary file behind: the next write
// removes those of processes that are gone, and never one of a live process,
// which may be writing it at this moment.
TEST(WriteWholeFile, RemovesLeftoversOfDeadWritersOnly)
{
    TempFolder folder;
    const std::string dead = std::to_string(finishedProcess());
    // The parent is a live process other than the writer itself.
    const std::string live = std::to_string(::getppid());
    const std::string deadTable = ".vinkora.bst." + dead + ".3";
    const std::string liveTable = ".vinkora.bst." + live + ".1";
    const std::string deadResult = ".vinkora.dat." + dead + ".4";  // another file's: left to its own write
    // Its last part is no number, so it stays although its process is gone.
    const std::string notOurs = ".vinkora.bst." + dead + ".x";
    for (const std::string& name : {deadTable, liveTable, deadResult, notOurs})
        writeFile(folder.path(name), "cut short");
    // A folder stays too, even with a name that fits the pattern in full.
    ASSERT_EQ(::mkdir(folder.path(".vinkora.bst." + dead + ".5").c_str(), 0755), 0);

    // Sorts its own copy and joins it with blanks, to match folderListing: {"b", "a"} gives "a b".
    // The calls below may therefore name the files in any order.
    const auto listing = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : " ") + name;
        return text;
    };
    const std::string aFolder = ".vinkora.bst." + dead + ".5";
    WriteBestFive(folder.path(kBestFiveFile), sampleTable());
    // Only deadTable has gone.
    EXPECT_EQ(folderListing(folder.path()), listing({aFolder, notOurs, liveTable, deadResult, "vinkora.bst"}));
    WriteLastResult(folder.path(kLastResultFile), 1, 2);
    // Writing the other file now takes deadResult away.
    EXPECT_EQ(folderListing(folder.path()), listing({aFolder, notOurs, liveTable, "vinkora.bst", "vinkora.dat"}));
}

}  // namespace
}  // namespace vinkora::testing
