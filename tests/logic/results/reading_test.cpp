// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "reading_fixtures.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "support/results_rig.h"

namespace vinkora::testing {
namespace {

// Makes a name readable in a failed comparison: bytes 0x20 to 0x7E stay as they are, and the
// others become a backslash, an x and two hex digits, so a tab shows as \x09.
std::string shown(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        // Where char is signed, the byte 0xE0 would be negative and print as FFFFFFE0, cut short
        // by the buffer; as unsigned it gives \xE0.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

// What a reading gives, as the fixtures write it: the values or rows read,
// then the failure if there is one, separated by ", ".
std::string describeReading(ResultFile file, const std::function<void(std::int32_t&, std::int32_t&)>& readLast,
                            const std::function<void(const RowCallback&)>& readBest)
{
    std::vector<std::string> parts;
    std::string failure;
    if (file == ResultFile::LastResult) {
        // Start values that show whether the reading assigned anything: outputs left untouched
        // come out as "-7 -7".
        std::int32_t score = -7;
        std::int32_t seconds = -7;
        failure = failureOf([&] { readLast(score, seconds); });
        // Added even after a failure, so the fixture also fixes what a failed reading leaves in
        // the two values.
        parts.push_back(std::to_string(score) + " " + std::to_string(seconds));
    } else {
        int expectedIndex = 0;
        failure = failureOf([&] {
            readBest([&](int index, const ResultRow& row) {
                // Rows must arrive numbered 0, 1, 2 and so on, with no gap or repeat.
                EXPECT_EQ(index, expectedIndex++);
                // Rows handed over before a failure stay in the list, so a reading that breaks off
                // at the third row still shows the first two.
                parts.push_back(shown(row.name) + "|" + std::to_string(row.points) + "|" + std::to_string(row.seconds));
            });
        });
    }
    if (failure != "no error")
        parts.push_back(failure);
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

class Reading : public ::testing::TestWithParam<ReadingFixture> {};

TEST_P(Reading, FromTheFile)
{
    const auto& fixture = GetParam();
    TempFolder folder;
    const std::string path = folder.path(fixture.file == ResultFile::LastResult ? kLastResultFile : kBestFiveFile);
    writeFile(path, fixture.bytes);
    const std::string described = describeReading(
        fixture.file, [&](std::int32_t& score, std::int32_t& seconds) { ReadLastResult(path, score, seconds); },
        [&](const RowCallback& onRow) { ReadBestFive(path, onRow); });
    EXPECT_EQ(described, fixture.expected);
    // Reading must leave the file's bytes as they were.
    EXPECT_EQ(fileBytes(path), fixture.bytes);
}

// The same text handed over in small pieces, cut at every place.
TEST_P(Reading, InPiecesOfAnySize)
{
    const auto& fixture = GetParam();
    // With pieces of one byte, even the CR and LF of a line ending arrive separately.
    for (const std::size_t piece : {1u, 2u, 3u, 7u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const std::string described = describeReading(
            fixture.file,
            [&](std::int32_t& score, std::int32_t& seconds) {
                MemorySource source(fixture.bytes, piece);
                TextReader text(source);
                ReadLastResultFrom(text, score, seconds);
            },
            [&](const RowCallback& onRow) {
                MemorySource source(fixture.bytes, piece);
                TextReader text(source);
                ReadBestFiveFrom(text, onRow);
            });
        EXPECT_EQ(described, fixture.expected);
    }
}

TEST_P(Reading, IsInTheFuzzSeedCorpus)
{
    const auto& fixture = GetParam();
    const std::string path = std::string(VINKORA_CORPUS_DIR) + "/" + fixture.name;
    // Stops here when the seed is absent, so the bytes are compared only for a file that exists.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(fileBytes(path), fixture.bytes);
}

// The fixture's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, Reading, ::testing::ValuesIn(ReadingFixtures()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vinkora::testing
