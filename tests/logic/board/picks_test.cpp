// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/board_rig.h"

namespace vinkora::testing {
namespace {

// Each rfind(text, 0) looks at position 0 only, so it is a prefix test: "save 97 2" passes through
// its "save" prefix, while "best-five" and "clock off" must match whole. Entries such as "cell 3
// ..." or "enable 3" are dropped, which lets a test check the order of the larger steps alone.
bool isCallPoint(const std::string& entry)
{
    return entry.rfind("effect:", 0) == 0 || entry.rfind("save", 0) == 0 || entry == "best-five" ||
           entry == "clock off" || entry.rfind("face", 0) == 0;
}

class Picks : public ::testing::Test {
protected:
    void SetUp() override { rig.newGame(); }  // all-zero deal: cells 2k-1, 2k match
    Rig rig;
};

TEST_F(Picks, APerfectGameWinsWith97Points)
{
    // Cells 1 to 46 are clicked in order, so each odd cell is followed by its match and 23 pairs
    // are found without a miss.
    for (int cell = 1; cell <= 46; ++cell)
        rig.click(cell);
    rig.clockTick();
    rig.clockTick();
    rig.click(47);
    // Clearing here, after the 47th card, leaves only what the winning click itself logs.
    rig.log.clear();
    rig.click(48);

    // A game starts at 25 points and a match adds 3: 25 + 24 * 3 = 97.
    EXPECT_EQ(rig.state.Score, 97);
    EXPECT_EQ(rig.state.PairsFound, 24);
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_FALSE(rig.state.GameLost);
    EXPECT_EQ(rig.screen.scoreText, "97        ");
    EXPECT_EQ(rig.enabledCells(), 0);
    for (std::size_t cell = 1; cell <= 48; ++cell)
        EXPECT_EQ(rig.screen.pictures[cell], rig.state.Board[cell]);
    // The save entry carries the score and then the two clock ticks made above. The list also
    // fixes the order: the clock stops before the save.
    EXPECT_EQ(rig.logOf(isCallPoint), (Log{"effect:match", "face paveiksliukai\\vinkora.bmp", "clock off", "save 97 2",
                                           "effect:win", "best-five"}));
    EXPECT_EQ(rig.state.FirstCell, 48);
    EXPECT_FALSE(rig.clock.enabled());
}

TEST_F(Picks, EachMissLowersTheFinalScoreByOne)
{
    for (int misses : {1, 2, 7}) {
        // A fresh deal each round keeps the misses of one round out of the next score.
        rig.newGame();
        for (int i = 0; i < misses; ++i)
            rig.missAndTurnBack(1, 3);
        // Cells 1 and 3 were missed earlier but have turned back, so this pass can still find all
        // 24 pairs. With 7 misses the score is 25 - 7 + 72 = 90.
        for (int cell = 1; cell <= 48; ++cell)
            rig.click(cell);
        EXPECT_TRUE(rig.state.GameWon) << misses;
        EXPECT_EQ(rig.state.Score, 97 - misses) << misses;
    }
}

TEST_F(Picks, AMismatchShowsThePairForTwoTicksAndRefusesEveryClick)
{
    rig.click(1);
    rig.click(3);
    EXPECT_EQ(rig.screen.scoreText, "24        ");  // lowered at once
    EXPECT_TRUE(rig.flipTimer.enabled());
    EXPECT_EQ(rig.screen.pictures[1], rig.state.Board[1]);
    EXPECT_EQ(rig.screen.pictures[3], rig.state.Board[3]);

    // Calls the board directly, so a refusal must come from the board itself and not from a
    // disabled cell. The count of 46 is the 48 cells less the two face up.
    auto everyClickRefused = [&] {
        const GameState before = rig.state;
        for (int cell = 1; cell <= 48; ++cell)
            rig.board.RevealCell(cell);  // even cells that are enabled
        EXPECT_EQ(rig.state.CurrentCell, before.CurrentCell);
        EXPECT_EQ(rig.state.FirstPick, before.FirstPick);
        EXPECT_EQ(rig.state.Score, before.Score);
        EXPECT_EQ(rig.enabledCells(), 46);
    };
    everyClickRefused();
    rig.flipTick();
    EXPECT_EQ(rig.state.FlipTicks, 1);
    EXPECT_EQ(rig.screen.pictures[1], rig.state.Board[1]);
    everyClickRefused();
    // The miss effect belongs to the second tick, so nothing of it may be logged yet.
    EXPECT_TRUE(rig.logOf([](auto& e) { return e == "effect:miss"; }).empty());

    rig.log.clear();
    rig.flipTick();
    EXPECT_EQ(rig.log, (Log{"cell 3 " + kBack, "enable 3", "cell 1 " + kBack, "enable 1", "flip off", "effect:miss"}));
    EXPECT_EQ(rig.state.FlipTicks, 0);
    EXPECT_EQ(rig.enabledCells(), 48);

    rig.click(1);
    rig.click(2);  // clicks count again
    EXPECT_EQ(rig.state.PairsFound, 1);
    // 25 - 1 for the miss + 3 for the match.
    EXPECT_EQ(rig.state.Score, 27);
}

TEST_F(Picks, TheLastPointLostEndsTheGameWhenThePairTurnsBack)
{
    // 24 misses take 25 points down to 1; the pair at 5 and 6 lifts that to 4, and three more
    // misses bring it back to 1.
    for (int i = 0; i < 24; ++i)
        rig.missAndTurnBack(1, 3);
    rig.click(5);  // a pair found on the way changes nothing here
    rig.click(6);
    ASSERT_EQ(rig.state.Score, 4);
    for (int i = 0; i < 3; ++i)
        rig.missAndTurnBack(1, 3);
    ASSERT_EQ(rig.state.Score, 1);

    rig.click(7);
    rig.click(9);
    EXPECT_EQ(rig.screen.scoreText, "0        ");
    // The score already shows 0, but the loss waits for the second flip tick, when the pair turns
    // back.
    EXPECT_FALSE(rig.state.GameLost);
    rig.flipTick();
    EXPECT_FALSE(rig.state.GameLost);
    rig.log.clear();
    rig.flipTick();

    Log expected = {"cell 9 " + kBack, "enable 9", "cell 7 " + kBack, "enable 7", "flip off", "effect:miss"};
    const Log loss = loseGameSteps();
    // Comparing the whole log proves that the losing steps come after both cards are turned back
    // and the miss effect has run.
    expected.insert(expected.end(), loss.begin(), loss.end());
    EXPECT_EQ(rig.log, expected);
    EXPECT_TRUE(rig.state.GameLost);
    EXPECT_EQ(rig.state.Score, 0);
    EXPECT_EQ(rig.enabledCells(), 0);
    EXPECT_EQ(rig.screen.pictures[5], rig.state.Board[5]);  // the found pair stays face up
}

TEST_F(Picks, AFaceUpOrMatchedCardTakesNoSecondPick)
{
    rig.click(1);
    // Were this click counted, the card would be compared with its own picture.
    rig.click(1);  // face up, disabled: the click never arrives
    EXPECT_EQ(rig.state.Score, 25);
    EXPECT_EQ(rig.state.FirstPick, rig.state.Board[1]);
    rig.click(2);
    rig.click(1);
    rig.click(2);
    EXPECT_EQ(rig.state.PairsFound, 1);
    EXPECT_EQ(rig.state.FirstPick, "");
    EXPECT_FALSE(rig.screen.enabled[1]);
    EXPECT_FALSE(rig.screen.enabled[2]);
}

TEST_F(Picks, MatchingIsByTheExactPictureName)
{
    // Only the letter case is changed, so a comparison that ignores case would count a pair here;
    // 24 points shows that a miss was charged.
    rig.state.Board[3] = "paveiksliukai\\TECH16.bmp";  // same file on a careless system, not the same card
    rig.click(1);
    rig.click(3);
    EXPECT_EQ(rig.state.PairsFound, 0);
    EXPECT_EQ(rig.state.Score, 24);
}

TEST_F(Picks, FirstCellFollowsTheTurn)
{
    rig.click(4);
    EXPECT_EQ(rig.state.FirstCell, 4);
    rig.click(3);  // a match: FirstCell moves to the second card
    EXPECT_EQ(rig.state.FirstCell, 3);
    rig.click(10);
    rig.click(12);  // a mismatch keeps the first card for the flip-back
    EXPECT_EQ(rig.state.FirstCell, 10);
    EXPECT_EQ(rig.state.CurrentCell, 12);
}

TEST_F(Picks, EveryPickThatFindsTheClockOffStartsIt)
{
    EXPECT_FALSE(rig.clock.enabled());
    rig.click(1);
    EXPECT_TRUE(rig.state.GameStarted);
    EXPECT_TRUE(rig.clock.enabled());
    rig.clock.setEnabled(false);  // as a menu window leaves it
    // Drops the entries logged so far, so the single "clock on" expected below can come only from
    // the pick of cell 2.
    rig.log.clear();
    rig.click(2);
    EXPECT_TRUE(rig.clock.enabled());
    rig.click(5);  // already running: left alone, not restarted
    EXPECT_EQ(rig.logOf([](auto& e) { return e.rfind("clock ", 0) == 0 && e.find('\'') == std::string::npos; }),
              (Log{"clock on"}));
}

TEST_F(Picks, APickWithNoPointsLeftIsShownButNotCounted)
{
    // Set by hand, because a score that reaches 0 through misses ends the game. Cells 1 and 2 do
    // match, so the unchanged pair count and score come from the empty score and not from a miss.
    rig.state.Score = 0;
    rig.click(1);
    rig.click(2);
    EXPECT_EQ(rig.screen.pictures[2], rig.state.Board[2]);
    EXPECT_FALSE(rig.screen.enabled[2]);
    EXPECT_EQ(rig.state.FirstPick, "");
    EXPECT_EQ(rig.state.PairsFound, 0);
    EXPECT_EQ(rig.state.Score, 0);
    EXPECT_TRUE(rig.clock.enabled());
    EXPECT_FALSE(rig.flipTimer.enabled());
}

}  // namespace
}  // namespace vinkora::testing
