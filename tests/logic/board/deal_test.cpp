// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "board/deal.h"
#include "board/time_seeded_random.h"
#include "support/board_rig.h"

namespace vinkora::testing {
namespace {

// Checks how the 48 cells are filled from the picture pool, with scripted draws where the exact
// layout matters and seeded ones where only the pairing does. FillPicturePool must run before
// Deal, which takes one drawn entry of the pool for each cell in turn. The entries behind a drawn
// one move up, so the next draw has one choice fewer. Scripted draws that run out continue as
// zeros, so a test lists only the leading draws it cares about.
std::array<std::string, kCellCount + 1> dealWith(std::vector<int> draws)
{
    GameState state;
    ScriptedRandom random;
    random.script = std::move(draws);
    FillPicturePool(state);
    Deal(state, random);
    return state.Board;
}

std::string face(std::size_t k)
{
    return std::string(PictureFiles[k]);
}

TEST(Deal, AsksForOneFewerChoiceAtEachDraw)
{
    GameState state;
    ScriptedRandom random;
    FillPicturePool(state);
    Deal(state, random);
    ASSERT_EQ(random.asked.size(), 48u);
    // Draw 1 chooses among 48 entries, draw 2 among 47, and draw 48 has a single one left.
    for (int d = 1; d <= 48; ++d)
        EXPECT_EQ(random.asked[static_cast<std::size_t>(d - 1)], 49 - d) << "draw " << d;
}

TEST(Deal, PoolHoldsEachPictureInTwoNeighbouringSlots)
{
    GameState state;
    FillPicturePool(state);
    for (std::size_t k = 0; k < 24; ++k) {
        EXPECT_EQ(state.PicturePool[2 * k], face(k));
        EXPECT_EQ(state.PicturePool[2 * k + 1], face(k));
    }
    // Slot 12 is the first copy of picture 6, and slot 47 the second copy of picture 23, the last.
    EXPECT_EQ(state.PicturePool[12], "paveiksliukai\\Financ16.bmp");
    EXPECT_EQ(state.PicturePool[47], "paveiksliukai\\TRASH16.bmp");
}

TEST(Deal, AllZeroDrawsLayThePoolInOrder)
{
    const auto board = dealWith({});
    // Integer division pairs the cells: 1 and 2 give picture 0, 3 and 4 give picture 1, 47 and 48
    // give picture 23.
    for (std::size_t cell = 1; cell <= 48; ++cell)
        EXPECT_EQ(board[cell], face((cell - 1) / 2)) << "cell " << cell;
}

TEST(Deal, AFirstDrawOf47MovesNothing)
{
    // Slot 47 goes to cell 1; the live entries 0 to 46 keep their places.
    const auto board = dealWith({47});
    EXPECT_EQ(board[1], "paveiksliukai\\TRASH16.bmp");
    // With one cell used up, the pairs shift by one: cells 2 and 3 show picture 0, and cell 48
    // gets slot 46, the other copy of picture 23.
    for (std::size_t cell = 2; cell <= 48; ++cell)
        EXPECT_EQ(board[cell], face((cell - 2) / 2)) << "cell " << cell;
}

TEST(Deal, HighestDrawsLayThePoolBackwards)
{
    std::vector<int> draws;
    for (int d = 1; d <= 48; ++d)
        draws.push_back(48 - d);  // the last live entry each time; the last draw is 0
    const auto board = dealWith(draws);
    // Cell 1 gets slot 47, picture 23, and cell 48 gets slot 0, picture 0.
    for (std::size_t cell = 1; cell <= 48; ++cell)
        EXPECT_EQ(board[cell], face((48 - cell) / 2)) << "cell " << cell;
}

TEST(Deal, ADrawFromTheMiddleClosesTheGap)
{
    // Cell 1 takes slot 5 (earth); the rest follow in pool order without it.
    const auto board = dealWith({5});
    EXPECT_EQ(board[1], face(2));
    EXPECT_EQ(board[2], face(0));
    // Cells 2 to 6 take slots 0 to 4, so cell 5 holds slot 3, the second copy of picture 1.
    EXPECT_EQ(board[5], face(1));
    EXPECT_EQ(board[6], face(2));  // slot 4, the other earth
    EXPECT_EQ(board[7], face(3));  // slot 6 moved up into the gap
    EXPECT_EQ(board[48], face(23));
}

TEST(Deal, EveryPictureLiesUnderExactlyTwoCells)
{
    // The last seed, 86399999, is the highest a millisecond of the day can reach.
    for (std::uint32_t seed : {1u, 2u, 42u, 86399999u}) {
        GameState state;
        TimeSeededRandom random(seed);
        FillPicturePool(state);
        Deal(state, random);
        std::map<std::string, int> count;
        for (std::size_t cell = 1; cell <= 48; ++cell)
            ++count[state.Board[cell]];
        // The size has to be checked before the lookups below, since operator[] on a map adds each
        // key it does not find.
        EXPECT_EQ(count.size(), 24u) << "seed " << seed;
        for (std::size_t k = 0; k < 24; ++k)
            EXPECT_EQ(count[face(k)], 2) << face(k) << " seed " << seed;
    }
}

TEST(Deal, EachCellsPartnerIsTheOtherCellOfItsPicture)
{
    GameState state;
    // 0 is not a cell number, so it can stand for no partner. The same answer is expected below
    // for numbers outside 1 to 48.
    EXPECT_EQ(PartnerCell(state, 1), 0) << "before the first deal";
    TimeSeededRandom random(42u);
    FillPicturePool(state);
    Deal(state, random);
    for (int cell = 1; cell <= kCellCount; ++cell) {
        const int partner = PartnerCell(state, cell);
        ASSERT_NE(partner, 0) << cell;
        EXPECT_NE(partner, cell);
        EXPECT_EQ(state.Board[static_cast<std::size_t>(partner)], state.Board[static_cast<std::size_t>(cell)]) << cell;
        // The relation must hold both ways: asking for the partner's partner leads back to the
        // cell.
        EXPECT_EQ(PartnerCell(state, partner), cell);
    }
    EXPECT_EQ(PartnerCell(state, 0), 0);
    EXPECT_EQ(PartnerCell(state, kCellCount + 1), 0);
}

TEST(TimeSeededRandom, DrawsStayInRangeAndCoverIt)
{
    TimeSeededRandom random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = random.draw(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A single choice leaves only 0, which is the case a deal meets at its last draw.
    EXPECT_EQ(random.draw(1), 0);
}

TEST(TimeSeededRandom, SeedIsTheMillisecondOfTheDay)
{
    const std::uint32_t ms = MillisecondOfDay();
    // The value comes from the real time of day, so only its bound can be checked: a day has
    // 86400000 milliseconds.
    EXPECT_LT(ms, 24u * 60 * 60 * 1000);
}

TEST(TimeSeededRandom, RunsStartedAtDifferentMomentsDealDifferentBoards)
{
    auto dealFrom = [](std::uint32_t seed) {
        GameState state;
        TimeSeededRandom random(seed);
        FillPicturePool(state);
        Deal(state, random);
        return state.Board;
    };
    // The seeds are neighbouring milliseconds, 10:00:00.000 and the one after it, the closest two
    // start times can be and still differ.
    EXPECT_NE(dealFrom(36000000), dealFrom(36000001));
}

}  // namespace
}  // namespace vinkora::testing
