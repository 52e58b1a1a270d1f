// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/board_rig.h"

namespace vinkora::testing {
namespace {

// Drives the board's one-second clock through a Rig and checks the count, its padded label, the
// timer and the order of logged steps. Each test gets a fresh Rig with a new game already dealt.
// The clock stays off until the first pick, so a test clicks a card before it ticks. Failures are
// planted by name in the rig, and the state left after the throw shows which steps ran before it.
class Clock : public ::testing::Test {
protected:
    void SetUp() override { rig.newGame(); }
    void tickTo(int seconds)
    {
        while (rig.state.ElapsedSeconds < seconds && rig.clock.enabled())
            rig.clockTick();
    }
    Rig rig;
};

TEST_F(Clock, StaysStoppedUntilTheFirstCard)
{
    EXPECT_FALSE(rig.clock.enabled());
    rig.clockTick();  // a stopped timer delivers nothing
    EXPECT_EQ(rig.screen.clockText, "0    ");
    rig.click(1);
    EXPECT_TRUE(rig.clock.enabled());
}

TEST_F(Clock, LabelKeepsThreeDigitsWidth)
{
    // Two blanks stand in for each missing digit: 9 is followed by four, 10 by two, 100 by none.
    // The rows sit on both sides of each change of width. They must stay in rising order, because
    // tickTo only moves forward.
    struct Case {
        int seconds;
        const char* label;
    };
    const Case cases[] = {{1, "1    "}, {9, "9    "}, {10, "10  "}, {11, "11  "},
                          {99, "99  "}, {100, "100"}, {101, "101"}, {998, "998"}};
    rig.click(1);
    for (const auto& c : cases) {
        tickTo(c.seconds);
        EXPECT_EQ(rig.state.ElapsedSeconds, c.seconds);
        EXPECT_EQ(rig.screen.clockText, c.label) << c.seconds;
    }
    EXPECT_FALSE(rig.state.GameLost);
}

TEST_F(Clock, EveryTickKeepsTheMusicAliveFirst)
{
    rig.click(1);
    rig.log.clear();
    rig.clockTick();
    EXPECT_EQ(rig.log, (Log{"music:keep", "clock '1    '"}));
}

TEST_F(Clock, Reaching999LosesTheGameBeforeTheLabelChanges)
{
    rig.click(1);
    tickTo(998);
    rig.log.clear();
    rig.clockTick();

    // The tick that reaches the limit runs the whole loss before it writes its label, so the
    // figure comes last in the log.
    Log expected = {"music:keep", "clock off"};
    const Log loss = loseGameSteps();
    expected.insert(expected.end(), loss.begin(), loss.end());
    expected.push_back("clock '999'");
    EXPECT_EQ(rig.log, expected);
    EXPECT_TRUE(rig.state.GameLost);
    EXPECT_EQ(rig.state.TimePadding, "");
    EXPECT_FALSE(rig.clock.enabled());
    EXPECT_EQ(rig.screen.pictures[1], rig.state.Board[1]);  // face-up cards stay face up
}

TEST_F(Clock, AFailureInsideTheLossAtTheLimitLeaves998)
{
    rig.click(1);
    tickTo(998);
    rig.failures.insert("paveiksliukai\\vinkora2.bmp");
    EXPECT_THROW(rig.clockTick(), Error);
    // The count goes up before the loss runs and the label is written after it, so a throw in
    // between leaves 998 on show with 999 in the state.
    EXPECT_EQ(rig.screen.clockText, "998");
    EXPECT_EQ(rig.state.ElapsedSeconds, 999);
    EXPECT_TRUE(rig.state.GameLost);
    EXPECT_FALSE(rig.clock.enabled());
    EXPECT_EQ(rig.enabledCells(), 47);  // the loss did not get to close the board
}

TEST_F(Clock, AFailedMusicKeepAliveDoesNotCountTheSecond)
{
    rig.click(1);
    rig.clockTick();
    rig.failures.insert("music:keep");
    EXPECT_THROW(rig.clockTick(), Error);
    EXPECT_EQ(rig.state.ElapsedSeconds, 1);
    EXPECT_EQ(rig.screen.clockText, "1    ");
    EXPECT_TRUE(rig.clock.enabled());
    rig.failures.clear();
    rig.clockTick();
    EXPECT_EQ(rig.screen.clockText, "2    ");
}

TEST_F(Clock, AWinStopsItAndSavesTheCountOnShow)
{
    rig.click(1);
    tickTo(42);
    // Under the rig's deal cells 2k-1 and 2k match, so clicking in order finds all 24 pairs
    // without a miss. The score is 25 + 24 * 3 = 97, and no tick comes after second 42.
    for (int cell = 2; cell <= 48; ++cell)
        rig.click(cell);
    EXPECT_FALSE(rig.clock.enabled());
    EXPECT_EQ(rig.screen.clockText, "42  ");
    EXPECT_EQ(rig.logOf([](auto& e) { return e.rfind("save", 0) == 0; }), (Log{"save 97 42"}));
}

TEST_F(Clock, ALossOnTimeWhileAPairShowsKeepsThePairClosed)
{
    rig.click(1);
    tickTo(998);
    // Cells 1 and 3 hold different pictures, so the flip timer is still pending when the next
    // clock tick ends the game.
    rig.click(3);  // a mismatch with the first card
    rig.clockTick();
    ASSERT_TRUE(rig.state.GameLost);
    rig.log.clear();
    rig.flipTick();
    rig.flipTick();

    // The pair turns face down but takes no picks: a lost game's clock stays off.
    EXPECT_EQ(rig.log, (Log{"cell 3 " + kBack, "cell 1 " + kBack, "flip off", "effect:miss"}));
    EXPECT_EQ(rig.enabledCells(), 0);
    EXPECT_FALSE(rig.flipTimer.enabled());
    EXPECT_EQ(rig.state.FlipTicks, 0);
    EXPECT_FALSE(rig.clock.enabled());
}

}  // namespace
}  // namespace vinkora::testing
