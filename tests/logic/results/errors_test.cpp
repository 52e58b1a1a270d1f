// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>

#include "results/in_out_error.h"

namespace vinkora::testing {
namespace {

// Checks the message that each error code carries, and the code that InOutCodeOf() gives for a
// system error number. A code outside the table of messages still gets a text, "I/O error" and its
// number.
TEST(EInOutError, CarriesItsCodeAndTheMessageOfTheTable)
{
    const std::pair<int, const char*> table[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {1, "I/O error 1"},
    };
    for (const auto& [code, message] : table) {
        const EInOutError error(code);
        EXPECT_EQ(error.code(), code);
        EXPECT_STREQ(error.what(), message);
    }
}

TEST(InOutCodeOf, MapsTheSystemsErrorNumbers)
{
    // EBUSY, EFBIG and ETXTBSY have no code of their own and must come back unchanged; several
    // other numbers share one code, as ENOSPC and EDQUOT share 101.
    const std::pair<int, int> table[] = {
        {ENOENT, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},     {EMFILE, 4},
        {ENFILE, 4},   {EACCES, 5},   {EPERM, 5},        {EISDIR, 5},    {EROFS, 5},
        {ENOSPC, 101}, {EDQUOT, 101}, {EBUSY, EBUSY},    {EFBIG, EFBIG}, {ETXTBSY, ETXTBSY},
    };
    for (const auto& [errorNumber, code] : table)
        EXPECT_EQ(InOutCodeOf(errorNumber), code) << "errno " << errorNumber;
}

}  // namespace
}  // namespace vinkora::testing
