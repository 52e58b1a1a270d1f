// SPDX-License-Identifier: GPL-3.0-or-later
// The staged game in a real X server: its window as the player sees it.

#include <gtest/gtest.h>

#include "support/board_on_screen.h"
#include "support/game_on_screen.h"
#include "support/pixels.h"

namespace vinkora::testing {
namespace {

const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kRoot = qRgb(0, 0, 0);

TEST(RealWindow, ShowsTheCardBackInEveryCellOnGreen)
{
    GameOnScreen game;
    ASSERT_EQ(game.start(), "");
    const QImage screen = game.screen();
    const QPoint client = game.client();

    // No window manager here: the window's corner is exactly where it asked.
    EXPECT_EQ(client.x(), kMainWindowCorner.x());
    EXPECT_EQ(screen.pixel(kMainWindowCorner + QPoint(-1, 5)), kRoot);
    EXPECT_EQ(screen.pixel(kMainWindowCorner + QPoint(5, -1)), kRoot);
    EXPECT_NE(screen.pixel(kMainWindowCorner + QPoint(5, 5)), kRoot);  // the menu bar
    EXPECT_EQ(screen.pixel(client + QPoint(201, 100)), kRoot);         // 201 wide
    EXPECT_EQ(screen.pixel(client + QPoint(100, 171)), kRoot);         // 171 high

    // Cells 19 and 39 show the 17th column in green.
    for (const std::string& fault : boardFaults(screen, client, game.pictures().back()))
        ADD_FAILURE() << fault;
    // The gaps: the column between cells 1 and 2, the row under row 1, the margins.
    const struct {
        const char* name;
        QRect area;
    } kGreenAreas[] = {
        {"between cells 1 and 2", {51, 64, 1, 16}}, {"under row 1", {35, 80, 135, 1}},
        {"the left margin", {0, 57, 1, 114}},       {"the right margin", {200, 57, 1, 114}},
        {"the bottom margin", {0, 170, 201, 1}},
    };
    for (const auto& [name, area] : kGreenAreas)
        EXPECT_TRUE(allOf(screen, area.translated(client), kGreen)) << name;
}

}  // namespace
}  // namespace vinkora::testing
