// SPDX-License-Identifier: GPL-3.0-or-later
// The pause as the player sees it: P covers the board and stops the clock,
// the status row stays, and a click on the cover goes on and turns no card.

#include <chrono>
#include <thread>

#include "end_to_end.h"
#include "support/board_on_screen.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(EndToEnd, PCoversTheBoardAndStopsTheClockAndAClickOnTheCoverGoesOn)
{
    ASSERT_EQ(game.start(), "");
    game.clickCell(1);
    std::optional<QString> firstFace;
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return (firstFace = game.faceOf(1)).has_value(); }, 5s));
    const QRect clock(game.client(), QSize(54, 40));
    const QImage clockAtStart = game.grab(clock);
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.grab(clock) != clockAtStart; }, 5s)) << "the clock never ran";

    game.mainWindowKeys({"p"});
    std::vector<std::string> faults;
    ASSERT_TRUE(GameOnScreen::waitFor(
        [&] { return (faults = pausedBoardFaults(game.screen(), game.client(), game.pictures())).empty(); }, 5s))
        << faults.front();
    const QImage screen = game.screen();
    EXPECT_TRUE(showsGlyph(screen, faceButtonArea(game), game.pictures().picture("vinkora1.bmp")));
    // Two seconds under the cover and the figure stands.
    const QImage clockPaused = game.grab(clock);
    std::this_thread::sleep_for(2200ms);
    EXPECT_EQ(game.grab(clock), clockPaused) << "the clock ran on under the cover";

    game.clickCell(2);  // on the cover, over a face-down card
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.faceOf(1) == firstFace; }, 5s))
        << "the board did not come back";
    EXPECT_TRUE(game.showsBack(2)) << "the click on the cover turned a card";
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.grab(clock) != clockPaused; }, 3s))
        << "the clock did not go on";
}

}  // namespace
}  // namespace vinkora::testing
