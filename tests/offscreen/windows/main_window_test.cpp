// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QElapsedTimer>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/face_button.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/cell_table.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

// Opens the real main window and checks its layout, menus, clicks, new-game and closing commands,
// and picture failures at start-up and in play. Each test builds its own WindowRig, which carries
// the game folder, scripted random numbers, collected error messages and game state, and gets the
// window from open(). Opening already resets and deals a game, so a test that needs a faulty
// picture changes the folder first. Input then goes in through widgets, actions or keys, and the
// results are read from both the widgets and rig.state.
const char* const kBack = "paveiksliukai\\knopka.bmp";

// QImage equality also compares the pixel format, so both this helper and glyphOf convert to
// RGB32. Without that, equal pictures stored in different formats would count as different.
QImage embedded(const char* name)
{
    return QImage(QString(":/pictures/") + name).convertToFormat(QImage::Format_RGB32);
}

QImage glyphOf(const TForm1& form)
{
    return form.SpeedButton1->glyph().convertToFormat(QImage::Format_RGB32);
}

TEST(MainWindow, FollowsItsDefinition)
{
    WindowRig rig;
    TForm1& form = rig.open();
    EXPECT_EQ(form.windowTitle(), "Vinkora");
    EXPECT_EQ(form.pos(), QPoint(185, 101));
    EXPECT_EQ(form.centralWidget()->size(), QSize(201, 171));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());  // cannot be resized
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.centralWidget()->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_FALSE(form.windowIcon().isNull());

    // The three widgets sit side by side: Label2 covers x 0 to 53, the button 55 to 143, and
    // Label1 starts at 144. Label1's 108 pixels run past the 201-pixel client area, so its right
    // part is cut off.
    EXPECT_EQ(form.Label2->geometry(), QRect(0, 0, 54, 41));
    EXPECT_EQ(form.SpeedButton1->geometry(), QRect(55, 1, 89, 40));
    EXPECT_EQ(form.Label1->geometry(), QRect(144, 0, 108, 41));  // "25" and eight spaces
    EXPECT_EQ(form.Panel1->geometry(), QRect(-1, 40, 210, 17));
    EXPECT_EQ(form.ToolBar1->geometry(), QRect(0, 0, 201, 1));
    // The bar covers the status row's bottom pixel row, the top line its top one.
    QWidget* client = form.centralWidget();
    // childAt returns the topmost child at a point, so these checks pin the stacking order where
    // widgets overlap. Label2 and the button both reach down to y 40, where Panel1 begins, and
    // Panel1 has to win there; one pixel higher they show again.
    EXPECT_EQ(client->childAt(20, 40), form.Panel1);
    EXPECT_EQ(client->childAt(100, 40), form.Panel1);
    EXPECT_EQ(client->childAt(20, 0), form.ToolBar1);
    EXPECT_EQ(client->childAt(20, 39), form.Label2);
    EXPECT_EQ(client->childAt(100, 39), form.SpeedButton1);
    EXPECT_FALSE(form.SpeedButton1->isFlat());

    // Of these three timers only Timer3 runs after opening. The other two have their intervals set
    // but stand still, as OpensWithTheFirstGameDealt checks.
    EXPECT_TRUE(form.Timer3.enabled());
    EXPECT_EQ(form.Timer1.interval(), 150);
    EXPECT_EQ(form.Timer2.interval(), 1000);
}

// Where cell k stands by the layout's own rule, not by the table the window
// is built from: cells 1 to 15 fill columns 1 to 5 of rows 1 to 3 row by
// row, cells 16 to 24 columns 6 to 8 of rows 1 to 3 column by column, cells
// 25 to 48 rows 4 to 6 row by row with cells 35 and 36 changing places.
// Columns step by 17 pixels from 35; rows by 17 from 64, the last two by 16.
// Cells 19 and 39 are 17 wide, and cell 39 stands a pixel left of its column.
struct Placed {
    int row, column;
    QRect geometry;
};

// Valid for cells 1 to 48 only: 49 would give row 7 and read past the end of kRowTops. Example:
// cell 19 gives row 1 + 3 % 3 = 1 and column 6 + 3 / 3 = 7, so its left edge is 35 + 17 * 6 = 137
// and, being 17 wide, it covers x 137 to 153.
Placed placeOf(int cell)
{
    int row = 0;
    int column = 0;
    if (cell <= 15) {
        row = 1 + (cell - 1) / 5;
        column = 1 + (cell - 1) % 5;
    } else if (cell <= 24) {
        // Division and remainder change roles against the branch above, because this block is
        // filled downwards: 16, 17 and 18 share column 6, and 19 opens column 7.
        row = 1 + (cell - 16) % 3;
        column = 6 + (cell - 16) / 3;
    } else {
        row = 4 + (cell - 25) / 8;
        // Cell 35 would come out in column 3 and cell 36 in column 4; the next step exchanges
        // them. Both stay in row 5.
        column = 1 + (cell - 25) % 8;
        if (cell == 35 || cell == 36)
            column = cell == 35 ? 4 : 3;
    }
    constexpr int kRowTops[] = {64, 81, 98, 115, 131, 147};
    QRect geometry(35 + 17 * (column - 1), kRowTops[row - 1], 16, 16);
    if (cell == 19 || cell == 39)
        geometry.setWidth(17);
    // moveLeft shifts the whole rectangle and keeps its width of 17, while setLeft would hold the
    // right edge and stretch it to 18. Cell 39 ends up on x 136 to 152.
    if (cell == 39)
        geometry.moveLeft(geometry.left() - 1);
    return {row, column, geometry};
}

TEST(MainWindow, CellsStandWhereTheLayoutPutsThem)
{
    WindowRig rig;
    TForm1& form = rig.open();
    for (int number = 1; number <= kCellCount; ++number) {
        const Placed expected = placeOf(number);
        CellImage* cell = form.Image(number);
        EXPECT_EQ(cell->objectName(), QString("Image%1").arg(number));
        EXPECT_EQ(cell->geometry(), expected.geometry) << number;
        EXPECT_EQ(cell->parentWidget(), form.centralWidget());
        // The keyboard's frame moves by the rows and columns on screen.
        const CellEntry& entry = CellTable[static_cast<std::size_t>(number - 1)];
        // Image() counts cells from 1 but CellTable is indexed from 0, hence the minus one above.
        // A wrong row or column here would not show in the geometry checks.
        EXPECT_EQ(std::pair(entry.row, entry.column), std::pair(expected.row, expected.column)) << number;
    }
}

TEST(MainWindow, MenuTreeAsDefined)
{
    WindowRig rig;
    TForm1& form = rig.open();
    // Separators become "-", so comparing the lists also fixes where each one stands in its menu.
    auto captions = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* action : actions)
            out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return out;
    };
    EXPECT_EQ(captions(form.menuBar()->actions()),
              (QStringList{QString::fromUtf8("&Žaidimas"), "&Parinktys", "&Pagalba"}));
    EXPECT_EQ(captions(form.Zaidimas1->actions()), (QStringList{"&Naujas", "-", "&Baik"}));
    EXPECT_EQ(captions(form.Parinktys1->actions()), (QStringList{"&Muzika", "&Garsas"}));
    EXPECT_EQ(captions(form.Zynynas1->actions()),
              (QStringList{QString::fromUtf8("&Kaip žaisti"), "&Geriausi", "&Apie.."}));
    EXPECT_TRUE(form.Muzika1->isChecked());
    EXPECT_TRUE(form.Garsas1->isChecked());
    EXPECT_EQ(form.Kaipzaisti1->shortcut(), QKeySequence(Qt::Key_F1));
    // Ctrl+N and Ctrl+Q act, but the menus show no keys but F1's.
    for (QAction* item : {form.Naujas1, form.Baik, form.Muzika1, form.Garsas1, form.geriausi1, form.apie1})
        EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();

    // The switches flip their own mark, once per command.
    form.Muzika1->trigger();
    // A command handled twice would flip the mark back and leave it checked, so this catches a
    // double connection as well as a missing one.
    EXPECT_FALSE(form.Muzika1->isChecked());
    EXPECT_TRUE(form.Garsas1->isChecked());
    form.Garsas1->trigger();
    form.Muzika1->trigger();
    EXPECT_TRUE(form.Muzika1->isChecked());
    EXPECT_FALSE(form.Garsas1->isChecked());
}

TEST(MainWindow, OpensWithTheFirstGameDealt)
{
    WindowRig rig;
    TForm1& form = rig.open();
    EXPECT_TRUE(rig.errors.messages().empty());
    EXPECT_EQ(form.Label1->caption(), "25        ");
    EXPECT_EQ(form.Label2->caption(), "0    ");
    EXPECT_EQ(glyphOf(form), loadPicture("paveiksliukai\\vinkora1.bmp"));
    for (int cell = 1; cell <= 48; ++cell) {
        EXPECT_TRUE(rig.showsFile(cell, kBack)) << cell;
        EXPECT_TRUE(form.Image(cell)->isEnabled()) << cell;
    }
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_EQ(rig.state.Board[48], "paveiksliukai\\TRASH16.bmp");
    EXPECT_EQ(rig.log.front(), "music:start");
}

TEST(MainWindow, ClicksReachOnlyTheCellUnderThePointer)
{
    struct Case {
        QPoint at;
        int cell;  // 0: nothing happens
    };
    // The points lie on both sides of each edge. Cell 1 covers x 35 to 50 and cell 2 starts at 52,
    // so 51 hits nothing; cell 39 covers 136 to 152, so 135 still belongs to cell 38 and 153 to no
    // cell.
    const Case cases[] = {
        {{35, 64}, 1},    {{50, 79}, 1},    {{51, 64}, 0},    {{52, 64}, 2},  // a column gap
        {{35, 80}, 0},    {{35, 81}, 6},                                      // a row gap
        {{137, 64}, 19},  {{153, 64}, 19},  {{154, 64}, 22},                  // cell 19 is 17 wide
        {{135, 131}, 38}, {{136, 131}, 39}, {{152, 131}, 39}, {{153, 131}, 0},
        {{35, 130}, 25},  {{35, 131}, 33},  {{35, 146}, 33},  {{35, 147}, 41},  // rows 4 to 6 touch
        {{10, 100}, 0},   {{190, 100}, 0},                                      // green background
        {{100, 48}, 0},   {{20, 20}, 0},    {{170, 20}, 0},                     // bar and labels
    };
    WindowRig rig;
    TForm1& form = rig.open();
    for (const auto& c : cases) {
        // A new game clears GameStarted and enables the cells again, so every point is judged by
        // itself, whatever the round before clicked.
        form.Naujas1Click();
        rig.clickAt(c.at);
        EXPECT_EQ(rig.state.GameStarted, c.cell != 0) << c.at.x() << "," << c.at.y();
        if (c.cell != 0) {
            EXPECT_EQ(rig.state.CurrentCell, c.cell) << c.at.x() << "," << c.at.y();
            EXPECT_FALSE(form.Image(c.cell)->isEnabled());
        }
    }
    EXPECT_TRUE(rig.errors.messages().empty());
}

TEST(MainWindow, AFaceUpCardTakesNoSecondClick)
{
    WindowRig rig;
    TForm1& form = rig.open();
    rig.clickCell(1);
    rig.clickCell(1);
    // Had the second click counted, the card would have been compared with itself. The first pick
    // is still open and the score has not moved.
    EXPECT_EQ(rig.state.FirstPick, rig.state.Board[1]);
    EXPECT_EQ(form.Label1->caption(), "25        ");
    rig.clickCell(2);
    rig.clickCell(2);
    EXPECT_EQ(rig.state.PairsFound, 1);
    // The pair adds 3 points to the starting 25, once, although cell 2 was clicked twice.
    EXPECT_EQ(form.Label1->caption(), "28        ");
}

TEST(MainWindow, NewGameCommandsDealAgain)
{
    const std::pair<const char*, std::function<void(WindowRig&)>> commands[] = {
        {"Naujas", [](WindowRig& rig) { rig.form->Naujas1->trigger(); }},
        {"face button", [](WindowRig& rig) { QTest::mouseClick(rig.form->SpeedButton1, Qt::LeftButton); }},
        {"F2", [](WindowRig& rig) { QTest::keyClick(rig.form.get(), Qt::Key_F2); }},
        {"Ctrl+N", [](WindowRig& rig) { QTest::keyClick(rig.form.get(), Qt::Key_N, Qt::ControlModifier); }},
    };
    for (const auto& [name, command] : commands) {
        WindowRig rig;
        TForm1& form = rig.open();
        // Qt fires a window's shortcuts only while that window is active, which the F2 and Ctrl+N
        // rows depend on.
        form.activateWindow();
        rig.clickCell(1);
        rig.clickCell(3);  // a mismatch waits to turn back
        // With 47 drawn first, the picture that the opening deal puts in cell 48 lands in cell 1,
        // so Board[1] shows that the command really dealt again.
        rig.random.script = {47};
        rig.random.next = 0;
        command(rig);
        EXPECT_EQ(rig.state.Board[1], "paveiksliukai\\TRASH16.bmp") << name;
        EXPECT_FALSE(form.Timer1.enabled()) << name;
        EXPECT_FALSE(form.Timer2.enabled()) << name;
        EXPECT_EQ(form.Label1->caption(), "25        ") << name;
        // The cards are face down right after the command, with no event loop run in between: the
        // new game turns them back itself and does not wait for a timer.
        EXPECT_TRUE(rig.showsFile(1, kBack) && rig.showsFile(3, kBack)) << name;
        EXPECT_TRUE(form.Image(1)->isEnabled() && form.Image(3)->isEnabled()) << name;
    }
}

TEST(MainWindow, ClosingItEndsTheEventLoopAtOnce)
{
    const std::pair<const char*, std::function<void(TForm1&)>> ways[] = {
        {"Baik", [](TForm1& form) { form.Baik->trigger(); }},
        {"close box", [](TForm1& form) { form.close(); }},
        {"Ctrl+Q", [](TForm1& form) { QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier); }},
    };
    for (const auto& [name, closeIt] : ways) {
        WindowRig rig;
        TForm1& form = rig.open();
        // Declared after the rig, so it is destroyed first and leaves its owner's child list; the
        // owner would otherwise delete an object that lives on the stack.
        TOKRightDlg hiddenBestFive(rig.results, &form);  // hidden windows keep nothing alive
        rig.clickCell(1);
        rig.clickCell(3);  // even with a pair waiting to turn back
        // The zero timer fires only once exec() is running, since a quit requested earlier would
        // have no loop to end. The init-capture is there because C++17 does not let a lambda
        // capture a structured binding directly.
        QTimer::singleShot(0, &form, [&form, &closeIt = closeIt] { closeIt(form); });
        QTimer giveUp;  // ends with this round, not in some later test's loop
        giveUp.setSingleShot(true);
        // A window that fails to end the loop makes exec() return 1 after five seconds, so the
        // test fails instead of hanging.
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(5000);
        QElapsedTimer running;
        running.start();
        EXPECT_EQ(QCoreApplication::exec(), 0) << name;
        EXPECT_LT(running.elapsed(), 1000) << name;
        EXPECT_FALSE(form.isVisible()) << name;
    }
}

struct StartUpFailure {
    const char* name;
    std::function<void(const GameFolder&)> spoil;
    std::string message;
    bool cardBacksShown;
    // Also stands for the two label captions, which are reset together with the start face.
    bool startFaceShown;
};

// Test names and failure messages show the row by its name.
void PrintTo(const StartUpFailure& row, std::ostream* out)
{
    *out << row.name;
}

class StartUpWithAFaultyPicture : public ::testing::TestWithParam<StartUpFailure> {};

// Together the rows pin the order of the start-up steps: start face and captions, then card backs,
// then the deal. A missing start face stops everything, while a faulty card back leaves face and
// captions in place but no cards dealt.
TEST_P(StartUpWithAFaultyPicture, ReportsOnceAndStillShowsTheWindow)
{
    const auto& row = GetParam();
    WindowRig rig;
    // Loaded before the folder is spoiled, because a row may remove this very file.
    const QImage startFace = loadPicture("paveiksliukai\\vinkora1.bmp");
    row.spoil(rig.folder);
    TForm1& form = rig.open();
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{row.message});
    EXPECT_TRUE(form.isVisible());
    if (!row.startFaceShown) {
        // Nothing was reset: the creation captions and the embedded pictures show.
        EXPECT_EQ(glyphOf(form), embedded("smiley.bmp"));
        EXPECT_EQ(form.Label1->caption(), "");
        EXPECT_EQ(form.Label2->caption(), "      ");
    } else {
        EXPECT_EQ(glyphOf(form), startFace);
        EXPECT_EQ(form.Label1->caption(), "25        ");
        EXPECT_EQ(form.Label2->caption(), "0    ");
    }
    for (int cell = 1; cell <= 48; ++cell) {
        const QImage shown = form.Image(cell)->picture().convertToFormat(QImage::Format_RGB32);
        // Compares two truth values: a cell must show the embedded picture exactly when the row
        // says that the card backs did not appear.
        EXPECT_EQ(shown == embedded("cell.bmp"), !row.cardBacksShown) << cell;
    }
    EXPECT_EQ(rig.state.Board[1], "");  // no deal before the failing step
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pictures, StartUpWithAFaultyPicture,
    ::testing::Values(StartUpFailure{"cardBackMissing", [](const GameFolder& f) { f.remove("knopka.bmp"); },
                                     "Cannot open file paveiksliukai\\knopka.bmp", false, true},
                      StartUpFailure{"cardBackInvalid", [](const GameFolder& f) { f.spoil("knopka.bmp"); },
                                     "Bitmap image is not valid", false, true},
                      StartUpFailure{"startFaceMissing", [](const GameFolder& f) { f.remove("vinkora1.bmp"); },
                                     "Cannot open file paveiksliukai\\vinkora1.bmp", false, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MainWindow, APickOnAnUndealtBoardReportsTheEmptyName)
{
    WindowRig rig;
    rig.folder.remove("knopka.bmp");
    TForm1& form = rig.open();
    // Opening has already reported the missing card back; clearing leaves only the message caused
    // by the click.
    rig.errors.clear();
    rig.clickCell(7);
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"Unknown picture file extension (.)"});
    EXPECT_FALSE(form.Image(7)->isEnabled());  // disabled until the next new game
    // The pick fails while loading its picture, after the cell was disabled but before the game
    // counts as started.
    EXPECT_FALSE(rig.state.GameStarted);
}

TEST(MainWindow, AMissingCardFaceIsReportedAndPlayGoesOn)
{
    WindowRig rig;
    rig.folder.remove("chem16.bmp");
    TForm1& form = rig.open();
    rig.clickCell(3);
    // Opening the window reported nothing, since the deal handles names only; the file is first
    // needed when its card is picked.
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\chem16.bmp"});
    EXPECT_TRUE(rig.showsFile(3, kBack));
    rig.clickCell(1);
    rig.clickCell(2);
    // The failed pick of cell 3 was not kept as a first pick, otherwise cell 1 would have been
    // compared with it and cells 1 and 2 could not have paired.
    EXPECT_EQ(rig.state.PairsFound, 1);
    EXPECT_EQ(form.Label1->caption(), "28        ");
}

}  // namespace
}  // namespace vinkora::testing
