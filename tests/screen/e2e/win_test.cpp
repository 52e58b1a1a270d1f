// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game played to a win by remembering the faces seen, then the
// best-five window: a name typed, "Gerai" pressed, the result files read.

#include <QRegularExpression>
#include <chrono>
#include <map>

#include "end_to_end.h"
#include "memory_player.h"
#include "screen_table.h"
#include "ui/windows/cell_table.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The best-five window, centred on the screen, and its OK button.
const QRect kBestFive = GameOnScreen::centred({322, 272});
const QRect kTitle(kBestFive.topLeft() + QPoint(12, 16), QSize(298, 32));
const QPoint kGeraiAtCentre = kBestFive.topLeft() + QPoint(104 + 113 / 2, 232 + 25 / 2);
// Outside the main window: the black root, unless the dialog covers it.
const QPoint kDialogOnly = kBestFive.topLeft() + QPoint(4, 250);

bool bestFiveShows(const GameOnScreen& game)
{
    const QImage screen = game.screen();
    return screen.pixel(kDialogOnly) != qRgb(0, 0, 0) &&
           countInk(screen, kTitle, screen.pixel(kTitle.bottomRight()), qRgb(255, 0, 0)) > 200;
}

QByteArray row(const QByteArray& name, int points, int seconds)
{
    return name + "\r\n" + QByteArray::number(points) + "\r\n" + QByteArray::number(seconds) + "\r\n";
}

struct WinCase {
    const char* name;
    QByteArray table;   // the best-five file before the game
    QString typed;      // typed into the name box, if it shows
    QByteArray stored;  // the typed name as the file holds it
    bool enters;
};

const QByteArray kHighTable = row("Jonas", 200, 5).repeated(5);

const WinCase kWinCases[] = {
    // Ž and ė are DE and EB in Windows-1257; nine letters, the most a name keeps.
    {"EntersTheResetTable", resetTableBytes(), QStringLiteral("Žygimantė"), "\xDEygimant\xEB", true},
    {"StaysOutOfAHighTable", kHighTable, {}, {}, false},
};

void PrintTo(const WinCase& c, std::ostream* out)
{
    *out << c.name;
}

class Win : public EndToEnd, public ::testing::WithParamInterface<WinCase> {};

TEST_P(Win, PlayedFromMemoryThenTheResultFilesHoldIt)
{
    const WinCase& c = GetParam();
    ASSERT_EQ(game.start({QByteArray(), c.table}), "");

    ScreenTable table(game);
    MemoryPlayer player(table);
    const Clock::time_point started = Clock::now();
    while (player.pairs() < kPairCount) {
        const std::string fault = player.turn();
        ASSERT_EQ(fault, "") << "after " << player.pairs() << " pairs and " << player.misses() << " misses";
    }
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return bestFiveShows(game); }, 10s)) << "no best-five window";
    const auto playedSeconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count();

    // The deal: every face on two cards.
    std::map<QString, int> dealt;
    for (const auto& [cell, face] : player.seen())
        ++dealt[face];
    EXPECT_EQ(dealt.size(), 24u);
    for (const auto& [face, count] : dealt)
        EXPECT_EQ(count, 2) << face.toStdString();

    // The win wrote the points and seconds; 25 to start, 3 a pair, 1 a miss.
    const int score = 97 - player.misses();
    const QByteArray saved = game.fileBytes("vinkora.dat");
    const QRegularExpressionMatch line = QRegularExpression("^(-?\\d+) (\\d+)\r\n$").match(QString::fromLatin1(saved));
    ASSERT_TRUE(line.hasMatch()) << saved.toStdString();
    EXPECT_EQ(line.captured(1).toInt(), score);
    const int seconds = line.captured(2).toInt();
    EXPECT_LE(seconds, playedSeconds + 1);

    if (c.enters)
        game.type(c.typed);
    game.click(kGeraiAtCentre);
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return game.screen().pixel(kDialogOnly) == qRgb(0, 0, 0); }, 5s))
        << "the best-five window did not close";

    if (c.enters) {
        EXPECT_EQ(game.fileBytes("vinkora.bst"), row(c.stored, score, seconds) + resetTableBytes().left(4 * 17));
        EXPECT_EQ(game.fileBytes("vinkora.dat"), QByteArray()) << "the result stays waiting";
    } else {
        EXPECT_EQ(game.fileBytes("vinkora.bst"), c.table);
        EXPECT_EQ(game.fileBytes("vinkora.dat"), saved);
    }

    // The board stays as the win left it: every face open, the win face on
    // the button; once the main window has painted what the dialog covered.
    const auto boardShows = [&](const QImage& screen) {
        for (const auto& [cell, face] : player.seen())
            if (!showsPicture(screen, game.cellRect(cell).topLeft(), game.pictures().faces().at(face)))
                return false;
        return true;
    };
    GameOnScreen::waitFor([&] { return boardShows(game.screen()); }, 5s);
    const QImage screen = game.screen();
    for (const auto& [cell, face] : player.seen())
        EXPECT_TRUE(showsPicture(screen, game.cellRect(cell).topLeft(), game.pictures().faces().at(face)))
            << "cell " << cell;
    EXPECT_TRUE(showsGlyph(screen, faceButtonArea(game), game.pictures().picture("vinkora.bmp")));
    RecordProperty("misses", player.misses());
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Win, ::testing::ValuesIn(kWinCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The game started at twice its size, played by real clicks on the screen in
// its pixels, read in 2 x 2 blocks: the same game, won.
TEST(EndToEndZoom, AWholeGameIsWonByClicksAtTwiceTheSize)
{
    GameOnScreen game(1, 2);
    ASSERT_EQ(game.start(), "");
    ScreenTable table(game);
    MemoryPlayer player(table);
    while (player.pairs() < kPairCount) {
        const std::string fault = player.turn();
        ASSERT_EQ(fault, "") << "after " << player.pairs() << " pairs and " << player.misses() << " misses";
    }
    QByteArray saved;
    ASSERT_TRUE(GameOnScreen::waitFor([&] { return !(saved = game.fileBytes("vinkora.dat")).isEmpty(); }, 10s));
    const QRegularExpressionMatch line = QRegularExpression("^(-?\\d+) (\\d+)\r\n$").match(QString::fromLatin1(saved));
    ASSERT_TRUE(line.hasMatch()) << saved.toStdString();
    EXPECT_EQ(line.captured(1).toInt(), 97 - player.misses());
}

}  // namespace
}  // namespace vinkora::testing
