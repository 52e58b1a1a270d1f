// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "best_five_rig.h"
#include "results/names.h"
#include "support/file_faults.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/etched_frame.h"

namespace vinkora::testing {
namespace {

// Opens the best-five window over result files in a fresh work folder and checks its layout, its
// ranking states and what its buttons write. Constructing the window is what loads the files, so a
// test puts the table and the last result in place first. It then acts through the controls and
// compares labels, file bytes and recorded error messages. shownRows() and rowsOf() turn labels
// and file bytes into the same text so that the two can be compared. Faults in writing are set up
// only after a window has loaded, and undone by their destructors.
const QByteArray kTable =
    tableBytes({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {"Tomas", 40, 130}, {"Asta", 30, 140}});
// Plain ASCII and under nine letters, so the text typed, the bytes stored and the name shown are
// the same five characters.
const char* const kTyped = "Vytas";

void click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Void because a gtest ASSERT returns without a value. It leaves only this helper, not the test
// that called it.
void showAndWait(TOKRightDlg& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// What the table's labels show, one "name|points|seconds" a row.
std::vector<std::string> shownRows(const TOKRightDlg& window)
{
    std::vector<std::string> rows;
    // The label accessors count rows from 1, unlike the vectors compared here, whose first row is
    // at 0.
    for (int row = 1; row <= kRowCount; ++row)
        rows.push_back((window.nameLabel(row)->caption() + "|" + window.pointsLabel(row)->caption() + "|" +
                        window.timeLabel(row)->caption())
                           .toStdString());
    return rows;
}

// The same for a best-five file's bytes.
std::vector<std::string> rowsOf(const QByteArray& table)
{
    // A row takes three lines: name, points, seconds. Row 3, counted from 0, has its points at 3 *
    // 3 + 1 = 10, which in kTable is Tomas's 40.
    const QList<QByteArray> lines = table.split('\n');
    std::vector<std::string> rows;
    for (int row = 0; row < kRowCount; ++row) {
        auto line = [&](int k) {
            const qsizetype at = 3 * row + k;
            // The split leaves the \r of each \r\n on its line, so it is cut here. A line past the
            // end reads as empty, which lets a short table through.
            return at < lines.size() ? lines[at].chopped(lines[at].endsWith('\r') ? 1 : 0) : QByteArray();
        };
        // An empty or absent number counts as 0, so a row that is not there comes out as "|0|0".
        const QByteArray points = line(1).isEmpty() ? "0" : line(1);
        const QByteArray seconds = line(2).isEmpty() ? "0" : line(2);
        // Only the name needs decoding from the code page; the numbers are taken over as text and
        // not parsed.
        rows.push_back(
            (NameText(line(0).toStdString()) + "|" + QString::fromLatin1(points) + "|" + QString::fromLatin1(seconds))
                .toStdString());
    }
    return rows;
}

// The window as first built: with no last result to read, loading stops at once and moves nothing,
// so positions, captions and visibility are the starting ones.
TEST(BestFiveWindow, FollowsItsDefinition)
{
    BestFiveRig rig;  // no files: the labels keep their first captions
    TOKRightDlg window(rig.results);
    EXPECT_EQ(window.windowTitle(), "Geriausi");
    EXPECT_EQ(window.size(), QSize(322, 272));
    // Equal limits are what keep the window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // QFontInfo names the font really found, where font() would repeat the one asked for even if
    // it were missing.
    EXPECT_EQ(QFontInfo(window.font()).family(), "MS Sans Serif");
    EXPECT_EQ(window.font().pixelSize(), 11);

    // No width is listed: it follows from the caption measured in the label's own font.
    struct Label {
        const char* name;
        int left, top, height;
        const char* caption;
    };
    // Rows two to five carry the first row's captions, "vardas1", "taskai1" and "laikas1".
    // BestFiveLoadFailure counts on that when it expects five equal rows. The rows stand 24 pixels
    // apart, from 96 to 192.
    const Label labels[] = {
        {"Label1", 12, 16, 32, "Geriausių Penketukas"},
        {"Label5", 72, 72, 13, "Nr."},
        {"Label2", 104, 72, 13, "Vardas"},
        {"Label3", 168, 72, 13, "Taškai"},
        {"Label4", 224, 72, 13, "Laikas"},
        {"Label6", 72, 96, 13, "1."},
        {"Label7", 72, 120, 13, "2."},
        {"Label8", 72, 144, 13, "3."},
        {"Label9", 72, 168, 13, "4."},
        {"Label10", 72, 192, 13, "5."},
        {"vardas1", 107, 96, 13, "vardas1"},
        {"vardas2", 107, 120, 13, "vardas1"},
        {"vardas3", 107, 144, 13, "vardas1"},
        {"Vardas4", 107, 168, 13, "vardas1"},
        {"vardas5", 107, 192, 13, "vardas1"},
        {"taskai1", 168, 96, 13, "taskai1"},
        {"taskai2", 168, 120, 13, "taskai1"},
        {"taskai3", 168, 144, 13, "taskai1"},
        {"taskai4", 168, 168, 13, "taskai1"},
        {"taskai5", 168, 192, 13, "taskai1"},
        {"laikas1", 224, 96, 13, "laikas1"},
        {"laikas2", 224, 120, 13, "laikas1"},
        {"laikas3", 224, 144, 13, "laikas1"},
        {"laikas4", 224, 168, 13, "laikas1"},
        {"laikas5", 224, 192, 13, "laikas1"},
    };
    for (const Label& expected : labels) {
        // Looked up by object name, which is case-sensitive: "Vardas4" has a capital where its
        // neighbours have none.
        auto* label = window.findChild<AutoSizeLabel*>(expected.name);
        ASSERT_NE(label, nullptr) << expected.name;
        const QString caption = QString::fromUtf8(expected.caption);
        EXPECT_EQ(label->caption(), caption) << expected.name;
        const int width = QFontMetrics(label->font()).horizontalAdvance(caption);
        EXPECT_EQ(label->geometry(), QRect(expected.left, expected.top, width, expected.height)) << expected.name;
    }
    // Samples that tie the named members to the accessors by row, counted from 1.
    EXPECT_EQ(window.vardas1, window.nameLabel(1));
    EXPECT_EQ(window.Vardas4, window.nameLabel(4));
    EXPECT_EQ(window.taskai5, window.pointsLabel(5));
    EXPECT_EQ(window.laikas3, window.timeLabel(3));

    const QFont title = window.Label1->font();
    EXPECT_EQ(title.pixelSize(), 27);
    EXPECT_TRUE(title.bold() && title.italic() && title.underline());
    // Without an alpha channel every pixel is opaque and can equal the plain red exactly. One such
    // pixel is enough, and it ends both loops.
    const QImage painted = window.Label1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bool red = false;
    for (int y = 0; y < painted.height() && !red; ++y)
        for (int x = 0; x < painted.width() && !red; ++x)
            red = painted.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red) << "the title is red";
    EXPECT_EQ(window.Label2->font().pixelSize(), 11);
    EXPECT_FALSE(window.Label2->font().bold());

    EXPECT_EQ(window.Bevel1->geometry(), QRect(62, 64, 197, 153));
    EXPECT_EQ(window.Bevel1->frameShape(), QFrame::Box);
    EXPECT_EQ(window.Bevel1->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(window.Edit1->geometry(), QRect(104, 192, 57, 21));
    EXPECT_EQ(window.Edit1->text(), "");
    EXPECT_EQ(window.Edit1->maxLength(), 32767);  // the most Qt allows
    EXPECT_EQ(window.Button1->geometry(), QRect(32, 232, 113, 25));
    EXPECT_EQ(window.Button1->text(), "Gerai");
    EXPECT_EQ(window.Button2->geometry(), QRect(176, 232, 113, 25));
    EXPECT_EQ(window.Button2->text(), QString::fromUtf8("Panaikinti penketuką"));
    // In a QDialog, a default or auto-default button is pressed by Enter. Both must be off for
    // Enter to do nothing.
    for (QPushButton* button : {window.Button1, window.Button2})
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->objectName().toStdString();
    // The order in which Tab walks the controls.
    EXPECT_EQ(window.Edit1->nextInFocusChain(), window.Button1);
    EXPECT_EQ(window.Button1->nextInFocusChain(), window.Button2);

    // A child of a window not yet shown always answers false to isVisible(), so visibility can be
    // checked only from here on.
    showAndWait(window);
    EXPECT_TRUE(window.Edit1->isVisible());
    EXPECT_FALSE(window.Button2->isVisible());
    // The name box lies above the name label it stands on.
    EXPECT_EQ(window.childAt(110, 198), window.Edit1);
    // The sum of the horizontal and vertical distances; 2 leaves a pixel each way for halving odd
    // sizes.
    const QPoint offCentre = window.frameGeometry().center() - window.screen()->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen";
}

// The three states, and the name box at the row where a result enters; the
// name typed is kTyped. The ranking itself: tests/results/best_five_test.cpp.
struct Ranking {
    const char* name;
    QByteArray table;
    QByteArray last;
    // 1 to 5 is the row the result takes; 6 means it takes none.
    int newRank;
    // The top of the row entered, 96 + 24 * (newRank - 1): rank 4 gives 168.
    int nameBoxTop;  // 0: hidden
    // 104 while a result is waiting, whether it enters or not; 32 when the reset button is shown
    // beside it.
    int okLeft;
    bool resetShown;
    QByteArray tableAfterOk;  // shown, the new row still unnamed
};

// gtest finds this by argument-dependent lookup and prints a case by its name instead of dumping
// its bytes.
void PrintTo(const Ranking& row, std::ostream* out)
{
    *out << row.name;
}

class BestFiveStates : public ::testing::TestWithParam<Ranking> {};

// Runs one window through each state: what loading decided, where the controls went, what the
// labels show, and that OK closes without an error.
TEST_P(BestFiveStates, PlaceTheNameBoxAndButtonsAndShowWhatOkWrites)
{
    const Ranking& c = GetParam();
    BestFiveRig rig;
    rig.table(c.table);
    rig.lastResult(c.last);
    TOKRightDlg window(rig.results);
    showAndWait(window);
    EXPECT_TRUE(rig.errors.messages().empty());
    EXPECT_EQ(rig.variables.NewRank, c.newRank);
    EXPECT_EQ(window.Edit1->isVisible(), c.nameBoxTop != 0);
    EXPECT_EQ(window.Button1->pos(), QPoint(c.okLeft, 232));
    EXPECT_EQ(window.Button2->isVisible(), c.resetShown);
    if (c.nameBoxTop != 0) {
        EXPECT_EQ(window.Edit1->geometry(), QRect(104, c.nameBoxTop, 57, 21));
        // Two pixels inside the name label is also inside the box, and childAt() gives the topmost
        // of the two, so the box must cover the label.
        EXPECT_EQ(window.childAt(window.nameLabel(c.newRank)->pos() + QPoint(2, 2)), window.Edit1);
        EXPECT_EQ(window.focusWidget(), window.Edit1);
        // Typed before the labels are read, so the comparison below also shows that typing changes
        // the box and not the row's label.
        typeText(window.Edit1, kTyped);
    } else {
        EXPECT_EQ(window.focusWidget(), window.Button1);
    }
    // The table shows what OK is about to write, the new row still unnamed.
    std::vector<std::string> expected = rowsOf(c.tableAfterOk);
    // The expected table holds the typed name, but the label is still empty: "Vytas|45|7" at rank
    // 4, index 3, loses its first five characters and becomes "|45|7".
    if (c.nameBoxTop != 0)
        expected[static_cast<std::size_t>(c.newRank - 1)].erase(0, std::string(kTyped).size());
    EXPECT_EQ(shownRows(window), expected);

    // What OK writes: tests/logic/results/best_five_test.cpp.
    click(window.Button1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(rig.errors.messages().empty());
}

// Equal points rank below those already there: 45 goes under Rita's 45 to row 4, and Asta drops
// out. 70 beats Ona's 60, and 35 fits between 40 and 30. 12 is under the last row's 30, so it gets
// rank 6, as does an empty last result; only the latter shows the reset button.
INSTANTIATE_TEST_SUITE_P(
    Results, BestFiveStates,
    ::testing::Values(
        Ranking{
            "entersBelowEqualPoints", kTable, "45 7\r\n", 4, 168, 104, false,
            tableBytes({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {kTyped, 45, 7}, {"Tomas", 40, 130}})},
        Ranking{
            "entersFirst", kTable, "70 7\r\n", 1, 96, 104, false,
            tableBytes({{kTyped, 70, 7}, {"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {"Tomas", 40, 130}})},
        Ranking{
            "entersLast", kTable, "35 7\r\n", 5, 192, 104, false,
            tableBytes({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {"Tomas", 40, 130}, {kTyped, 35, 7}})},
        Ranking{"belowRowFiveStaysOut", kTable, "12 7\r\n", 6, 0, 104, false, kTable},
        Ranking{"noResultWaiting", kTable, "", 6, 0, 32, true, kTable}),
    [](const auto& param) { return std::string(param.param.name); });

// Enter and Escape press neither button and leave the window open, in every
// state; the close box closes it without writing.
TEST(BestFiveWindow, EnterAndEscapeDoNothingAndTheCloseBoxWritesNothing)
{
    // 45 enters at row 4. 30 only equals Asta's 30, so it would rank below row five and stays out.
    const std::pair<const char*, QByteArray> states[] = {
        {"result enters", "45 7\r\n"}, {"result stays out", "30 7\r\n"}, {"no result", ""}};
    for (const auto& [state, last] : states) {
        BestFiveRig rig;
        rig.table(kTable);
        rig.lastResult(last);
        TOKRightDlg window(rig.results);
        showAndWait(window);
        if (window.Edit1->isVisible())
            typeText(window.Edit1, kTyped);
        // Return is the main key and Enter the one on the keypad. A plain QDialog would close on
        // Escape.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            ASSERT_NE(window.focusWidget(), nullptr) << state;
            QTest::keyClick(window.focusWidget(), key);
            EXPECT_TRUE(window.isVisible()) << state << ", " << QKeySequence(key).toString().toStdString();
        }
        // A name may already be typed by now; closing must drop it and leave both files byte for
        // byte as they were.
        window.close();
        EXPECT_FALSE(window.isVisible()) << state;
        EXPECT_EQ(fileBytes("vinkora.bst"), kTable) << state;
        EXPECT_EQ(fileBytes("vinkora.dat"), last) << state;
        EXPECT_TRUE(rig.errors.messages().empty()) << state;
    }
}

// A typed name is stored as Windows-1257 bytes, nine at most, and shown
// decoded by the next window.
struct TypedName {
    const char* name;
    const char* typed;  // UTF-8
    // The name's bytes in the file, cut to nine, with '?' for a character the code page lacks.
    QByteArray stored;
    // The stored bytes decoded again, so whatever was cut or replaced stays lost.
    const char* shown;  // UTF-8
};

void PrintTo(const TypedName& row, std::ostream* out)
{
    *out << row.name;
}

class BestFiveNames : public ::testing::TestWithParam<TypedName> {};

TEST_P(BestFiveNames, AreStoredAsTheFileKeepsThem)
{
    const TypedName& c = GetParam();
    BestFiveRig rig;
    rig.table(kTable);
    rig.lastResult("70 7\r\n");
    {
        // In a block of its own, so this window is gone before the next one reads what it wrote.
        TOKRightDlg window(rig.results);
        showAndWait(window);
        typeText(window.Edit1, QString::fromUtf8(c.typed));
        EXPECT_EQ(window.Edit1->text(), QString::fromUtf8(c.typed)) << "the name box takes it whole";
        click(window.Button1);
    }
    // 70 points go in first, so the file is the new row followed by kTable up to where Asta's row
    // begins.
    EXPECT_EQ(fileBytes("vinkora.bst"), c.stored + "\r\n70\r\n7\r\n" + kTable.first(kTable.lastIndexOf("Asta")));
    // Never shown: captions are set as the window is made.
    TOKRightDlg next(rig.results);
    EXPECT_EQ(next.vardas1->caption(), QString::fromUtf8(c.shown));
    EXPECT_TRUE(rig.errors.messages().empty());
}

// "Aleksandras1" has twelve characters and keeps nine. A character beyond the basic plane takes
// two UTF-16 units but becomes a single '?'. The literals are split after a hex escape because a
// following "e" or "a" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Typed, BestFiveNames,
                         ::testing::Values(TypedName{"twelveCharacters", "Aleksandras1", "Aleksandr", "Aleksandr"},
                                           TypedName{"empty", "", "", ""},
                                           TypedName{"balticLetters", "Žemaitė",
                                                     "\xDE"
                                                     "emait"
                                                     "\xEB",
                                                     "Žemaitė"},
                                           TypedName{"lettersOutsideTheCodePage", "Иван", "????", "????"},
                                           TypedName{"mixed", "Ñuño Šarūnas",
                                                     "?u?o \xD0"
                                                     "ar\xFB",
                                                     "?u?o Šarū"},
                                           TypedName{"beyondTheBasicPlane", "Jo😀nas", "Jo?nas", "Jo?nas"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(BestFiveWindow, ControlCharactersCannotEnterAName)
{
    BestFiveRig rig;
    rig.table(kTable);
    rig.lastResult("70 7\r\n");
    TOKRightDlg window(rig.results);
    showAndWait(window);
    typeText(window.Edit1, "Jo");
    // Each text is refused whole, not stripped: "\tnas" must leave "Jo", not "Jonas". A line break
    // in a name would shift every later line of a file that counts three lines to a row.
    for (const char* pasted : {"\r\nnas", "\tnas",
                               "n\x1A"
                               "as",
                               "\x7F"}) {
        // insert() puts the text in at one go, as a paste does, where typeText() sends single
        // keys.
        window.Edit1->insert(QString::fromLatin1(pasted));
        EXPECT_EQ(window.Edit1->text(), "Jo") << "inserting " << QByteArray(pasted).toHex().toStdString();
    }
    // The box still takes ordinary letters after the refusals, and the finished name is stored as
    // one line.
    typeText(window.Edit1, "nas");
    click(window.Button1);
    EXPECT_TRUE(fileBytes("vinkora.bst").startsWith("Jonas\r\n70\r\n7\r\nOna\r\n"));
}

TEST(BestFiveWindow, ResetThenOkLeavesTheResetTable)
{
    BestFiveRig rig;
    rig.table(kTable);
    rig.lastResult("");
    TOKRightDlg window(rig.results);
    showAndWait(window);
    ASSERT_TRUE(window.Button2->isVisible());
    click(window.Button2);
    EXPECT_TRUE(window.isVisible()) << "reset keeps the window open";
    EXPECT_TRUE(window.Button2->isVisible());
    EXPECT_FALSE(window.Edit1->isVisible());
    EXPECT_EQ(shownRows(window), std::vector<std::string>(5, "nežinomas|0|0"));
    // The reset is written at once, without waiting for OK.
    EXPECT_EQ(fileBytes("vinkora.bst"), kResetTable);
    // Five rows of 17 bytes: nine letters and two zeros, each of the three lines ending in \r\n,
    // so 11 + 3 + 3.
    EXPECT_EQ(kResetTable.size(), 85);

    // Other bytes are put in the file first; had OK written the reset table again, the file would
    // otherwise look the same.
    rig.table("written by somebody else");
    click(window.Button1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(fileBytes("vinkora.bst"), "written by somebody else") << "OK writes nothing";
    EXPECT_TRUE(rig.errors.messages().empty());
}

// A failure while the window is made: reported at once, the rest of the
// loading skipped, the window made all the same. What the variables then
// hold: tests/results/best_five_test.cpp.
struct LoadFailure {
    const char* name;
    QByteArray last;
    QByteArray table;
    // The only message expected: a second one would mean that loading went on after the failure.
    std::string message;
};

void PrintTo(const LoadFailure& row, std::ostream* out)
{
    *out << row.name;
}

class BestFiveLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

// Points 40 30 20 10 5, all below the result of 45; row k's points unreadable.
QByteArray tableBrokenAtRow(int k)
{
    // For k = 3 the third row reads "Row3", "x", "7", and the other rows stay valid.
    QByteArray bytes;
    const int points[] = {40, 30, 20, 10, 5};
    for (int row = 1; row <= kRowCount; ++row)
        bytes += "Row" + QByteArray::number(row) + "\r\n" +
                 (row == k ? QByteArray("x") : QByteArray::number(points[row - 1])) + "\r\n7\r\n";
    return bytes;
}

TEST_P(BestFiveLoadFailure, IsReportedAndTheWindowIsMadeAllTheSame)
{
    const LoadFailure& c = GetParam();
    BestFiveRig rig;
    rig.lastResult(c.last);
    rig.table(c.table);
    TOKRightDlg window(rig.results);
    // Reported while the window is made: the hidden start-up window reports too.
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{c.message});

    showAndWait(window);
    // With row 5 broken, four rows were readable, yet no label changes: the labels are filled only
    // once the whole table has loaded.
    EXPECT_EQ(shownRows(window), std::vector<std::string>(5, "vardas1|taskai1|laikas1"));
    // The controls also stay as first built, with the name box at row five's 192 and the reset
    // button hidden.
    EXPECT_TRUE(window.Edit1->isVisible());
    EXPECT_EQ(window.Edit1->geometry(), QRect(104, 192, 57, 21));
    EXPECT_EQ(window.focusWidget(), window.Edit1);
    EXPECT_EQ(window.Button1->pos(), QPoint(32, 232));
    EXPECT_FALSE(window.Button2->isVisible());
}

// In the two broken tables 45 beats the first row's 40, so the result would have entered above the
// bad row; the bad row still counts as a failure.
INSTANTIATE_TEST_SUITE_P(
    Loading, BestFiveLoadFailure,
    ::testing::Values(LoadFailure{"missingLastResult", kMissing, kTable, "File not found"},
                      LoadFailure{"brokenScore", "4x 7\r\n", kTable, "Invalid numeric input"},
                      LoadFailure{"missingBestFive", "45 7\r\n", kMissing, "File not found"},
                      LoadFailure{"brokenRow3", "45 7\r\n", tableBrokenAtRow(3), "Invalid numeric input"},
                      LoadFailure{"brokenRow5", "45 7\r\n", tableBrokenAtRow(5), "Invalid numeric input"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(BestFiveWindow, TheCloseBoxKeepsTheResultWaiting)
{
    BestFiveRig rig;
    rig.table(kTable);
    rig.lastResult("45 7\r\n");
    openModally(rig.results, [](TOKRightDlg& window) {
        // This name is thrown away with the window; the second opening has to type it again.
        typeText(window.Edit1, kTyped);
        window.close();
    });
    EXPECT_EQ(fileBytes("vinkora.bst"), kTable);
    EXPECT_EQ(fileBytes("vinkora.dat"), "45 7\r\n");

    // The next opening from the menu takes it in again.
    openModally(rig.results, [](TOKRightDlg& window) {
        EXPECT_TRUE(window.Edit1->isVisible());
        EXPECT_EQ(window.Edit1->y(), 168);
        EXPECT_FALSE(window.Button2->isVisible());
        typeText(window.Edit1, kTyped);
        click(window.Button1);
    });
    // Emptied, so the same result cannot enter twice. An empty file means that no result is
    // waiting, while a missing one is a loading error.
    EXPECT_EQ(fileBytes("vinkora.dat"), "");
    EXPECT_EQ(
        fileBytes("vinkora.bst"),
        tableBytes({{"Ona", 60, 100}, {"Jonas", 50, 110}, {"Rita", 45, 120}, {kTyped, 45, 7}, {"Tomas", 40, 130}}))
        << "\"Gerai\" saves the typed name";
    EXPECT_TRUE(rig.errors.messages().empty());
}

TEST(BestFiveWindow, TheHiddenStartUpWindowTakesNothing)
{
    BestFiveRig rig;
    rig.table(kTable);
    rig.lastResult("45 7\r\n");
    {
        // Making the window ranks the result, as NewRank shows, but neither that nor its
        // destruction writes a file.
        TOKRightDlg startUp(rig.results);  // made and never shown
        EXPECT_EQ(rig.variables.NewRank, 4);
    }
    EXPECT_EQ(fileBytes("vinkora.dat"), "45 7\r\n");
    EXPECT_EQ(fileBytes("vinkora.bst"), kTable);
    openModally(rig.results, [](TOKRightDlg& window) {
        // Row 4 again. Had the first window put the result into the table, this one would rank
        // below its equal, at row 5 and 192.
        EXPECT_EQ(window.Edit1->y(), 168);
        window.close();
    });
    EXPECT_TRUE(rig.errors.messages().empty());
}

// A fault in writing the table's file, set up once the window has read it
// and undone when it goes; why() says why this machine cannot set it up.
class WriteFault {
public:
    // Virtual because the tests hold a fault through a pointer to this base, and the derived
    // destructor is what undoes it.
    virtual ~WriteFault() = default;
    // Empty means the fault is in place; a fault that gives a reason makes the test skip.
    virtual std::string why() const { return {}; }
};

class UnwritableTable final : public WriteFault {
public:
    std::string why() const override { return file_.ok() ? std::string() : file_.why(); }

private:
    Unwritable file_{"vinkora.bst"};
};

// A folder where the table's file was; the file comes back when it goes.
class FolderInItsPlace final : public WriteFault {
public:
    explicit FolderInItsPlace(const BestFiveRig& rig) : rig_(rig)
    {
        // The file has to go first, as a folder cannot be made under a name in use.
        rig.table(kMissing);
        rig.folder.makeFolder("vinkora.bst");
    }
    ~FolderInItsPlace() override
    {
        // The folder makes way before the file is written. What comes back is kTable and not the
        // bytes found, so this fits tests that start from kTable.
        QDir(rig_.folder.filePath("vinkora.bst")).removeRecursively();
        rig_.table(kTable);
    }
    // A copy would undo the same fault a second time.
    FolderInItsPlace(const FolderInItsPlace&) = delete;
    FolderInItsPlace& operator=(const FolderInItsPlace&) = delete;

private:
    // Used again in the destructor, so the rig must outlive the fault.
    const BestFiveRig& rig_;
};

// Both files copied onto a full disk, which is the current folder meanwhile.
class FullDisk final : public WriteFault {
public:
    explicit FullDisk(const BestFiveRig& rig) : disk_(rig.folder.filePath("disk").toStdString())
    {
        // The current folder is left alone when there is no disk; why() then gives the reason.
        if (!disk_.ok())
            return;
        const QString folder = QString::fromStdString(disk_.path());
        // The order matters: the names copied are relative to the old folder, so this comes before
        // the change of folder, and the copies need room, so it comes before fill().
        for (const char* name : {"vinkora.dat", "vinkora.bst"})
            QFile::copy(QString::fromLatin1(name), folder + "/" + name);
        QDir::setCurrent(folder);
        disk_.fill();
    }
    // Runs before the members are destroyed, so the disk is no longer the current folder when it
    // goes.
    ~FullDisk() override { QDir::setCurrent(previous_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    std::string why() const override { return disk_.ok() ? std::string() : disk_.why(); }

private:
    // Initialised before the constructor's body changes the folder.
    const QString previous_ = QDir::currentPath();
    SmallDisk disk_;
};

struct WriteFaultCase {
    const char* name;
    // A function, so that the fault appears when the test calls it and not when the case is
    // listed.
    std::function<std::unique_ptr<WriteFault>(const BestFiveRig&)> arm;
    std::string message;
    // False where a folder has taken the file's place and there are no old bytes to compare.
    bool oldFileStays;
};

void PrintTo(const WriteFaultCase& row, std::ostream* out)
{
    *out << row.name;
}

const WriteFaultCase kWriteFaults[] = {
    {"unwritableFile", [](const BestFiveRig&) { return std::make_unique<UnwritableTable>(); }, "File access denied",
     true},
    {"folderInItsPlace", [](const BestFiveRig& rig) { return std::make_unique<FolderInItsPlace>(rig); },
     "File access denied", false},
    {"fullDisk", [](const BestFiveRig& rig) { return std::make_unique<FullDisk>(rig); }, "Disk full", true},
};

class BestFiveWriteFault : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(BestFiveWriteFault, OkReportsClosesAndKeepsTheResultWaiting)
{
    const WriteFaultCase& c = GetParam();
    BestFiveRig rig;
    rig.table(kTable);
    rig.lastResult("45 7\r\n");
    {
        TOKRightDlg window(rig.results);
        showAndWait(window);
        // Set up after the window has loaded, or loading itself could fail. Declared after the
        // window too, so it is undone first when the block ends.
        const std::unique_ptr<WriteFault> fault = c.arm(rig);
        if (!fault->why().empty())
            GTEST_SKIP() << "cannot set up the fault here: " << fault->why();
        typeText(window.Edit1, kTyped);
        click(window.Button1);
        EXPECT_FALSE(window.isVisible()) << "OK closes also when the write fails";
        EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{c.message});
        // The result is given up only once the table is written; here it has to survive for the
        // next try.
        EXPECT_EQ(fileBytes("vinkora.dat"), "45 7\r\n");
        if (c.oldFileStays) {
            EXPECT_EQ(fileBytes("vinkora.bst"), kTable);
        }
    }
    // Drops the message already checked, so that what follows counts only the next window's.
    rig.errors.clear();
    TOKRightDlg next(rig.results);  // the fault undone: the result enters again
    EXPECT_TRUE(rig.errors.messages().empty());
    EXPECT_EQ(next.Edit1->y(), 168);
}

TEST_P(BestFiveWriteFault, AFailedResetIsReportedAndTheWindowStaysOpen)
{
    const WriteFaultCase& c = GetParam();
    BestFiveRig rig;
    rig.table(kTable);
    rig.lastResult("");
    TOKRightDlg window(rig.results);
    showAndWait(window);
    const std::unique_ptr<WriteFault> fault = c.arm(rig);
    if (!fault->why().empty())
        GTEST_SKIP() << "cannot set up the fault here: " << fault->why();
    click(window.Button2);
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(window.isVisible());
    // The labels show the reset table although the file could not be written.
    EXPECT_EQ(shownRows(window), std::vector<std::string>(5, "nežinomas|0|0"));
    if (c.oldFileStays) {
        EXPECT_EQ(fileBytes("vinkora.bst"), kTable);
    }
}

INSTANTIATE_TEST_SUITE_P(Writing, BestFiveWriteFault, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vinkora::testing
