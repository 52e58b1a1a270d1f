// SPDX-License-Identifier: GPL-3.0-or-later
// The deal and a mismatch, as the player sees them.

#include <chrono>

#include "end_to_end.h"
#include "ui/windows/cell_table.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST_F(EndToEnd, TheDealShowsFortyEightCardBacksAndTheStartFace)
{
    ASSERT_EQ(game.start(), "");
    const QImage screen = game.screen();
    for (int cell = 1; cell <= kCellCount; ++cell)
        EXPECT_TRUE(showsPicture(screen, game.cellRect(cell).topLeft(), game.pictures().back())) << "cell " << cell;
    EXPECT_TRUE(showsGlyph(screen, faceButtonArea(game), game.pictures().picture("vinkora1.bmp")));
}

TEST_F(EndToEnd, AMismatchShowsBothFacesThenTurnsBackAndTheCardsPlayAgain)
{
    ASSERT_EQ(game.start(), "");
    const QRect score(game.client() + QPoint(144, 0), QSize(57, 40));
    const QImage scoreBefore = game.grab(score);

    // Two cards side by side; one pair in 47 matches, so go on until one does not.
    int first = 0, second = 0;
    std::optional<QString> firstFace, secondFace;
    Clock::time_point secondClicked;
    for (int cell = 1; cell < kCellCount && firstFace == secondFace; cell += 2) {
        first = cell;
        second = cell + 1;
        game.clickCell(first);
        ASSERT_TRUE(GameOnScreen::waitFor([&] { return (firstFace = game.faceOf(first)).has_value(); }, 5s))
            << "cell " << first << " shows no face";
        EXPECT_TRUE(game.showsBack(second));
        secondClicked = Clock::now();
        game.clickCell(second);
        // Both faces on one screenshot.
        ASSERT_TRUE(GameOnScreen::waitFor(
            [&] {
                const QImage screen = game.screen();
                secondFace = game.pictures().faceAt(screen, game.cellRect(second).topLeft());
                return secondFace && game.pictures().faceAt(screen, game.cellRect(first).topLeft()) == firstFace;
            },
            5s))
            << "cells " << first << " and " << second << " do not show their faces together";
    }
    ASSERT_NE(firstFace, secondFace) << "every pair side by side matched";

    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.showsBack(first) && game.showsBack(second); }, 5s))
        << "the mismatch did not turn back";
    // Two ticks of the 150 ms flip-back timer.
    EXPECT_GE(Clock::now() - secondClicked, 250ms);
    EXPECT_NE(game.grab(score), scoreBefore) << "the score did not change";

    // Both cards take clicks again, and show the faces they were dealt.
    game.clickCell(first);
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.faceOf(first) == firstFace; }, 5s));
}

}  // namespace
}  // namespace vinkora::testing
