// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_table.h"

namespace vinkora::testing {
namespace {
using namespace std::chrono_literals;
}

std::optional<QString> ScreenTable::reveal(int cell)
{
    game_.clickCell(cell);
    std::optional<QString> face;
    // Each poll stores its reading in face, so the one that ends the wait is the one returned;
    // after five seconds without a face the result is empty.
    if (!GameOnScreen::waitFor([&] { return (face = game_.faceOf(cell)).has_value(); }, 5s))
        return std::nullopt;
    return face;
}

void ScreenTable::revealLast(int cell)
{
    // No wait for a face here, so a click that failed goes unreported.
    game_.clickCell(cell);
}

bool ScreenTable::turnedBack(int first, int second)
{
    return GameOnScreen::waitFor([&] { return game_.showsBack(first) && game_.showsBack(second); }, 5s);
}

}  // namespace vinkora::testing
