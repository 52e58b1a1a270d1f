// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "results/result_row.h"
#include "results/text_reader.h"

// The two result files as bytes, apart from opening and closing them.
namespace vinkora {

// "<score> <seconds>\r\n"
std::string LastResultBytes(std::int32_t score, std::int32_t seconds);
// Name, points and seconds of rows 1 to 5, each line ending in CR LF.
std::string BestFiveBytes(const BestFiveTable& table);

// Two integers, each stored as soon as it is read.
void ReadLastResultFrom(TextReader& text, std::int32_t& score, std::int32_t& seconds);
// Five rows; onRow(index 0 to 4, row) after each row's third line.
void ReadBestFiveFrom(TextReader& text, const RowCallback& onRow);

}  // namespace vinkora
