// SPDX-License-Identifier: GPL-3.0-or-later
// Two real games in one folder, each on a screen of its own: the first is
// won and waits at its best-five window while the second is won and saved
// with a name; the first window then goes by its close box. The first
// result still waits, and the next "Geriausi" of the first game saves it.

#include <QRegularExpression>
#include <chrono>

#include "end_to_end.h"
#include "memory_player.h"
#include "screen_table.h"
#include "ui/windows/cell_table.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

const QRect kBestFive = GameOnScreen::centred({322, 272});
const QPoint kGeraiWithResult = kBestFive.topLeft() + QPoint(104 + 113 / 2, 232 + 25 / 2);
const QPoint kDialogOnly = kBestFive.topLeft() + QPoint(4, 250);  // the black root, unless the dialog covers it

bool bestFiveShows(const GameOnScreen& game)
{
    return game.screen().pixel(kDialogOnly) != qRgb(0, 0, 0);
}

// Plays the game to its win; the result as vinkora.dat holds it then.
QByteArray win(GameOnScreen& game)
{
    ScreenTable table(game);
    MemoryPlayer player(table);
    while (player.pairs() < kPairCount) {
        const std::string fault = player.turn();
        EXPECT_EQ(fault, "") << "after " << player.pairs() << " pairs";
        if (!fault.empty())
            return {};
    }
    EXPECT_TRUE(GameOnScreen::waitFor([&] { return bestFiveShows(game); }, 10s)) << "no best-five window";
    return game.fileBytes("vinkora.dat");
}

QByteArray row(const QByteArray& name, const QByteArray& result)
{
    const QRegularExpressionMatch figures =
        QRegularExpression("^(-?\\d+) (\\d+)\r\n$").match(QString::fromLatin1(result));
    EXPECT_TRUE(figures.hasMatch()) << result.toStdString();
    return name + "\r\n" + figures.captured(1).toLatin1() + "\r\n" + figures.captured(2).toLatin1() + "\r\n";
}

class TwoGamesInOneFolder : public EndToEnd {};

TEST_F(TwoGamesInOneFolder, AResultWaitingAtItsWindowOutlivesTheOtherGamesSave)
{
    ASSERT_EQ(game.start(), "");
    GameOnScreen second;
    ASSERT_EQ(second.startBeside(game), "");

    const QByteArray first = win(game);
    ASSERT_FALSE(HasFailure());
    const QByteArray other = win(second);
    ASSERT_FALSE(HasFailure());
    second.type("Jonas");
    second.click(kGeraiWithResult);
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return !bestFiveShows(second); }, 5s)) << "the second window stays";
    EXPECT_EQ(game.fileBytes("vinkora.bst").left(row("Jonas", other).size()), row("Jonas", other));

    ASSERT_TRUE(game.closeByCloseBox("^Geriausi$"));
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return !bestFiveShows(game); }, 5s)) << "the close box did not close it";
    EXPECT_EQ(game.fileBytes("vinkora.dat"), first) << "the first result still waits";

    game.mainWindowKeys({"alt+zcaron", "Right", "Right", "g"});  // "Pagalba", "Geriausi"
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return bestFiveShows(game); }, 10s)) << "no best-five window";
    game.type("Ona");
    game.click(kGeraiWithResult);
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return !bestFiveShows(game); }, 5s));
    const QByteArray table = game.fileBytes("vinkora.bst");
    EXPECT_TRUE(table.contains(row("Ona", first))) << table.toStdString();
    EXPECT_TRUE(table.contains(row("Jonas", other))) << table.toStdString();
    EXPECT_EQ(game.fileBytes("vinkora.dat"), QByteArray());
    EXPECT_EQ(second.quitByMenu(), "");
}

}  // namespace
}  // namespace vinkora::testing
