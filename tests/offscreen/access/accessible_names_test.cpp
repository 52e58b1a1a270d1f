// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of the main window: the cells' names and states,
// the labels and the face button; and the cards' Lithuanian names.

#include <QSet>
#include <gtest/gtest.h>

#include "board/deal.h"
#include "keyboard_rig.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/face_button.h"
#include "ui/windows/cell_table.h"
#include "ui/windows/picture_names.h"

namespace vinkora::testing {
namespace {

// Plays on a started main window by mouse, by direct calls and by accessibility actions, and
// checks the names, roles and states that a screen reader is given. Expected texts rest on the
// rig's fixed deal, where cells 1 and 2 hide the same picture and cell 3 another. Each window test
// builds its own rig, so no turn carries over to the next test. The card names that these texts
// contain are checked first, straight from the picture files.
TEST(PictureNames, EveryCardFaceHasItsOwnShortName)
{
    // Equal names merge in the set, so a repeated one leaves the count below short.
    QSet<QString> names;
    for (std::string_view file : PictureFiles) {
        const QString name = PictureName(file);
        EXPECT_FALSE(name.isEmpty()) << file;
        EXPECT_LE(name.size(), 20) << file;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), kPairCount);
    EXPECT_EQ(PictureName("paveiksliukai\\KEY16.bmp"), QStringLiteral("raktas"));
    // The lookup takes the exact path: another letter case or a missing folder gives no name, nor
    // do the card back and the start face.
    for (std::string_view other : {kCardBackFile, kStartFaceFile, std::string_view("paveiksliukai\\key16.bmp"),
                                   std::string_view("KEY16.bmp"), std::string_view()})
        EXPECT_TRUE(PictureName(other).isEmpty()) << other;
}

TEST(CellNames, EveryCellSaysItsRowAndColumnAndIsAButton)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    // Row and column come from the table because cell numbers do not follow them everywhere: cell
    // 36 stands in column 3 of row 5.
    for (const CellEntry& cell : CellTable) {
        QAccessibleInterface* image = accessible(form.cellImage(cell.number));
        const Heard heard = parseCell(image->text(QAccessible::Name));
        EXPECT_EQ(heard.row, cell.row) << cell.number;
        EXPECT_EQ(heard.column, cell.column) << cell.number;
        EXPECT_EQ(heard.state, QStringLiteral("užversta")) << cell.number;
        EXPECT_EQ(image->role(), QAccessible::Button);
        EXPECT_FALSE(image->state().disabled);
        EXPECT_TRUE(image->state().focusable);
        EXPECT_FALSE(image->state().focused);
    }
    EXPECT_EQ(rig.nameOf(form.cellImage(36)), QStringLiteral("5 eilė, 3 stulpelis: užversta"));
}

TEST(CellNames, FollowTheTurnsOfAMissAndAPair)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    // Asks for the name anew at each call, so every check hears the state after the latest turn.
    const auto name = [&](int cell) { return rig.nameOf(form.cellImage(cell)); };
    rig.clickCell(1);
    EXPECT_EQ(name(1), QStringLiteral("1 eilė, 1 stulpelis: krumpliaratis"));
    EXPECT_TRUE(accessible(form.cellImage(1))->state().disabled);
    rig.clickCell(3);
    EXPECT_EQ(name(3), QStringLiteral("1 eilė, 3 stulpelis: kolba"));
    EXPECT_EQ(name(1), QStringLiteral("1 eilė, 1 stulpelis: krumpliaratis"));  // no pair
    // The ticks are called by hand, so the turn back does not depend on waiting for a timer.
    form.FlipBackTick();
    form.FlipBackTick();
    EXPECT_EQ(name(1), QStringLiteral("1 eilė, 1 stulpelis: užversta"));
    EXPECT_EQ(name(3), QStringLiteral("1 eilė, 3 stulpelis: užversta"));
    EXPECT_FALSE(accessible(form.cellImage(1))->state().disabled);

    rig.clickCell(2);
    EXPECT_EQ(name(2), QStringLiteral("1 eilė, 2 stulpelis: krumpliaratis"));  // its partner lies face down
    // Cell 1 completes the pair, and the name of cell 2, turned earlier, has to change with it.
    rig.clickCell(1);
    EXPECT_EQ(name(1), QStringLiteral("1 eilė, 1 stulpelis: krumpliaratis, rasta pora"));
    EXPECT_EQ(name(2), QStringLiteral("1 eilė, 2 stulpelis: krumpliaratis, rasta pora"));

    // The last cells of the fixed deal: picture 24 under cells 47 and 48.
    rig.clickCell(47);
    EXPECT_EQ(name(47), QStringLiteral("6 eilė, 7 stulpelis: šiukšliadėžė"));

    // A new game has to reset both found cards and a card left as a lone first pick.
    form.NewGameClick();
    for (int cell : {1, 2, 47})
        EXPECT_TRUE(name(cell).endsWith(QStringLiteral(": užversta"))) << cell;
}

TEST(CellNames, TheCursorCellIsTheFocusedOne)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    EXPECT_EQ(rig.focused(), nullptr);
    // The first Down only shows the cursor at row 1, column 1; the second goes to row 2 and Right
    // to column 2, which is cell 7.
    rig.press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    EXPECT_TRUE(accessible(form.cellImage(7))->state().focused);
    EXPECT_EQ(rig.focused()->object(), form.cellImage(7));
    rig.clickAt({100, 48});  // on the bar: a click on the board ends it
    EXPECT_FALSE(accessible(form.cellImage(7))->state().focused);
}

TEST(CellNames, ThePressActionTurnsACardAsAClickDoes)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    // Returns nothing because ASSERT_TRUE needs a void function; when it fails it leaves this
    // lambda, not the whole test.
    const auto press = [&](int cell) {
        QAccessibleActionInterface* actions = accessible(form.cellImage(cell))->actionInterface();
        ASSERT_TRUE(actions);
        EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
    };
    press(1);
    EXPECT_EQ(rig.state.CurrentCell, 1);
    press(1);  // taken: disabled
    // The first pick still holds the picture of cell 1, so the second press was not taken as the
    // other half of a pair.
    EXPECT_EQ(rig.state.FirstPick, "paveiksliukai\\tech16.bmp");
    press(3);
    press(2);  // refused: the pair still shows
    EXPECT_EQ(rig.state.CurrentCell, 3);
    EXPECT_EQ(rig.nameOf(form.cellImage(2)), QStringLiteral("1 eilė, 2 stulpelis: užversta"));
}

TEST(ControlNames, TheLabelsReadTheirFiguresAndTheFaceButtonItsCommand)
{
    KeyboardRig rig;
    MainWindow& form = rig.start();
    EXPECT_EQ(rig.nameOf(form.faceButton), QStringLiteral("Naujas žaidimas"));
    EXPECT_EQ(accessible(form.faceButton)->role(), QAccessible::Button);
    EXPECT_EQ(rig.nameOf(form.scoreLabel), QStringLiteral("Taškai: 25"));
    EXPECT_EQ(rig.nameOf(form.clockLabel), QStringLiteral("Laikas: 0"));
    EXPECT_EQ(accessible(form.scoreLabel)->role(), QAccessible::StaticText);
    EXPECT_EQ(rig.nameOf(&form), QStringLiteral("Vinkora"));

    // Cells 1 and 3 differ, and the miss costs one point: 25 - 1 = 24.
    rig.clickCell(1);
    rig.clickCell(3);
    EXPECT_EQ(rig.nameOf(form.scoreLabel), QStringLiteral("Taškai: 24"));
    form.ClockTick();
    EXPECT_EQ(rig.nameOf(form.clockLabel), QStringLiteral("Laikas: 1"));
}

}  // namespace
}  // namespace vinkora::testing
