#pragma once

#include <QTemporaryDir>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "results/result_row.h"

namespace vinkora::testing {

// A fresh temporary folder for result files.
class TempFolder {
public:
    std::string path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
    std::string path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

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

}  // namespace vinkora::testing
