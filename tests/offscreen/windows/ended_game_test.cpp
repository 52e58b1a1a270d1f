// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <gtest/gtest.h>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/face_button.h"
#include "window_rig.h"

// A game lost while its face picture failed, played through the window's
// own handlers: the board may stay open, but an ended game stays ended.
namespace vinkora::testing {
namespace {

TEST(EndedGame, APickInAGameLostWithTheLossFaceMissingLeavesTheClockOff)
{
    WindowRig rig;
    rig.folder.remove("vinkora2.bmp");
    MainWindow& form = rig.open();
    rig.state.Score = 1;
    rig.clickCell(1);
    rig.clickCell(3);  // the last point goes; the real flip-back timer loses the game
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.state.GameLost; }, 3000));
    ASSERT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\vinkora2.bmp"});
    ASSERT_FALSE(form.clock.enabled());
    ASSERT_TRUE(form.cellImage(5)->isEnabled());  // the loss stopped before closing the board

    rig.clickCell(5);
    EXPECT_TRUE(rig.showsFile(5, rig.state.Board[5].c_str()));  // the card turns as ever
    EXPECT_FALSE(form.cellImage(5)->isEnabled());
    EXPECT_FALSE(form.clock.enabled());
    EXPECT_TRUE(rig.state.GameLost);
    EXPECT_EQ(rig.errors.messages().size(), 1u);
}

}  // namespace
}  // namespace vinkora::testing
