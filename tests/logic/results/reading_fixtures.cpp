// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading_fixtures.h"

namespace vinkora::testing {

namespace {

// Each row reads name|points|seconds, so an empty one is "|0|0". There is no separator in front: a
// case writes its first two rows and ", " before adding this.
const std::string kEmptyRows = "|0|0, |0|0, |0|0";  // rows 3 to 5 of a short file
// Stands after whatever was read before the failure. A best-five row that fails is left out whole:
// a bad points line in row 2 gives "Ona|60|100, " and this text, one in row 1 this text alone.
const std::string kNumeric = "106 Invalid numeric input";
// Ends with a line end, so a case can append a third row directly. After a Ctrl-Z it serves as
// data that must not show up in the result.
const std::string kTwoRows = "Ona\r\n60\r\n100\r\nJonas\r\n50\r\n20\r\n";
// Round brackets matter: with braces the string would be the two characters 31 and '0'. One more
// digit makes 32 characters, so "12" after it splits into 1 and 2, and "60" gives 6 points.
const std::string kZeros31(31, '0');

}  // namespace

// Each case holds a name, the kind of file, its bytes and the expected text, where unprintable
// bytes appear as escapes. A missing number reads as 0, while an invalid one stops the reading and
// leaves its -7. Names keep nine characters: "Aleksandras" becomes "Aleksandr". Literals are split
// after some hex escapes because an escape takes in every hex digit that follows, so "\x01" and
// "52" must stay apart. The 4095 blanks put the 5 at byte 4096 and the 2 at byte 4097. The first
// call copies the strings above, so it must come after their construction, not from another file's
// static initialiser.
const std::vector<ReadingFixture>& ReadingFixtures()
{
    using enum ResultFile;
    // Last results read into -7 and -7, so a value not read shows as -7.
    static const std::vector<ReadingFixture> fixtures{
        {"emptyLastResult", LastResult, "", "0 0"},
        {"blanksAndLineEndsOnly", LastResult, " \t\r\n \r\n\x01 ", "0 0"},
        {"singleNumber", LastResult, "52\r\n", "52 0"},
        {"twoNumbersOnOneLine", LastResult, "52 317\r\n", "52 317"},
        {"twoNumbersOnTwoLines", LastResult, "52\r\n317\r\n", "52 317"},
        {"blanksAroundNumbers", LastResult, "  52\t 317  and more\r\n", "52 317"},
        {"controlCharactersAsBlanks", LastResult,
         "\x01"
         "52\x1F"
         "317",
         "52 317"},
        {"lettersInTheScore", LastResult, "52x 317\r\n", "-7 -7, " + kNumeric},
        {"lettersInTheSeconds", LastResult, "52 3l7\r\n", "52 -7, " + kNumeric},
        {"lfOnlyLastResult", LastResult, "52\n317\n", "52 317"},
        {"ctrlZInTheLastResult", LastResult, "52\x1A 317\r\n", "52 0"},
        {"hexadecimal", LastResult, "$34 $13d\r\n", "52 317"},
        {"hexadecimalLimit", LastResult, "$7FFFFFFF $80000000\r\n", "2147483647 -7, " + kNumeric},
        {"signs", LastResult, "+52 -0\r\n", "52 0"},
        {"bareSign", LastResult, "- 317\r\n", "-7 -7, " + kNumeric},
        {"bareDollar", LastResult, "52 $\r\n", "52 -7, " + kNumeric},
        {"thirtyTwoCharacterNumber", LastResult, std::string(30, '0') + "52 317\r\n", "52 317"},
        // The 33rd character stays unread and is the next number.
        {"thirtyThreeCharacterNumber", LastResult, kZeros31 + "12\r\n", "1 2"},
        {"int32Limits", LastResult, "2147483647 -2147483648\r\n", "2147483647 -2147483648"},
        {"aboveTheRange", LastResult, "2147483648 1\r\n", "-7 -7, " + kNumeric},
        {"belowTheRange", LastResult, "5 -2147483649\r\n", "5 -7, " + kNumeric},
        {"numberAcrossTheBufferEdge", LastResult, std::string(4095, ' ') + "52 317\r\n", "52 317"},

        {"emptyBestFive", BestFive, "", "|0|0, |0|0, " + kEmptyRows},
        {"blanksAndLineEndsOnlyBestFive", BestFive, "  \r\n \r\n\r\n", "  |0|0, |0|0, " + kEmptyRows},
        {"fiveRows", BestFive,
         "Ona\r\n84\r\n61\r\nJonas\r\n60\r\n200\r\nne\xFEinomas\r\n45\r\n999\r\n\r\n3\r\n0\r\n a b \r\n-5\r\n"
         "-2147483648\r\n",
         "Ona|84|61, Jonas|60|200, ne\\xFEinomas|45|999, |3|0,  a b |-5|-2147483648"},
        {"twoRowsOnly", BestFive, kTwoRows, "Ona|60|100, Jonas|50|20, " + kEmptyRows},
        {"elevenCharacterName", BestFive, "Aleksandras\r\n60\r\n100\r\nJonas\r\n50\r\n20\r\n",
         "Aleksandr|60|100, Jonas|50|20, " + kEmptyRows},
        {"blanksAroundNamesAndNumbers", BestFive, "  an na  \r\n  60  \r\n\t100 s.\r\nJonas\r\n50\r\n20\r\n",
         "  an na  |60|100, Jonas|50|20, " + kEmptyRows},
        {"lettersInPoints", BestFive, "Ona\r\n60\r\n100\r\nJonas\r\n5O\r\n20\r\n", "Ona|60|100, " + kNumeric},
        // The seconds are taken as the points, and the next name as the seconds.
        {"emptyPointsLine", BestFive, "Ona\r\n\r\n100\r\nJonas\r\n50\r\n20\r\n", kNumeric},
        // The first name runs across the line ends, the next line to the end.
        {"lfOnlyLines", BestFive, "Ona\n60\n100\nJonas\n50\n20\n", "Ona\\x0A60\\x0A10|0|0, |0|0, " + kEmptyRows},
        {"crOnlyLines", BestFive, "Ona\r60\r100\rJonas\r50\r20\r", "Ona|60|100, Jonas|50|20, " + kEmptyRows},
        {"ctrlZInTheBestFive", BestFive,
         "Ona\r\n60\r\n1\x1A"
         "00\r\n" +
             kTwoRows,
         "Ona|60|1, |0|0, " + kEmptyRows},
        {"nameUpToTheEnd", BestFive, "Ona", "Ona|0|0, |0|0, " + kEmptyRows},
        {"emptyName", BestFive, "\r\n60\r\n100\r\n", "|60|100, |0|0, " + kEmptyRows},
        {"hexadecimalBestFive", BestFive, "Ona\r\n$3C\r\n$64\r\n", "Ona|60|100, |0|0, " + kEmptyRows},
        {"thirtyThreeCharacterPoints", BestFive, "Ona\r\n" + kZeros31 + "60\r\n100\r\n",
         "Ona|6|100, |0|0, " + kEmptyRows},
        {"secondsOutOfTheRange", BestFive, kTwoRows + "Rita\r\n40\r\n4294967296\r\n",
         "Ona|60|100, Jonas|50|20, " + kNumeric},
    };
    // The list is built once, at the first call, and lives until the program ends, so callers may
    // keep references to its cases.
    return fixtures;
}

}  // namespace vinkora::testing
