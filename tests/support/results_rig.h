// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

#include "results/result_row.h"
#include "results/won_results.h"
#include "support/temp_folder.h"

namespace vinkora::testing {

std::string fileBytes(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);
// The names in a folder, sorted; a leftover temporary file shows here.
std::string folderListing(const std::string& folder);
// The kind of thing at the path, not following a link: "file", "fifo", "link", ...
std::string kindAt(const std::string& path);

// "<code> <message>" of the EInOutError that the call throws, or "no error".
std::string failureOf(const std::function<void()>& call);

// A table whose rows all differ, in order of points.
BestFiveTable sampleTable();
// A table file's bytes: name, points and seconds a row, each line ending in CR LF.
std::string tableText(std::initializer_list<ResultRow> rows);
// The reset table's bytes with its first rows replaced by these.
std::string resetTableWith(std::initializer_list<ResultRow> top);

inline const char* const kNoFile = "<no file>";
// The file's bytes, or kNoFile.
std::string bytesOrNone(const std::string& path);
// Writes the bytes, or removes the file for kNoFile.
void putFile(const std::string& path, const std::string& bytes);

// A fresh game folder as the current folder: the reset table, no result waiting.
struct ResultFolder {
    CurrentFolder folder;
    ResultFolder();
};

// The wait status of a child process, once it has ended.
int exitStatusOf(pid_t child);

// The folder's lock as another copy of the game holds it, until released:
// flock(LOCK_EX) or flock(LOCK_SH) on a file description of its own.
class OtherGamesLock {
public:
    explicit OtherGamesLock(int operation);
    ~OtherGamesLock() { release(); }
    OtherGamesLock(const OtherGamesLock&) = delete;
    OtherGamesLock& operator=(const OtherGamesLock&) = delete;
    void release();

private:
    int fd_ = -1;
};

// One game in the folder, acting through its won results as its windows do:
// the results, their variables and what its window's loading offered.
struct ResultGame {
    explicit ResultGame(std::chrono::milliseconds patience = ResultsLock::kPatience) : results(patience) {}

    WonResults results;
    BestFiveVariables& v = results.variables();
    Offer offer;

    // Each gives "<code> <message>" of its failure, or "no error".
    std::string win(std::int32_t score, std::int32_t seconds);  // the game is won (SaveLastResult)
    std::string openWindow();                                   // a best-five window is made
    std::string gerai(const std::string& name);
    std::string reset();
    std::string close();  // the game closes, after its event loop
};

}  // namespace vinkora::testing
