// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>

#include "support/board_rig.h"

namespace vinkora::testing {
namespace {

// Checks that starting a new game leads to the same ready state from every listed phase of an
// earlier game, and what remains when one of its steps fails. Helpers bring a Rig to a phase,
// StartNewGame runs, and expectReady compares score, timers, screen and deal with a fresh game.
// The steps run in a fixed order: music, face, timers, labels, enabling the cells, card backs, and
// the deal last. A failing face or card back stops the sequence there, while failing music is
// reported only after the deal.
void playPerfectGame(Rig& rig)
{
    for (int cell = 1; cell <= 48; ++cell)
        rig.click(cell);
}

// Each round costs one point, so a fresh game takes 25 rounds. It goes through whole flip-backs,
// because the loss comes only when the last pair has turned back.
void loseOnScore(Rig& rig)
{
    // Cells 1 and 3 never match under the all-zero deal.
    while (rig.state.Score > 0)
        rig.missAndTurnBack(1, 3);
}

// Describes a dealt board before its first pick. It asks for 24 pictures twice each and not for a
// given layout, so it holds whatever was drawn.
void expectReady(const Rig& rig)
{
    const GameState& s = rig.state;
    EXPECT_EQ(rig.screen.scoreText, "25        ");
    EXPECT_EQ(rig.screen.clockText, "0    ");
    EXPECT_EQ(rig.screen.face, "paveiksliukai\\vinkora1.bmp");
    for (std::size_t cell = 1; cell <= 48; ++cell) {
        EXPECT_TRUE(rig.screen.enabled[cell]) << "cell " << cell;
        EXPECT_EQ(rig.screen.pictures[cell], kBack) << "cell " << cell;
    }
    EXPECT_FALSE(s.GameStarted);
    EXPECT_FALSE(s.GameWon);
    EXPECT_FALSE(s.GameLost);
    EXPECT_FALSE(rig.flipTimer.enabled());
    EXPECT_FALSE(rig.clock.enabled());
    EXPECT_EQ(s.Score, 25);
    EXPECT_EQ(s.PairsFound, 0);
    EXPECT_EQ(s.ElapsedSeconds, 0);
    EXPECT_EQ(s.FlipTicks, 0);
    EXPECT_EQ(s.FirstCell, 0);
    EXPECT_EQ(s.FirstPick, "");
    std::map<std::string, int> count;
    for (std::size_t cell = 1; cell <= 48; ++cell)
        ++count[s.Board[cell]];
    EXPECT_EQ(count.size(), 24u);
    for (const auto& [picture, n] : count)
        EXPECT_EQ(n, 2) << picture;
}

struct Phase {
    const char* name;
    // Starts from a freshly dealt game, and may leave timers running or cards face up.
    std::function<void(Rig&)> reach;
};

// Test names and failure messages show the row by its name.
void PrintTo(const Phase& row, std::ostream* out)
{
    *out << row.name;
}

class NewGameFrom : public ::testing::TestWithParam<Phase> {};

// Values that no play produces are planted in the fields a new game must leave alone. Finding them
// unchanged afterwards proves that it did not write to them.
TEST_P(NewGameFrom, LeadsToReady)
{
    Rig rig;
    rig.board.StartNewGame();
    GetParam().reach(rig);
    rig.state.CurrentCell = 17;
    rig.state.CurrentPick = "picked";
    rig.state.TimePadding = "  ";
    rig.random.script = {47, 3, 0, 11};  // a different board this time
    // The first deal has already drawn 48 times, so reading must go back to the start for the new
    // script to count from its first entry.
    rig.random.next = 0;

    rig.board.StartNewGame();

    expectReady(rig);
    // The first draw, 47, puts the last pool slot in cell 1. An old board left in place would show
    // a different picture there.
    EXPECT_EQ(rig.state.Board[1], "paveiksliukai\\TRASH16.bmp");
    // Not a new game's business.
    EXPECT_EQ(rig.state.CurrentCell, 17);
    EXPECT_EQ(rig.state.CurrentPick, "picked");
    EXPECT_EQ(rig.state.TimePadding, "  ");
}

INSTANTIATE_TEST_SUITE_P(Phases, NewGameFrom,
                         ::testing::Values(Phase{"ready", [](Rig&) {}},
                                           Phase{"oneCardUp", [](Rig& rig) { rig.click(5); }},
                                           Phase{"pairShowing",
                                                 [](Rig& rig) {
                                                     rig.click(1);
                                                     rig.click(3);
                                                     // One of the two ticks has passed, so the new game
                                                     // finds the flip timer running with a count of 1 and
                                                     // has to clear both.
                                                     rig.flipTick();
                                                 }},
                                           Phase{"clockRunning",
                                                 [](Rig& rig) {
                                                     rig.click(1);
                                                     rig.click(2);
                                                     for (int i = 0; i < 42; ++i)
                                                         rig.clockTick();
                                                 }},
                                           Phase{"won", playPerfectGame}, Phase{"lostOnScore", loseOnScore},
                                           Phase{"lostOnTime",
                                                 [](Rig& rig) {
                                                     rig.click(1);
                                                     // Runs the clock to its limit of 999 seconds with
                                                     // one card still face up.
                                                     while (!rig.state.GameLost)
                                                         rig.clockTick();
                                                 }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(NewGame, AtStartUpRunsEveryStepInOrder)
{
    Rig rig;
    rig.board.StartNewGame();

    Log expected = {"music:start",  "face paveiksliukai\\vinkora1.bmp", "flip off", "clock off", "score '25        '",
                    "clock '0    '"};
    // Enabling and covering are two separate passes. All 48 cells are open before the first card
    // back is set, which decides what a failing card back leaves behind.
    for (int cell = 1; cell <= 48; ++cell)
        expected.push_back("enable " + std::to_string(cell));
    for (int cell = 1; cell <= 48; ++cell)
        expected.push_back("cell " + std::to_string(cell) + " " + kBack);
    EXPECT_EQ(rig.log, expected);
    expectReady(rig);
}

TEST(NewGame, TwoGamesInOneRunContinueOneRandomSequence)
{
    Rig rig;
    rig.board.StartNewGame();
    rig.board.StartNewGame();
    // Two deals of 48 draws each. Index 48 is thus the first draw of the second deal, again with
    // 48 choices.
    ASSERT_EQ(rig.random.asked.size(), 96u);
    EXPECT_EQ(rig.random.asked[48], 48);  // the second deal draws on, it does not start over
}

// A game under way whose new game then fails at one step.
struct Interrupted {
    Rig rig;
    // The deal as it was before the failing call, for checking whether the failure came before or
    // after the cards were dealt anew.
    std::array<std::string, kCellCount + 1> board;

    // Every value differs from a fresh game by the time the failure is planted: 24 points, 1
    // second, the clock running and cell 5 face up. A field that was reset can therefore be told
    // from one that was not.
    explicit Interrupted(const std::string& failingStep)
    {
        rig.board.StartNewGame();
        rig.missAndTurnBack(1, 3);  // 24 points
        rig.clockTick();
        rig.click(5);  // a card waits for its partner
        board = rig.state.Board;
        rig.failures.insert(failingStep);
        // The log then holds only what the failing new game did.
        rig.log.clear();
        EXPECT_THROW(rig.board.StartNewGame(), Error);
    }
};

// A game without its music is still a game: the music's failure is thrown
// once the board is dealt, at start-up too.
TEST(NewGameFailure, MusicStartIsThrownAfterTheDeal)
{
    Interrupted run("music:start");
    const auto& s = run.rig.state;
    EXPECT_EQ(s.Score, 25);
    EXPECT_EQ(s.ElapsedSeconds, 0);
    EXPECT_EQ(s.FirstPick, "");
    EXPECT_FALSE(run.rig.clock.enabled());
    EXPECT_EQ(run.rig.screen.face, "paveiksliukai\\vinkora1.bmp");
    EXPECT_EQ(run.rig.enabledCells(), 48);
    EXPECT_EQ(run.rig.screen.pictures[5], kBack);
    // 48 draws for the first game and 48 for the one whose music failed, so the deal ran to its
    // end.
    EXPECT_EQ(run.rig.random.asked.size(), 96u) << "dealt again";

    // The same failure in the very first game, where no earlier deal could hide a missing one.
    Rig startUp;
    startUp.failures.insert("music:start");
    EXPECT_THROW(startUp.board.StartNewGame(), Error);
    for (std::size_t cell = 1; cell <= 48; ++cell) {
        EXPECT_NE(startUp.state.Board[cell], "");
        EXPECT_EQ(startUp.screen.pictures[cell], kBack);
    }
}

TEST(NewGameFailure, FacePictureResetsOnlyTheStartFlagAndTheWaitingCard)
{
    Interrupted run("paveiksliukai\\vinkora1.bmp");
    const auto& s = run.rig.state;
    EXPECT_FALSE(s.GameStarted);
    EXPECT_EQ(s.FirstPick, "");
    // The score, the count and both timers are reset after the face, so the old game's values
    // remain and its clock runs on.
    EXPECT_EQ(s.Score, 24);
    EXPECT_EQ(s.ElapsedSeconds, 1);
    EXPECT_TRUE(run.rig.clock.enabled());
    EXPECT_EQ(run.rig.screen.scoreText, "24        ");
    EXPECT_EQ(run.rig.screen.clockText, "1    ");
    // The earlier game had already set this face, so it is still on show although loading it again
    // failed.
    EXPECT_EQ(run.rig.screen.face, "paveiksliukai\\vinkora1.bmp");
    EXPECT_EQ(run.rig.screen.pictures[5], s.Board[5]);
    EXPECT_FALSE(run.rig.screen.enabled[5]);
    // Dealing is the last step, so the old layout is untouched.
    EXPECT_EQ(s.Board, run.board);
}

TEST(NewGameFailure, CardBackResetsTheGameButKeepsPicturesAndDeal)
{
    Interrupted run(kBack);
    const auto& s = run.rig.state;
    EXPECT_FALSE(run.rig.flipTimer.enabled());
    EXPECT_FALSE(run.rig.clock.enabled());
    EXPECT_EQ(s.Score, 25);
    EXPECT_EQ(s.ElapsedSeconds, 0);
    EXPECT_EQ(s.FirstPick, "");
    EXPECT_EQ(run.rig.screen.scoreText, "25        ");
    EXPECT_EQ(run.rig.screen.clockText, "0    ");
    // The cells were opened in the pass before the card backs, cell 5 among them.
    EXPECT_EQ(run.rig.enabledCells(), 48);
    EXPECT_EQ(run.rig.screen.pictures[5], s.Board[5]);  // still face up
    EXPECT_EQ(run.rig.screen.pictures[1], kBack);
    // The backs are set before the cards are dealt, so the state is that of a new game over the
    // old layout.
    EXPECT_EQ(s.Board, run.board);
}

TEST(NewGameFailure, AtStartUpTheBoardStaysEmpty)
{
    // Both steps come before the deal, so either one leaves the board undealt and the random
    // source unasked.
    for (const std::string& step : std::vector<std::string>{"paveiksliukai\\vinkora1.bmp", kBack}) {
        Rig rig;
        rig.failures.insert(step);
        EXPECT_THROW(rig.board.StartNewGame(), Error) << step;
        for (std::size_t cell = 1; cell <= 48; ++cell) {
            EXPECT_EQ(rig.state.Board[cell], "") << step;
            EXPECT_EQ(rig.screen.pictures[cell], "") << step;  // the embedded picture
        }
        EXPECT_TRUE(rig.random.asked.empty()) << step;
    }
}

TEST(NewGameFailure, APickOnAnUndealtBoardFailsAndStaysUnevaluated)
{
    Rig rig;
    rig.failures.insert(kBack);
    EXPECT_THROW(rig.board.StartNewGame(), Error);
    // The exception is caught by hand because its text matters too: it shows that the pick failed
    // on the picture's name and not on some other step.
    try {
        // Cell 7 can be picked because the cells were enabled before the card back failed.
        rig.click(7);
        FAIL() << "an empty picture name must not load";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.)");
    }
    EXPECT_EQ(rig.state.CurrentCell, 7);
    EXPECT_EQ(rig.state.CurrentPick, "");
    // As with any card whose picture fails, the cell is closed before loading and evaluation comes
    // after it, so the clock does not start.
    EXPECT_FALSE(rig.screen.enabled[7]);
    EXPECT_FALSE(rig.state.GameStarted);
    EXPECT_FALSE(rig.clock.enabled());
}

}  // namespace
}  // namespace vinkora::testing
