// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/board_rig.h"

namespace vinkora::testing {
namespace {

// All that a pause may not change: the game's state but the pause, what the
// screen shows, and the timers.
struct Snapshot {
    GameState state;
    FakeScreen::Shown screen;
    // Taken as they are, unlike the pause fields. Two snapshots can therefore only match if both
    // were taken while paused or both while not paused.
    bool flipOn, clockOn;

    explicit Snapshot(const Rig& rig)
        : state(rig.state), screen(rig.screen.shown()), flipOn(rig.flipTimer.enabled()), clockOn(rig.clock.enabled())
    {
        // The copies lose their pause marks, so a pause as such never counts as a difference.
        state.Paused = false;
        state.FlipBackHeld = false;
    }
    // The defaulted comparison covers each member, so a field added to the state is compared
    // without a change here.
    bool operator==(const Snapshot&) const = default;
};

class Pause : public ::testing::Test {
protected:
    void SetUp() override { rig.newGame(); }  // all-zero deal: cells 2k-1, 2k match
    void togglePause() { rig.board.TogglePause(); }
    Rig rig;
};

TEST_F(Pause, StopsTheClockAndCoversTheBoard)
{
    rig.click(1);
    rig.clockTick();
    rig.log.clear();
    togglePause();
    EXPECT_TRUE(rig.state.Paused);
    // No flip-back was pending, so the flip timer gets no entry. The clock stops before the cover
    // goes on.
    EXPECT_EQ(rig.log, (Log{"clock off", "cover on"}));
    EXPECT_TRUE(rig.screen.covered);
    EXPECT_EQ(rig.screen.clockText, "1    ");
    EXPECT_EQ(rig.screen.pictures[1], rig.state.Board[1]);  // face up under the cover
}

// A tick that comes while paused, of either timer, and every pick change
// nothing: the time passed in does not count.
TEST_F(Pause, APausedGameTakesNoPickAndNoTick)
{
    rig.click(1);
    rig.click(3);  // a mismatch waits to turn back
    // Leaves the count at 1, one tick short of turning the pair back, so a single tick let through
    // during the pause would show.
    rig.board.FlipBackTick();
    togglePause();
    const Snapshot before(rig);
    rig.log.clear();
    // The board is called directly here and below. The rig's own ticks would deliver nothing from
    // the stopped timers, and the board's refusal would go untested.
    for (int second = 0; second < 5; ++second)
        rig.board.ClockTick();
    // Far more than the two ticks a flip-back needs.
    for (int tick = 0; tick < 10; ++tick)
        rig.board.FlipBackTick();
    for (int cell = 1; cell <= kCellCount; ++cell)
        rig.board.RevealCell(cell);  // even the enabled ones
    EXPECT_EQ(rig.log, Log{});
    EXPECT_TRUE(Snapshot(rig) == before);
    EXPECT_EQ(rig.state.ElapsedSeconds, 0);
    EXPECT_EQ(rig.state.FlipTicks, 1);
}

TEST_F(Pause, GoingOnStartsAFreshSecondFromTheFigureWhereItStopped)
{
    rig.click(1);
    // 42 is just a figure well into the game. Going on must count from it, so the next label is 43
    // and not 1.
    for (int second = 0; second < 42; ++second)
        rig.clockTick();
    togglePause();
    rig.log.clear();
    togglePause();
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_EQ(rig.log, (Log{"cover off", "clock on"}));  // switched on afresh: a full second to the next tick
    rig.clockTick();
    EXPECT_EQ(rig.screen.clockText, "43  ");
}

TEST_F(Pause, APendingFlipBackWaitsAndCompletesAfterGoingOn)
{
    // Pauses once before the first tick of the flip-back and once between its two ticks.
    for (const int ticksBefore : {0, 1}) {
        SCOPED_TRACE(ticksBefore);
        rig.newGame();
        rig.click(1);
        rig.click(3);
        for (int tick = 0; tick < ticksBefore; ++tick)
            rig.flipTick();
        togglePause();
        EXPECT_FALSE(rig.flipTimer.enabled());
        // Remembers that the flip timer was running, since the stopped timer itself can no longer
        // tell. Going on uses it to switch the timer back on.
        EXPECT_TRUE(rig.state.FlipBackHeld);
        rig.log.clear();
        togglePause();
        EXPECT_EQ(rig.log, (Log{"cover off", "flip on", "clock on"}));
        EXPECT_EQ(rig.screen.pictures[3], rig.state.Board[3]);  // the pair still shows
        // Only the ticks still missing are delivered: two when none came before the pause, one
        // when one did. The count must survive the pause for this to be enough.
        for (int tick = ticksBefore; tick < 2; ++tick)
            rig.flipTick();
        EXPECT_EQ(rig.screen.pictures[1], kBack);
        EXPECT_EQ(rig.screen.pictures[3], kBack);
        EXPECT_TRUE(rig.screen.enabled[1] && rig.screen.enabled[3]);
        EXPECT_TRUE(Logs(rig.log, "effect:miss"));
        EXPECT_FALSE(rig.flipTimer.enabled());
    }
}

TEST_F(Pause, TheLastPointsLossComesAfterGoingOnNotUnderTheCover)
{
    // One point left, so the mismatch below uses it up. The loss itself waits for the end of the
    // flip-back, which the pause now holds up.
    rig.state.Score = 1;
    rig.click(1);
    rig.click(3);
    togglePause();
    // Two ticks would normally end the game here. Under the cover they must not count.
    rig.board.FlipBackTick();
    rig.board.FlipBackTick();
    EXPECT_FALSE(rig.state.GameLost);
    togglePause();
    rig.flipTick();
    rig.flipTick();
    EXPECT_TRUE(rig.state.GameLost);
    EXPECT_FALSE(rig.clock.enabled());
}

TEST_F(Pause, OnlyAGameUnderWayPauses)
{
    const std::pair<const char*, std::function<void(Rig&)>> phases[] = {
        {"before the first card", [](Rig&) {}},
        {"won",
         [](Rig& r) {
             for (int cell = 1; cell <= kCellCount; ++cell)
                 r.click(cell);
         }},
        {"lost",
         [](Rig& r) {
             while (r.state.Score > 0)
                 r.missAndTurnBack(1, 3);
         }},
    };
    for (const auto& [name, reach] : phases) {
        rig.newGame();
        reach(rig);
        const Snapshot before(rig);
        rig.log.clear();
        // Both ways into a pause are tried. If the first one had paused, the toggle would have
        // taken it back, but the empty log would still give it away.
        rig.board.Pause();
        togglePause();
        EXPECT_FALSE(rig.state.Paused) << name;
        EXPECT_EQ(rig.log, Log{}) << name;
        EXPECT_TRUE(Snapshot(rig) == before) << name;
    }
    // Under way from the first card: with the clock running, and with it
    // stopped by a menu window that failed to show.
    rig.newGame();
    rig.click(1);
    // A stopped clock does not mean that no game is under way, so the pause cannot be decided by
    // whether the clock runs.
    rig.clock.setEnabled(false);
    togglePause();
    EXPECT_TRUE(rig.state.Paused);
}

TEST_F(Pause, ANewGameIsDealtUnpaused)
{
    rig.click(1);
    rig.click(3);
    togglePause();
    rig.log.clear();
    rig.board.StartNewGame();
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_FALSE(rig.state.FlipBackHeld);
    EXPECT_FALSE(rig.screen.covered);
    // Ending the pause switched the flip timer on again, so the new game has to switch it off
    // afterwards and clear its count.
    EXPECT_FALSE(rig.flipTimer.enabled());
    EXPECT_FALSE(rig.clock.enabled());
    EXPECT_EQ(rig.state.FlipTicks, 0);
    // The held flip-back given back, then cancelled by the deal.
    EXPECT_EQ(rig.log.at(0), "cover off");
    EXPECT_EQ(rig.log.at(1), "flip on");
    EXPECT_EQ(rig.screen.pictures[1], kBack);
    // A first pick starts the clock as in any new game, so nothing of the pause still blocks
    // picks.
    rig.click(5);
    EXPECT_TRUE(rig.clock.enabled());
}

TEST_F(Pause, AFailedNewGameLeavesTheOldGameUncoveredWithItsFlipBack)
{
    rig.click(1);
    rig.click(3);
    togglePause();
    // The face is set after the pause has ended but before the timers are switched off, so this
    // failure lands between the two.
    rig.failures.insert("paveiksliukai\\vinkora1.bmp");
    EXPECT_THROW(rig.board.StartNewGame(), Error);
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_FALSE(rig.screen.covered);
    // The flip timer was given back with the end of the pause and not yet cancelled, so the old
    // pair can still turn back.
    EXPECT_TRUE(rig.flipTimer.enabled());
    rig.flipTick();
    rig.flipTick();
    EXPECT_EQ(rig.screen.pictures[3], kBack);
}

TEST_F(Pause, AThousandPausesChangeNothingButThePause)
{
    // Moments with different timers at work: the clock alone with a card waiting, the clock after
    // a match, and both timers with a flip-back half done.
    const std::pair<const char*, std::function<void(Rig&)>> moments[] = {
        {"one card up", [](Rig& r) { r.click(1); }},
        {"a pair found",
         [](Rig& r) {
             r.click(1);
             r.click(2);
             r.clockTick();
         }},
        {"a pair turning back",
         [](Rig& r) {
             r.click(1);
             r.click(3);
             r.flipTick();
         }},
    };
    for (const auto& [name, reach] : moments) {
        rig.newGame();
        reach(rig);
        const Snapshot before(rig);
        // Each round pauses and goes on again, so it ends as it began. Repeating it lets even a
        // small change per round add up to a visible difference.
        for (int i = 0; i < 1000; ++i) {
            togglePause();
            ASSERT_TRUE(rig.state.Paused) << name << " " << i;
            togglePause();
            ASSERT_FALSE(rig.state.Paused) << name << " " << i;
        }
        EXPECT_TRUE(Snapshot(rig) == before) << name;
        EXPECT_FALSE(rig.screen.covered) << name;
    }
}

}  // namespace
}  // namespace vinkora::testing
