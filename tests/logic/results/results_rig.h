#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "results/result_row.h"
#include "support/temp_folder.h"

namespace vinkora::testing {

std::string fileBytes(const std::string& path);
// Sets the file's last write that many seconds back.
void setWrittenAgo(const std::string& path, int seconds);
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

}  // namespace vinkora::testing
