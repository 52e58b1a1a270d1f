// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/board_rig.h"

namespace vinkora::testing {
namespace {

// Plays the all-zero deal up to the 24th pair, with a clock second on the way.
void playToTheLastPair(Rig& rig)
{
    // Cells 2k-1 and 2k match under this deal, so these clicks find 23 pairs in a row and leave no
    // flip-back pending.
    for (int cell = 1; cell <= 46; ++cell)
        rig.click(cell);
    rig.clockTick();
    // Opens the first card of the last pair. The click on 48 that wins the game is left to the
    // caller, so a failure can be planted just before it.
    rig.click(47);
}

// One row of the table of failures that stop their sequence at once. The steps before the failing
// one must have taken effect and the later ones must not, which is what the row's check looks at.
struct FailingStep {
    const char* name;
    std::string step;                  // what fails
    std::function<void(Rig&)> before;  // reaching the point, with nothing failing
    std::function<void(Rig&)> act;     // the call that meets the failure
    // Runs with the failure still in place, so it may only look at the rig, which it gets as
    // const.
    std::function<void(const Rig&)> check;
};

// Test names and failure messages show the row by its name.
void PrintTo(const FailingStep& row, std::ostream* out)
{
    *out << row.name;
}

// Carries only the row. The test builds its own Rig, so nothing is left over from one row to the
// next.
class FailingStepOfATurn : public ::testing::TestWithParam<FailingStep> {};

// The failure is planted after the lead-up has run, so a step that also occurs during the new game
// or the earlier clicks cannot fail too soon.
TEST_P(FailingStepOfATurn, EndsItsSequenceThere)
{
    const auto& row = GetParam();
    Rig rig;
    rig.newGame();
    row.before(rig);
    rig.failures.insert(row.step);
    EXPECT_THROW(row.act(rig), Error);
    row.check(rig);
}

// Matches entries by how they begin, because many carry values after their name: "save" finds
// "save 97 1". It searches the log since it was last cleared, not just the last call.
bool logged(const Rig& rig, const std::string& prefix)
{
    for (const auto& entry : rig.log)
        if (entry.rfind(prefix, 0) == 0)
            return true;
    return false;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingStepOfATurn,
    ::testing::Values(FailingStep{"cardPicture", "paveiksliukai\\chem16.bmp", [](Rig&) {},
                                  [](Rig& rig) { rig.click(3); },
                                  [](const Rig& rig) {
                                      // The pick is recorded and the cell disabled before the
                                      // picture loads, so both remain after the failure.
                                      EXPECT_EQ(rig.state.CurrentCell, 3);
                                      EXPECT_EQ(rig.state.CurrentPick, "paveiksliukai\\chem16.bmp");
                                      EXPECT_FALSE(rig.screen.enabled[3]);
                                      EXPECT_EQ(rig.screen.pictures[3], kBack);  // its previous picture
                                      EXPECT_FALSE(rig.state.GameStarted);       // not evaluated
                                      // The clock starts when the first card is evaluated, which
                                      // comes after the picture has loaded.
                                      EXPECT_FALSE(rig.clock.enabled());
                                      EXPECT_EQ(rig.state.FirstPick, "");
                                  }},
                      FailingStep{"saveLastResult", "save", playToTheLastPair, [](Rig& rig) { rig.click(48); },
                                  [](const Rig& rig) {
                                      // The win flag, the win face and the stop of the clock come
                                      // before the save, while the win effect and the best-five
                                      // window come after it.
                                      EXPECT_TRUE(rig.state.GameWon);
                                      EXPECT_EQ(rig.screen.face, "paveiksliukai\\vinkora.bmp");
                                      EXPECT_FALSE(rig.clock.enabled());
                                      EXPECT_FALSE(logged(rig, "effect:win"));
                                      EXPECT_FALSE(logged(rig, "best-five"));
                                  }},
                      FailingStep{"lossFace", "paveiksliukai\\vinkora2.bmp", [](Rig& rig) { rig.click(1); },
                                  [](Rig& rig) { rig.board.LoseGame(); },
                                  [](const Rig& rig) {
                                      EXPECT_TRUE(rig.state.GameLost);
                                      EXPECT_FALSE(rig.clock.enabled());
                                      // Cell 1 was closed by its own pick. The other 47 would have
                                      // been closed after the face changed, a step the failure
                                      // cuts off.
                                      EXPECT_EQ(rig.enabledCells(), 47);
                                      EXPECT_FALSE(logged(rig, "effect:loss"));
                                  }}),
    [](const auto& param) { return std::string(param.param.name); });

// What only shows the turn's outcome, the match and win effects and the win
// face, fails without stopping the turn: the won result is saved and the
// best-five window opens, and every failure is thrown once the turn is over.
struct CarriedStep {
    const char* name;
    // All of these are in place during the same click, so a row can make several steps of one turn
    // fail together.
    Failures steps;                     // what fails
    std::function<void(Rig&)> before;   // reaching the point, with nothing failing
    int cell;                           // the click that meets the failures
    std::vector<std::string> messages;  // thrown, in this order
    std::function<void(const Rig&)> check;
};

void PrintTo(const CarriedStep& row, std::ostream* out)
{
    *out << row.name;
}

// The messages of what the call threw, one for each failure.
std::vector<std::string> thrownBy(const std::function<void()>& call)
{
    // Turns whatever the call throws into a plain list of messages that can be compared with the
    // row's list. A turn may throw one error or an ErrorList holding several, and both forms come
    // back the same way.
    try {
        call();
    } catch (const ErrorList& list) {
        std::vector<std::string> messages;
        for (const std::exception_ptr& error : list.errors()) {
            try {
                // An exception_ptr cannot be read directly, so each one is thrown again here just
                // to get at its message.
                std::rethrow_exception(error);
            } catch (const std::exception& each) {
                messages.push_back(each.what());
            }
        }
        return messages;
    } catch (const std::exception& error) {
        return {error.what()};
    }
    // Reached when nothing was thrown. The empty list then differs from the expected messages, so
    // the row fails instead of passing unnoticed.
    return {};
}

// Fits a game led up by playToTheLastPair and won by the click on 48: 25 + 24 * 3 = 97 points and
// the one second ticked on the way. The filtered log must match exactly, so a second save, or a
// window opened before the save, also fails.
void expectWonAndSaved(const Rig& rig)
{
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_FALSE(rig.clock.enabled());
    EXPECT_EQ(rig.logOf([](const std::string& entry) { return entry.rfind("save", 0) == 0 || entry == "best-five"; }),
              (Log{"save 97 1", "best-five"}));
}

// Like the fixture above it holds only the row, but with failures that the turn carries to its
// end.
class FailingShowOfATurn : public ::testing::TestWithParam<CarriedStep> {};

TEST_P(FailingShowOfATurn, IsThrownAfterTheTurn)
{
    const auto& row = GetParam();
    Rig rig;
    rig.newGame();
    row.before(rig);
    // Replaces the whole set after the lead-up, so the earlier matches of playToTheLastPair run
    // without a failing effect.
    rig.failures = row.steps;
    // The comparison covers number, text and order, so a failure that is lost, doubled or reported
    // out of turn shows up.
    EXPECT_EQ(thrownBy([&] { rig.click(row.cell); }), row.messages);
    row.check(rig);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingShowOfATurn,
    ::testing::Values(
        CarriedStep{"matchEffect",
                    {"effect:match"},
                    [](Rig& rig) { rig.click(5); },
                    6,
                    {"Media error: effect:match"},
                    [](const Rig& rig) {
                        // The pair counts in full although its effect failed: 25 + 3 points.
                        EXPECT_EQ(rig.state.Score, 28);
                        EXPECT_EQ(rig.state.PairsFound, 1);
                        EXPECT_EQ(rig.screen.scoreText, "28        ");
                        EXPECT_EQ(rig.state.FirstPick, "");
                        // FirstCell keeps the number of the card picked last even after a match,
                        // so a value other than 0 does not mean that a card is waiting.
                        EXPECT_EQ(rig.state.FirstCell, 6);
                    }},
        CarriedStep{"matchEffectAtTheLastPair",
                    {"effect:match"},
                    playToTheLastPair,
                    48,
                    {"Media error: effect:match"},
                    [](const Rig& rig) {
                        expectWonAndSaved(rig);
                        // The failed match effect does not hold back the win effect, which is
                        // attempted later in the same turn.
                        EXPECT_TRUE(logged(rig, "effect:win"));
                    }},
        CarriedStep{"winFace",
                    {"paveiksliukai\\vinkora.bmp"},
                    playToTheLastPair,
                    48,
                    {"Cannot open file paveiksliukai\\vinkora.bmp"},
                    [](const Rig& rig) {
                        expectWonAndSaved(rig);
                        // The face that could not be replaced stays as the new game set it.
                        EXPECT_EQ(rig.screen.face, "paveiksliukai\\vinkora1.bmp");
                        EXPECT_TRUE(logged(rig, "effect:win"));
                    }},
        CarriedStep{"winEffect", {"effect:win"}, playToTheLastPair, 48, {"Media error: effect:win"}, expectWonAndSaved},
        CarriedStep{
            "allThree",
            {"effect:match", "paveiksliukai\\vinkora.bmp", "effect:win"},
            playToTheLastPair,
            48,
            {"Media error: effect:match", "Cannot open file paveiksliukai\\vinkora.bmp", "Media error: effect:win"},
            expectWonAndSaved},
        CarriedStep{"winFaceThenTheSave",
                    {"paveiksliukai\\vinkora.bmp", "save"},
                    playToTheLastPair,
                    48,
                    {"Cannot open file paveiksliukai\\vinkora.bmp", "File access denied"},
                    [](const Rig& rig) {
                        // The save is not a carried step. Its failure ends the turn there, but the
                        // face's failure collected earlier is still reported, ahead of it.
                        EXPECT_TRUE(rig.state.GameWon);
                        EXPECT_FALSE(rig.clock.enabled());
                        EXPECT_FALSE(logged(rig, "effect:win"));
                        EXPECT_FALSE(logged(rig, "best-five")) << "nothing saved to rank";
                    }}),
    [](const auto& param) { return std::string(param.param.name); });

// A failing flip-back is reported, and the turn still comes back to play.
class FailingFlipBack : public ::testing::TestWithParam<const char*> {};

// The second pick charges the point and starts the flip timer, and the second tick turns the
// cards. What matters here is that the timer and its count are reset even when that tick throws.
TEST_P(FailingFlipBack, LeavesTheTurnPlayable)
{
    Rig rig;
    rig.newGame();
    rig.click(1);
    rig.click(3);
    rig.flipTick();
    // Planted between the two ticks, so that only the one that turns the cards meets it.
    rig.failures.insert(GetParam());
    EXPECT_THROW(rig.flipTick(), Error);
    EXPECT_FALSE(rig.flipTimer.enabled());
    // A count left over here would make the next mismatch turn back after too few ticks.
    EXPECT_EQ(rig.state.FlipTicks, 0);

    rig.failures.clear();
    rig.click(5);
    rig.click(7);  // the next mismatch turns back as usual
    // Two misses at one point each: 25 - 2 = 23. The point is already gone at the second pick,
    // before either tick of the flip-back.
    EXPECT_EQ(rig.state.Score, 23);
    rig.flipTick();
    rig.flipTick();
    EXPECT_EQ(rig.screen.pictures[5], kBack);
    EXPECT_EQ(rig.screen.pictures[7], kBack);
    // Cells 9 and 10 match, which shows that a pair can still be found after the failure.
    rig.click(9);
    rig.click(10);
    EXPECT_EQ(rig.state.PairsFound, 1);
}

// In an ordinary flip-back the card pictures change before the timer is switched off and the
// effect plays after it, so the two rows fail on either side of that step.
INSTANTIATE_TEST_SUITE_P(Steps, FailingFlipBack, ::testing::Values("paveiksliukai\\knopka.bmp", "effect:miss"));

// A failing face picture can leave an ended game with cells open to picks. A
// pick there turns its card, and the clock of the ended game stays off.
struct EndedGame {
    const char* name;
    std::function<void(Rig&)> end;  // ends the game with the loss face failing
    int cell;                       // an open, face-down cell picked afterwards
};

void PrintTo(const EndedGame& row, std::ostream* out)
{
    *out << row.name;
}

// The test makes its own Rig, and the row brings only the way the game ends and the cell to pick.
class APickInAnEndedGame : public ::testing::TestWithParam<EndedGame> {};

TEST_P(APickInAnEndedGame, LeavesTheClockOff)
{
    const auto& row = GetParam();
    Rig rig;
    rig.newGame();
    rig.failures.insert("paveiksliukai\\vinkora2.bmp");
    EXPECT_THROW(row.end(rig), Error);
    ASSERT_TRUE(rig.state.GameLost);
    // Without an open cell the click would do nothing and the checks below would pass without
    // proving a thing, so this stops the test.
    ASSERT_TRUE(rig.screen.enabled[static_cast<std::size_t>(row.cell)]);
    // The first card of the game had switched the clock on. That entry has to go before the log is
    // searched for a new one.
    rig.log.clear();

    rig.click(row.cell);
    EXPECT_EQ(rig.screen.pictures[static_cast<std::size_t>(row.cell)],
              rig.state.Board[static_cast<std::size_t>(row.cell)]);
    EXPECT_FALSE(rig.clock.enabled());
    // The timer's state alone would miss a clock that was switched on and off again within the
    // click, but the log would show it.
    EXPECT_FALSE(logged(rig, "clock on"));
}

INSTANTIATE_TEST_SUITE_P(LossFaceMissing, APickInAnEndedGame,
                         ::testing::Values(EndedGame{"onScore",
                                                     [](Rig& rig) {
                                                         // With one point left, a single mismatch brings the
                                                         // score to 0, and the loss follows when the pair
                                                         // turns back.
                                                         rig.state.Score = 1;
                                                         rig.missAndTurnBack(1, 3);
                                                     },
                                                     5},
                                           EndedGame{"onTime",
                                                     [](Rig& rig) {
                                                         rig.click(1);
                                                         // The tick that reaches 999 throws from inside the
                                                         // loss, so the loop is left by the exception and not
                                                         // by its condition.
                                                         while (rig.clock.enabled())
                                                             rig.clockTick();
                                                     },
                                                     3}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vinkora::testing
