// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the main window with keys only, and the mouse player's board with
// no trace of the keyboard cursor.

#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <map>
#include <utility>

#include "keyboard_rig.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/windows/cell_table.h"

namespace vinkora::testing {
namespace {

// Drives the main window with key presses and compares what the rig hears at the cursor with the
// game's state, from single moves up to a whole game won by ear. The first arrow only shows the
// cursor; later ones move it, and Space or Enter turns the card under it. After a miss, further
// turns are refused until the pair has flipped back, so the tests wait for that where the next
// turn must count. The mouse tests compare pixels of the board to show that clicking leaves no
// cursor behind.
const QString kFaceDown = QStringLiteral("užversta");
// Follows the picture's name in the state of a found card, as in "krumpliaratis, rasta pora"; a
// first pick is heard without it.
const QString kPair = QStringLiteral(", rasta pora");

using Place = std::pair<int, int>;

// A player who remembers every face heard and turns a known pair at once.
TEST(KeyboardPlay, AWholeGameIsWonWithKeysAndTheNamesReadAloud)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    std::map<QString, Place> seen;  // picture -> a face-down card that shows it
    int misses = 0;

    // The state is heard after the key, so it is the picture just shown, with the pair suffix if
    // this card completed a pair.
    const auto turnHere = [&] {
        rig.press(Qt::Key_Space);
        return rig.hear().state;
    };
    // Listens at the cursor, which must stand on a card of the missed pair. qWaitFor keeps events
    // running, so the flip-back timer can fire meanwhile.
    const auto waitTurnedBack = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig.hear().state == kFaceDown; }, 3000));
    };
    const auto turnAt = [&](Place place) {
        rig.goTo(place.first, place.second);
        return turnHere();
    };
    // Leaves the cursor on the card it returns, so the caller can turn it at once. {0, 0} means
    // that none was found.
    const auto faceDownNotSeen = [&](Place after) -> Place {
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 8; ++column) {
                // Pairs compare by row, then by column, which is reading order: {2, 1} comes after
                // {1, 8}. Earlier places are already found or remembered.
                if (Place{row, column} <= after)
                    continue;
                rig.goTo(row, column);
                const bool known = std::any_of(seen.begin(), seen.end(), [&](const auto& entry) {
                    return entry.second == Place{row, column};
                });
                if (!known && rig.hear().state == kFaceDown)
                    return {row, column};
            }
        return {0, 0};
    };

    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 8; ++column) {
            rig.goTo(row, column);
            if (rig.hear().state != kFaceDown)
                continue;  // a pair found already
            const bool known = std::any_of(seen.begin(), seen.end(), [&](const auto& entry) {
                return entry.second == Place{row, column};
            });
            if (known)
                continue;  // waits for its partner
            const QString first = turnHere();
            // Each try must begin with no card pending; a pair heard here would mean that an
            // earlier pick was left open.
            ASSERT_FALSE(first.endsWith(kPair)) << first.toStdString();
            // The partner is known, so the try ends without a miss, and the entry goes because its
            // card is no longer face down.
            if (seen.count(first)) {
                EXPECT_EQ(turnAt(seen.at(first)), first + kPair);
                seen.erase(first);
                continue;
            }
            const Place next = faceDownNotSeen({row, column});
            // The partner of the first card is not remembered and does not lie earlier on the
            // board, so at least one unknown card must be left.
            ASSERT_NE(next, Place(0, 0)) << "a lone card";
            const QString second = turnHere();
            // A lucky pair, with nothing to remember. The deal opens with one: row 1, columns 1
            // and 2 both show krumpliaratis.
            if (second == first + kPair)
                continue;
            ++misses;
            // Has to come before the next turn, which would be refused while the two cards still
            // show.
            waitTurnedBack();
            seen[first] = {row, column};
            // The second card matches one seen before, so a new try takes both: the remembered
            // card opens it and is heard without the suffix, then the card just missed completes
            // the pair.
            if (seen.count(second)) {
                EXPECT_EQ(turnAt(seen.at(second)), second);
                EXPECT_EQ(turnAt(next), second + kPair);
                seen.erase(second);
            } else {
                seen[second] = next;
            }
        }

    // Entries leave only when their pair is found, so one left over would be a card never matched.
    EXPECT_TRUE(seen.empty());
    EXPECT_GT(misses, 0);  // the fixed deal is no walk-through
    for (int cell = 1; cell <= kCellCount; ++cell)
        EXPECT_TRUE(rig.nameOf(form.cellImage(cell)).endsWith(kPair)) << cell;
    // Starts at 25, gains 3 for each of the 24 pairs and loses 1 a miss: 10 misses would give 25 +
    // 72 - 10 = 87.
    EXPECT_EQ(rig.nameOf(form.scoreLabel), QStringLiteral("Taškai: %1").arg(25 + 3 * 24 - misses));
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_TRUE(Logs(rig.log, "best-five"));
    EXPECT_TRUE(rig.errors.messages().empty());
}

// The first arrow only brings the cursor up, at row 1, column 1.
struct CursorMove {
    const char* name;
    std::vector<Qt::Key> keys;
    // The cell is given apart from row and column, as no simple count links them: row 1, column 8
    // is cell 22.
    int row, column, cell;
};

class CursorMoves : public ::testing::TestWithParam<CursorMove> {};

TEST_P(CursorMoves, StopAtTheEdgesOfTheBoard)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    for (Qt::Key key : GetParam().keys)
        rig.press(key);
    const Heard here = rig.hear();
    EXPECT_EQ(here.row, GetParam().row);
    EXPECT_EQ(here.column, GetParam().column);
    EXPECT_EQ(here.state, kFaceDown);
    EXPECT_EQ(rig.focused()->object(), form.cellImage(GetParam().cell));
    const auto* frame = form.centralWidget()->findChild<QWidget*>("BoardCursor");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    // The frame reaches one pixel past the cell on every side, so it is 2 wider and 2 higher than
    // the image.
    EXPECT_EQ(frame->geometry(), form.cellImage(GetParam().cell)->geometry().adjusted(-1, -1, 1, 1));
}

using K = Qt::Key;
constexpr K L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;

// The first arrow in each list is spent on showing the cursor. In D, D, R, R, R, R, R the second D
// reaches row 2 and the five R column 6, cell 17. Eleven R are one to show it, seven to reach
// column 8 and three against the edge.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorMoves,
    ::testing::Values(CursorMove{"FirstArrowShowsWhereItStands", {R}, 1, 1, 1},
                      CursorMove{"LeftAndUpStopAtTheCorner", {L, L, U, U}, 1, 1, 1},
                      CursorMove{"RightStopsAtColumn8", {R, R, R, R, R, R, R, R, R, R, R}, 1, 8, 22},
                      CursorMove{"DownStopsAtRow6", {D, D, D, D, D, D, D, D, D}, 6, 1, 41},
                      CursorMove{"FarCorner", {D, D, D, D, D, D, D, R, R, R, R, R, R, R, R, R}, 6, 8, 48},
                      CursorMove{"VisualColumnsNotCellNumbers", {D, D, R, R, R, R, R}, 2, 6, 17},
                      CursorMove{"RowFiveSwapsCells35And36", {D, D, D, D, D, R, R}, 5, 3, 36},
                      CursorMove{"EndGoesToColumn8", {D, D, D, D, Qt::Key_End}, 4, 8, 32},
                      CursorMove{"HomeGoesToColumn1", {D, R, R, R, D, Qt::Key_Home}, 2, 1, 6},
                      CursorMove{"HomeAndEndAloneDoNotBringItUp", {Qt::Key_End, Qt::Key_End, R}, 1, 1, 1}),
    [](const ::testing::TestParamInfo<CursorMove>& move) { return std::string(move.param.name); });

TEST(KeyboardPlay, KeysBeforeAnyArrowTurnNothing)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    rig.press({Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Home, Qt::Key_End});
    EXPECT_EQ(rig.focused(), nullptr);
    EXPECT_FALSE(rig.state.GameStarted);
    EXPECT_EQ(rig.nameOf(form.cellImage(1)), QStringLiteral("1 eilė, 1 stulpelis: užversta"));
    // The frame widget exists from the start and is merely hidden, so the lookup finds it before
    // any arrow.
    EXPECT_FALSE(form.centralWidget()->findChild<QWidget*>("BoardCursor")->isVisible());
}

TEST(KeyboardPlay, EnterAndSpaceTurnLikeAClickAndARefusedOneStaysRefused)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    rig.press({Qt::Key_Right, Qt::Key_Return});                // cell 1: picture 1
    rig.press({Qt::Key_Right, Qt::Key_Right, Qt::Key_Enter});  // cell 3: picture 2, a miss
    EXPECT_EQ(rig.hear().state, QStringLiteral("kolba"));
    EXPECT_EQ(rig.nameOf(form.scoreLabel), QStringLiteral("Taškai: 24"));

    // The refusal can be tested only while the timer runs; on a slow machine the key below would
    // otherwise count as a new turn.
    ASSERT_TRUE(form.flipBackTimer.enabled()) << "the flip-back is over before the test could press";
    rig.press({Qt::Key_Left, Qt::Key_Space});  // cell 2 while the pair still shows
    EXPECT_EQ(rig.hear().state, kFaceDown);
    EXPECT_EQ(rig.state.CurrentCell, 3);

    // Once the timer is off, the same key on the same card is accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.flipBackTimer.enabled(); }, 3000));
    EXPECT_EQ(rig.nameOf(form.cellImage(1)), QStringLiteral("1 eilė, 1 stulpelis: užversta"));
    rig.press(Qt::Key_Space);  // now it counts
    EXPECT_EQ(rig.hear().state, QStringLiteral("krumpliaratis"));
    // Left goes back to cell 1, the partner of cell 2; the pair brings 24 + 3 = 27.
    rig.press({Qt::Key_Left, Qt::Key_Space});
    EXPECT_EQ(rig.hear().state, QStringLiteral("krumpliaratis, rasta pora"));
    EXPECT_EQ(rig.nameOf(form.scoreLabel), QStringLiteral("Taškai: 27"));

    // A taken card is disabled: the key does nothing, as a click would.
    rig.press(Qt::Key_Space);
    EXPECT_EQ(rig.state.CurrentCell, 1);
    // An empty first pick shows that the key on the found card did not open a new try.
    EXPECT_EQ(rig.state.FirstPick, "");
    EXPECT_EQ(rig.nameOf(form.scoreLabel), QStringLiteral("Taškai: 27"));
    EXPECT_TRUE(rig.errors.messages().empty());
}

TEST(KeyboardPlay, FunctionAndMenuKeysWorkWithTheCursorShown)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    rig.press({Qt::Key_Right, Qt::Key_Space});
    ASSERT_TRUE(rig.state.GameStarted);

    rig.press(Qt::Key_F2);
    EXPECT_FALSE(rig.state.GameStarted);
    // The cursor outlives the new game: there is still a card to hear, now face down.
    EXPECT_EQ(rig.hear().state, kFaceDown);

    rig.press(Qt::Key_P, Qt::AltModifier);
    // Showing and hiding are both waited for, and the menu must be gone before F1 is pressed, or
    // it would take the key.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.optionsMenu->isVisible(); }, 2000));
    QTest::keyClick(form.optionsMenu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.optionsMenu->isVisible(); }, 2000));

    // F1 opens the help window, modally: close whatever it opens.
    QSignalSpy help(form.howToPlayItem, &QAction::triggered);
    // The modal window holds up the key press until it closes, so the timer has to run beforehand.
    // It repeats, so a tick that comes before the window is open does no harm.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    rig.press(Qt::Key_F1);
    EXPECT_EQ(help.count(), 1);
}

// The board below the bar, where the cursor would show.
QImage board(MainWindow& form)
{
    // The grab starts at y = 57, so cell tops from the table need 57 taken off. One common pixel
    // format lets images be compared directly.
    return form.centralWidget()->grab(QRect(0, 57, 201, 114)).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(MousePlay, SeesNoCursorAndTheBoardAsDrawn)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    // Cells 1 and 2 stay up as a found pair while 3 and 4 are turned after them, so the board
    // shows both open and face-down cards.
    for (int cell : {1, 2, 3, 4})
        rig.clickCell(cell);
    EXPECT_FALSE(form.centralWidget()->findChild<QWidget*>("BoardCursor")->isVisible());
    EXPECT_EQ(rig.focused(), nullptr);

    const QImage shown = board(form);
    const QRgb green = qRgb(0, 128, 0);
    for (const CellEntry& cell : CellTable) {
        const QImage picture = form.cellImage(cell.number)->picture().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < cell.width; ++x) {
                // A picture may be narrower than its cell; the strip to its right must then show
                // the green of the board.
                const QRgb expected = x < picture.width() ? picture.pixel(x, y) : green;
                ASSERT_EQ(shown.pixel(cell.left + x, cell.top - 57 + y), expected) << "cell " << cell.number;
            }
        // The gap to the left of each column, and above rows 1 to 4.
        if (cell.number != 39) {  // it touches cell 38
            // The cursor frame would lie on this pixel column, one to the left of the cell, so
            // leftovers of it would show up here.
            EXPECT_EQ(shown.pixel(cell.left - 1, cell.top - 57 + 8), green) << "cell " << cell.number;
        }
        if (cell.row <= 4) {
            EXPECT_EQ(shown.pixel(cell.left + 8, cell.top - 57 - 1), green) << "cell " << cell.number;
        }
    }
}

TEST(MousePlay, AClickOnTheBoardLeavesNoTraceOfTheCursor)
{
    KeyboardRig keys;
    MainWindow& played = keys.start();
    // Shows the cursor on cell 1, turns cells 1 and 2 as a pair and moves down to row 2. With the
    // click on cell 3, both windows have had the same cards turned.
    keys.press({Qt::Key_Right, Qt::Key_Space, Qt::Key_Right, Qt::Key_Space, Qt::Key_Down});
    const QImage withCursor = board(played);
    keys.clickCell(3);

    KeyboardRig mouse;
    MainWindow& clicked = mouse.start();
    for (int cell : {1, 2, 3})
        mouse.clickCell(cell);

    EXPECT_NE(withCursor, board(clicked));
    EXPECT_EQ(board(played), board(clicked));
    EXPECT_EQ(keys.focused(), nullptr);
    // The keys go on from the card clicked.
    keys.press({Qt::Key_Down, Qt::Key_Down});
    // The first Down shows the cursor on the clicked card, row 1, column 3; the second moves it to
    // row 2.
    EXPECT_EQ(keys.hear().row, 2);
    EXPECT_EQ(keys.hear().column, 3);
}

}  // namespace
}  // namespace vinkora::testing
