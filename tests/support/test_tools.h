// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <string_view>

// A program a test drives that the build did not find has an empty path,
// and the test skips saying which one; ctest counts the skip as one (its
// skip expression is the phrase below). A build configured with
// VINKORA_REQUIRE_ALL_TOOLS=ON finds them all or does not configure.
#define VINKORA_SKIP_WITHOUT_TOOL(path, name)                \
    do {                                                     \
        if (std::string_view(path).empty())                  \
            GTEST_SKIP() << "test tool missing: " << (name); \
    } while (false)
