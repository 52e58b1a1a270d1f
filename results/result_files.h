// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "results/result_row.h"

// The two result files in the current folder, byte for byte. Every operation
// opens and closes its file; the first failing step throws EInOutError and the
// steps before it stay done. Only regular files are read or written: anything
// else in a file's place fails with "File access denied" (5).
namespace vinkora {

inline constexpr const char* kLastResultFile = "vinkora.dat";
inline constexpr const char* kBestFiveFile = "vinkora.bst";

// "<score> <seconds>\r\n", the whole file.
void WriteLastResult(const std::string& path, std::int32_t score, std::int32_t seconds);

// Two integers, on one line or two. Each is stored as soon as it is read, so a
// failure leaves what was read before it.
void ReadLastResult(const std::string& path, std::int32_t& score, std::int32_t& seconds);

// Leaves the file empty (length 0): no result is waiting.
void EmptyLastResult(const std::string& path);

// Reads rows 1 to 5 in order; onRow(index 0 to 4, row) runs as soon as a row's
// third line has been read, before the next row is read.
void ReadBestFive(const std::string& path, const RowCallback& onRow);

// Fifteen lines: name, points, seconds for rows 1 to 5, each ending in CR LF.
void WriteBestFive(const std::string& path, const BestFiveTable& table);

}  // namespace vinkora
