// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vinkora {

inline constexpr std::size_t kNameCapacity = 9;  // bytes of a name
inline constexpr int kRowCount = 5;

// One row of the best-five table. The name is held as the file's bytes
// (Windows-1257, one byte a character), at most kNameCapacity of them.
struct ResultRow {
    std::string name;
    std::int32_t points = 0;
    std::int32_t seconds = 0;
    friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

using BestFiveTable = std::array<ResultRow, kRowCount>;  // [0] is row 1, the best

// Told of each row read: its index, 0 to 4, and the row.
using RowCallback = std::function<void(int, const ResultRow&)>;

}  // namespace vinkora
