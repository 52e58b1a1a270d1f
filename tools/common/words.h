// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tools' text formats share: a line's words, the runs of anything
// but blanks and tabs.

#include <string_view>
#include <vector>

namespace tools {

inline std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace tools
