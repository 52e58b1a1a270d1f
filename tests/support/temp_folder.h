// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vinkora::testing {

// A fresh folder under the system's temporary folder, removed with all it
// holds when this goes. Plain C++, for the tests without Qt as for the rest.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return root_; }
    std::string path(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
};

// A fresh temporary folder that is the current folder while this lives, as
// the game's folder is while it runs.
class CurrentFolder : public TempFolder {
public:
    CurrentFolder();
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string previous_;
};

}  // namespace vinkora::testing
