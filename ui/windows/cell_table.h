// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "board/game_state.h"

namespace vinkora {

// One card cell of the main window. The numbering does not run row by row,
// and cells 19 and 39 are a pixel wider than the others.
struct CellEntry {
    int number;              // 1 to 48, and its entry of the board
    std::string_view image;  // the cell control's object name
    int left, top, width, height;
    int row, column;
};

extern const std::array<CellEntry, kCellCount> CellTable;  // [k-1] is cell k

}  // namespace vinkora
