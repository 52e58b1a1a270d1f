// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vinkora::testing {

// Makes a uniquely named folder and, for the derived class, enters it; the derived destructor runs
// first, so the old folder is current again before the temporary one is removed.
TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vinkora-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

CurrentFolder::CurrentFolder() : previous_(std::filesystem::current_path().string())
{
    std::filesystem::current_path(path());
}

CurrentFolder::~CurrentFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace vinkora::testing
