// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/result_text.h"

namespace vinkora {

namespace {

// Turns results into the files' bytes and back; reading hands over each value or row at once, so a
// failure midway leaves the earlier ones delivered.
constexpr const char* kLineEnd = "\r\n";

}  // namespace

std::string LastResultBytes(std::int32_t score, std::int32_t seconds)
{
    // Score 120 and seconds 95 give "120 95" and CR LF, 8 bytes.
    return std::to_string(score) + " " + std::to_string(seconds) + kLineEnd;
}

std::string BestFiveBytes(const BestFiveTable& table)
{
    std::string bytes;
    for (const ResultRow& row : table)
        bytes += row.name + kLineEnd + std::to_string(row.points) + kLineEnd + std::to_string(row.seconds) + kLineEnd;
    return bytes;
}

void ReadLastResultFrom(TextReader& text, std::int32_t& score, std::int32_t& seconds)
{
    score = text.readInteger();
    seconds = text.readInteger();
}

void ReadBestFiveFrom(TextReader& text, const RowCallback& onRow)
{
    for (int index = 0; index < kRowCount; ++index) {
        ResultRow row;
        row.name = text.readName();
        text.nextLine();
        row.points = text.readInteger();
        text.nextLine();
        row.seconds = text.readInteger();
        text.nextLine();
        // Only a full row is passed on: a failure at index 2 comes after onRow has had rows 0 and
        // 1.
        onRow(index, row);
    }
}

}  // namespace vinkora
