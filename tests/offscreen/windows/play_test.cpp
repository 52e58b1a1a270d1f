// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/face_button.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

// Selects the log entries that the perfect game is compared on. rfind at position 0 tests for a
// prefix, so "save 97 0" passes whatever its numbers are, while "best-five" has to match whole.
bool isCallPoint(const std::string& entry)
{
    return entry.rfind("effect:", 0) == 0 || entry.rfind("save", 0) == 0 || entry == "best-five";
}

TEST(Play, APerfectGameThroughTheCellHandlers)
{
    WindowRig rig;
    MainWindow& form = rig.open();
    rig.log.clear();
    rig.clickEveryCell();

    EXPECT_TRUE(rig.errors.messages().empty());
    EXPECT_EQ(form.scoreLabel->caption(), "97        ");
    EXPECT_TRUE(rig.state.GameWon);
    // QImage's comparison also takes the pixel format into account, so the glyph is converted
    // first.
    EXPECT_EQ(form.faceButton->glyph().convertToFormat(QImage::Format_RGB32),
              loadPicture("paveiksliukai\\vinkora.bmp"));
    EXPECT_FALSE(form.clock.enabled());
    // 23 matches here and the 24th below make one for each pair of the 48 cells; the save, the win
    // effect and the best five must follow the last match, in that order.
    Log expected(23, "effect:match");
    expected.insert(expected.end(), {"effect:match", "save 97 0", "effect:win", "best-five"});
    Log callPoints;
    std::copy_if(rig.log.begin(), rig.log.end(), std::back_inserter(callPoints), isCallPoint);
    EXPECT_EQ(callPoints, expected);
    for (int cell = 1; cell <= 48; ++cell) {
        EXPECT_FALSE(form.cellImage(cell)->isEnabled());
        EXPECT_TRUE(rig.showsFile(cell, rig.state.Board[static_cast<std::size_t>(cell)].c_str()));
    }
}

TEST(Play, ALostGameShowsTheLossFaceAndClosesTheBoard)
{
    WindowRig rig;
    MainWindow& form = rig.open();
    rig.state.Score = 1;  // one point from the end
    rig.clickCell(1);
    rig.clickCell(3);
    EXPECT_EQ(form.scoreLabel->caption(), "0        ");
    // Called directly, so the test need not wait for the timer; the mismatch turns back on the
    // second tick.
    form.FlipBackTick();
    form.FlipBackTick();
    EXPECT_TRUE(rig.state.GameLost);
    EXPECT_TRUE(rig.showsFile(1, "paveiksliukai\\knopka.bmp"));
    EXPECT_EQ(form.faceButton->glyph().convertToFormat(QImage::Format_RGB32),
              loadPicture("paveiksliukai\\vinkora2.bmp"));
    for (int cell = 1; cell <= 48; ++cell)
        EXPECT_FALSE(form.cellImage(cell)->isEnabled());
    rig.clickCell(5);
    EXPECT_FALSE(rig.state.GameStarted && rig.state.CurrentCell == 5);
}

// Real timers in a running event loop.
TEST(Play, APairTurnsBackAfterTwoFlipTicksAndTheClockTicksAfterASecond)
{
    WindowRig rig;
    MainWindow& form = rig.open();
    // Started before the click, so the reading cannot come out shorter than the clock's own wait,
    // and the lower bound below holds on a slow machine too.
    QElapsedTimer sinceFirstCard;
    sinceFirstCard.start();
    rig.clickCell(1);
    rig.clickCell(3);
    QElapsedTimer sincePair;
    sincePair.start();

    // The timers fire while qWaitFor processes events; its limit ends the wait if the card never
    // turns back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.showsFile(3, "paveiksliukai\\knopka.bmp"); }, 3000));
    const qint64 turnedBack = sincePair.elapsed();
    EXPECT_GE(turnedBack, 280);
    EXPECT_LT(turnedBack, 2000);
    EXPECT_TRUE(form.cellImage(1)->isEnabled());
    EXPECT_FALSE(form.flipBackTimer.enabled());

    ASSERT_TRUE(QTest::qWaitFor([&] { return form.clockLabel->caption() == "1    "; }, 5000));
    const qint64 firstTick = sinceFirstCard.elapsed();
    EXPECT_GE(firstTick, 980);
    EXPECT_LT(firstTick, 3000);
    EXPECT_NE(std::find(rig.log.begin(), rig.log.end(), "effect:miss"), rig.log.end());
}

TEST(Play, AFailingTickIsReportedAndTheTimerGoesOn)
{
    WindowRig rig;
    MainWindow& form = rig.open();
    rig.clickCell(1);
    // Set before events are processed again, so the clock's first tick already meets the failure.
    rig.failures.insert("music:keep");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.errors.messages().empty(); }, 3000));
    EXPECT_EQ(rig.errors.messages().front(), "Media error: music:keep");
    EXPECT_EQ(form.clockLabel->caption(), "0    ");  // the second was not counted
    // No events run between the two waits, so the next tick finds the failure gone and brings the
    // label from 0 to 1.
    rig.failures.clear();
    EXPECT_TRUE(form.clock.enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.clockLabel->caption() == "1    "; }, 3000));
}

}  // namespace
}  // namespace vinkora::testing
