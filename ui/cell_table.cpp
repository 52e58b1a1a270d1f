/*
 * Holds the fixed layout of the 48 card cells and finds a cell by the name of its handler. The
 * main window walks the table once to create its cell widgets, taking object name, place, size and
 * number from each entry. Numbers start at 1 and follow the order of the entries, but not the
 * order of the grid, so row and column are stored instead of being worked out from the number.
 */
#include "cell_table.h"

#include <algorithm>

namespace vinkora {

// Numbers 1 to 15 fill columns 1 to 5 of rows 1 to 3; 16 to 24 then go down columns 6, 7 and 8, so
// cell 16 is row 1, column 6. From 25 on they run along the rows, except that 35 is in column 4
// and 36 in column 3. Rows 1 to 4 lie 17 px apart, rows 4 to 6 only 16, so those touch. Cells 19
// and 39 are 17 px wide, and 39 starts at 136, not 137: places computed from an even pitch would
// be wrong.
const std::array<CellEntry, kCellCount> CellTable = {{
    // number  image      handler                    left top  w   h  row col
    { 1, "Image1",  "pirmask",                   35,  64, 16, 16, 1, 1},
    { 2, "Image2",  "antrask",                   52,  64, 16, 16, 1, 2},
    { 3, "Image3",  "treciask",                  69,  64, 16, 16, 1, 3},
    { 4, "Image4",  "ketvirtask",                86,  64, 16, 16, 1, 4},
    { 5, "Image5",  "penktask",                 103,  64, 16, 16, 1, 5},
    { 6, "Image6",  "sestask",                   35,  81, 16, 16, 2, 1},
    { 7, "Image7",  "septintask",                52,  81, 16, 16, 2, 2},
    { 8, "Image8",  "astuntask",                 69,  81, 16, 16, 2, 3},
    { 9, "Image9",  "devintask",                 86,  81, 16, 16, 2, 4},
    {10, "Image10", "desimtask",                103,  81, 16, 16, 2, 5},
    {11, "Image11", "vienuoliktask",             35,  98, 16, 16, 3, 1},
    {12, "Image12", "dvyliktask",                52,  98, 16, 16, 3, 2},
    {13, "Image13", "tryliktask",                69,  98, 16, 16, 3, 3},
    {14, "Image14", "keturioliktask",            86,  98, 16, 16, 3, 4},
    {15, "Image15", "penkioliktask",            103,  98, 16, 16, 3, 5},
    {16, "Image16", "sesioliktask",             120,  64, 16, 16, 1, 6},
    {17, "Image17", "septynioliktask",          120,  81, 16, 16, 2, 6},
    {18, "Image18", "astuonioliktask",          120,  98, 16, 16, 3, 6},
    {19, "Image19", "devynioliktask",           137,  64, 17, 16, 1, 7},
    {20, "Image20", "dvidesimtask",             137,  81, 16, 16, 2, 7},
    {21, "Image21", "dvidesimtpirmask",         137,  98, 16, 16, 3, 7},
    {22, "Image22", "dvidesimtantrask",         154,  64, 16, 16, 1, 8},
    {23, "Image23", "dvidesimttreciask",        154,  81, 16, 16, 2, 8},
    {24, "Image24", "dvidesimtketvirtask",      154,  98, 16, 16, 3, 8},
    {25, "Image25", "dvidesimtpenktask",         35, 115, 16, 16, 4, 1},
    {26, "Image26", "dvidesimtsestask",          52, 115, 16, 16, 4, 2},
    {27, "Image27", "dvidesimtseptintask",       69, 115, 16, 16, 4, 3},
    {28, "Image28", "dvidesimtastuntask",        86, 115, 16, 16, 4, 4},
    {29, "Image29", "dvidesimtdevintask",       103, 115, 16, 16, 4, 5},
    {30, "Image30", "trisdesimtask",            120, 115, 16, 16, 4, 6},
    {31, "Image31", "trisdesimtpirmask",        137, 115, 16, 16, 4, 7},
    {32, "Image32", "trisdesimtantrask",        154, 115, 16, 16, 4, 8},
    {33, "Image33", "trisdesimttreciask",        35, 131, 16, 16, 5, 1},
    {34, "Image34", "trisdesimtketvirtask",      52, 131, 16, 16, 5, 2},
    {35, "Image35", "trisdesimtpenktask",        86, 131, 16, 16, 5, 4},
    {36, "Image36", "trisdesimtsestask",         69, 131, 16, 16, 5, 3},
    {37, "Image37", "trisdesimtseptintask",     103, 131, 16, 16, 5, 5},
    {38, "Image38", "trisdesimtastuntask",      120, 131, 16, 16, 5, 6},
    {39, "Image39", "trisdesimtdevintask",      136, 131, 17, 16, 5, 7},
    {40, "Image40", "keturiasdesimtask",        154, 131, 16, 16, 5, 8},
    {41, "Image41", "keturiasdesimtpirmask",     35, 147, 16, 16, 6, 1},
    {42, "Image42", "keturiasdesimtantrask",     52, 147, 16, 16, 6, 2},
    {43, "Image43", "keturiasdesimttreciask",    69, 147, 16, 16, 6, 3},
    {44, "Image44", "keturiasdesimtketvirtask",  86, 147, 16, 16, 6, 4},
    {45, "Image45", "keturiasdesimtpenktask",   103, 147, 16, 16, 6, 5},
    {46, "Image46", "keturiasdesimtsestask",    120, 147, 16, 16, 6, 6},
    {47, "Image47", "keturiasdesimtseptintask", 137, 147, 16, 16, 6, 7},
    {48, "Image48", "keturiasdesimtastuntask",  154, 147, 16, 16, 6, 8},
}};

// Returns 0 when no entry has the handler, which no cell can be mistaken for because numbers start
// at 1.
int CellOfHandler(std::string_view handler)
{
    // The whole name has to match, letter case included: "penktask" gives 5 and
    // "trisdesimtpenktask" gives 35.
    const auto it = std::find_if(CellTable.begin(), CellTable.end(),
                                 [&](const CellEntry& cell) { return cell.handler == handler; });
    return it == CellTable.end() ? 0 : it->number;
}

}  // namespace vinkora
