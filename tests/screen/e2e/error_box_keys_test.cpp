// SPDX-License-Identifier: GPL-3.0-or-later
// An error box raised during play: once it is closed by its key, the board
// has the keyboard again. There is no window manager to give it back.

#include <QFile>

#include "end_to_end.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(EndToEnd, AfterAnErrorBoxClosedByEnterTheBoardTakesKeysAgain)
{
    ASSERT_EQ(game.start(), "");
    // Every face gone: the first card turned raises "Cannot open file".
    for (const auto& [name, picture] : game.pictures().faces())
        ASSERT_TRUE(QFile::remove(game.path("game/paveiksliukai/" + name))) << name.toStdString();
    game.clickCell(1);
    ASSERT_TRUE(GameOnScreen::waitFor(
        [&] {
            return game.titles() == QStringList({"Vinkora", "Vinkora"});
        },
        5s))
        << "no error box";
    game.keys({"Return"});
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.titles() == QStringList({"Vinkora"}); }, 5s))
        << "the error box did not close";

    game.keys({"F1"});  // not given the keyboard first
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.titles().contains("Kaip žaisti"); }, 5s))
        << "F1 did not reach the main window";
    game.keys({"Return"});
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return game.titles() == QStringList({"Vinkora"}); }, 5s));
}

}  // namespace
}  // namespace vinkora::testing
