// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>

#include "results/ranking.h"
#include "results/result_files.h"
#include "support/file_faults.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// Runs one operation on a result file under one fault, then checks the error text, the old file's
// bytes and the folder's listing. The cases come from the table of Failure rows, which pair a
// Fault with an Operation. The order within the test matters: the old file is written first and
// the fault applied after it, or the fault would hit the preparation. A machine that cannot
// produce a fault skips the case. A last test covers the folder that is read-only while its files
// are not.
enum class Fault { None, ReadOnlyFile, ReadOnlyFolder, FullDisk, NoDescriptors };

using Operation = std::function<void(const std::string& path)>;

void readLastResult(const std::string& path)
{
    std::int32_t score = 0;
    std::int32_t seconds = 0;
    ReadLastResult(path, score, seconds);
}
// A file that cannot be opened must deliver no row before the error, so the callback itself is a
// failure.
void readBestFive(const std::string& path)
{
    ReadBestFive(path, [](int, const ResultRow&) { ADD_FAILURE() << "a row from a failing file"; });
}
void writeLastResult(const std::string& path)
{
    WriteLastResult(path, 60, 10);
}
void emptyLastResult(const std::string& path)
{
    EmptyLastResult(path);
}
void writeBestFive(const std::string& path)
{
    WriteBestFive(path, sampleTable());
}

// The old table is a single row, not five. That is enough, since the cases that use it only write
// over it and compare its bytes.
const std::string kOldResult = "52 317\r\n";
const std::string kOldTable = "Ona\r\n84\r\n61\r\n";

// The file name is joined to the folder of the case. Without oldBytes the file must also be absent
// afterwards.
struct Failure {
    const char* name;
    const char* file;
    std::optional<std::string> oldBytes;  // none: no file there
    Fault fault;
    Operation operation;
    std::string expected;
};
// gtest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const Failure& row, std::ostream* out)
{
    *out << row.name;
}

class FailingOperation : public ::testing::TestWithParam<Failure> {};

// Each failure gives its code and message and leaves the old file as it was.
TEST_P(FailingOperation, ReportsItAndKeepsTheOldFile)
{
    const auto& row = GetParam();
    TempFolder folder;
    std::string where = folder.path();
    // The disk lies inside the temporary folder and is declared after it, so it is destroyed
    // first.
    std::optional<SmallDisk> disk;
    if (row.fault == Fault::FullDisk) {
        disk.emplace(folder.path("disk"));
        if (!disk->ok())
            GTEST_SKIP() << "no full disk on this machine: " << disk->why();
        where = disk->path();
    }
    const std::string path = where + "/" + row.file;
    if (row.oldBytes)
        writeFile(path, *row.oldBytes);
    // Made only now, because the old file could not be written into a folder already locked.
    std::optional<Unwritable> locked;
    if (row.fault == Fault::ReadOnlyFile || row.fault == Fault::ReadOnlyFolder) {
        locked.emplace(row.fault == Fault::ReadOnlyFile ? path : where);
        if (!locked->ok())
            GTEST_SKIP() << "cannot make it unwritable here: " << locked->why();
    }
    // Filled last, so that the old file still found room.
    if (disk)
        disk->fill();

    std::string failure;
    if (row.fault == Fault::NoDescriptors) {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "UBSan's type checks open a pipe, so they fail themselves without free descriptors";
#endif
        // Lives only in this block: the checks below open files and need free descriptors again.
        NoFreeDescriptors exhausted;
        if (!exhausted.ok())
            GTEST_SKIP() << exhausted.why();
        failure = failureOf([&] { row.operation(path); });
    } else {
        failure = failureOf([&] { row.operation(path); });
    }

    EXPECT_EQ(failure, row.expected);
    if (row.oldBytes) {
        EXPECT_EQ(fileBytes(path), *row.oldBytes);
    }
    // Only the old file may be there, beside the filler on a full disk: "filler vinkora.dat" for
    // the last result. A temporary file left by a failed write would show here.
    std::string listing = row.oldBytes ? row.file : "";
    if (disk)
        listing = "filler" + (listing.empty() ? "" : " " + listing);
    EXPECT_EQ(folderListing(where), listing) << "a file left behind";
}

// What failureOf() returns: the code, a space and the message.
const std::string kNotFound = "2 File not found";
const std::string kDenied = "5 File access denied";
const std::string kDiskFull = "101 Disk full";

INSTANTIATE_TEST_SUITE_P(
    Table, FailingOperation,
    ::testing::Values(
        Failure{"missingLastResult", kLastResultFile, {}, Fault::None, readLastResult, kNotFound},
        Failure{"missingBestFive", kBestFiveFile, {}, Fault::None, readBestFive, kNotFound},
        Failure{"readOnlyLastResult", kLastResultFile, kOldResult, Fault::ReadOnlyFile, writeLastResult, kDenied},
        Failure{"readOnlyLastResultEmptied", kLastResultFile, kOldResult, Fault::ReadOnlyFile, emptyLastResult,
                kDenied},
        Failure{"readOnlyBestFive", kBestFiveFile, kOldTable, Fault::ReadOnlyFile, writeBestFive, kDenied},
        // A new file cannot be made in a folder that may not be written.
        Failure{"readOnlyFolderWithoutTheFile", kBestFiveFile, {}, Fault::ReadOnlyFolder, writeBestFive, kDenied},
        Failure{"fullDiskLastResult", kLastResultFile, kOldResult, Fault::FullDisk, writeLastResult, kDiskFull},
        Failure{"fullDiskBestFive", kBestFiveFile, kOldTable, Fault::FullDisk, writeBestFive, kDiskFull},
        Failure{"tooManyOpenFiles", kLastResultFile, kOldResult, Fault::NoDescriptors, readLastResult,
                "4 Too many open files"},
        Failure{"tooManyOpenFilesForWriting", kBestFiveFile, kOldTable, Fault::NoDescriptors, writeBestFive,
                "4 Too many open files"}),
    [](const auto& param) { return std::string(param.param.name); });

// Where the folder may not be written but the file may, the file is
// rewritten in place.
TEST(WriteInAReadOnlyFolder, RewritesTheFileInPlace)
{
    TempFolder folder;
    const std::string table = folder.path(kBestFiveFile);
    const std::string result = folder.path(kLastResultFile);
    // Six copies of 13 bytes make 78, and the new table has 85, so this file grows.
    writeFile(table, kOldTable + kOldTable + kOldTable + kOldTable + kOldTable + kOldTable);
    writeFile(result, kOldResult);
    Unwritable locked(folder.path());
    if (!locked.ok())
        GTEST_SKIP() << "cannot make the folder unwritable here: " << locked.why();

    WriteBestFive(table, ResetTable());
    // Five bytes replace eight, so a rewrite that did not shorten the file would leave old bytes
    // at its end.
    WriteLastResult(result, 7, 8);
    EXPECT_EQ(fileBytes(table).size(), 85u);
    EXPECT_EQ(fileBytes(result), "7 8\r\n");
    EmptyLastResult(result);
    EXPECT_EQ(fileBytes(result), "");
    EXPECT_EQ(folderListing(folder.path()), "vinkora.bst vinkora.dat");
}

}  // namespace
}  // namespace vinkora::testing
