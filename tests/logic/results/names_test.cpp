// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "results/names.h"

namespace vinkora::testing {
namespace {

// Checks the conversion of names between QString text and Windows-1257 bytes. Table rows drive
// NameBytes through cutting, replacement and stripping; a separate test decodes bytes with
// NameText and sends the Lithuanian letters both ways.
struct TypedName {
    const char* name;
    const char* typed;  // UTF-8
    std::string bytes;  // Windows-1257
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails.
void PrintTo(const TypedName& row, std::ostream* out)
{
    *out << row.name;
}

class NameBytesTest : public ::testing::TestWithParam<TypedName> {};

TEST_P(NameBytesTest, KeepsOneCodePageByteForEachOfNineCharacters)
{
    EXPECT_EQ(NameBytes(QString::fromUtf8(GetParam().typed)), GetParam().bytes);
}

// Stripping comes before counting: three tabs and eleven letters still give nine letters. A
// character beyond 16 bits is two QString units but must give one "?". Its literal is split before
// "b", which would otherwise be read as another hex digit of \x80.
INSTANTIATE_TEST_SUITE_P(Table, NameBytesTest,
                         ::testing::Values(TypedName{"empty", "", ""},
                                           TypedName{"twelveCharacters", "Aleksandras1", "Aleksandr"},
                                           TypedName{"lithuanianLetters", "Žąsinėlis", "\xDE\xE0sin\xEBlis"},
                                           TypedName{"nezinomas", "nežinomas", "ne\xFEinomas"},
                                           TypedName{"euroSignInTheCodePage", "5€", "5\x80"},
                                           TypedName{"lettersOutsideTheCodePage", "Jan Жук á", "Jan ??? ?"},
                                           TypedName{"characterBeyondSixteenBits",
                                                     "a\xF0\x9F\x98\x80"
                                                     "b",
                                                     "a?b"},
                                           TypedName{"controlCharactersStripped",
                                                     "O\rn\na\tX\x7F"
                                                     "\x01"
                                                     "\xC2\x85"
                                                     "Y",
                                                     "OnaXY"},
                                           TypedName{"strippedOnesDoNotCount", "\t\t\tabcdefghijk", "abcdefghi"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(NameText, DecodesWindows1257)
{
    // A fixed byte pins the code page; round trips alone would also pass if both directions shared
    // one wrong mapping.
    EXPECT_EQ(NameText("ne\xFEinomas"), QString::fromUtf8("nežinomas"));
    // Exactly nine letters, so NameBytes cuts none and the round trip can be equal.
    const QString lithuanian = QString::fromUtf8("ĄČĘĖĮŠŲŪŽ");
    EXPECT_EQ(NameText(NameBytes(lithuanian)), lithuanian);
    const QString small = QString::fromUtf8("ąčęėįšųūž");
    EXPECT_EQ(NameText(NameBytes(small)), small);
}

}  // namespace
}  // namespace vinkora::testing
