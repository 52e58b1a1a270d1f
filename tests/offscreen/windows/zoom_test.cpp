// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game zoomed by whole factors, offscreen on a screen of 1920 x 1200
// (the test's own settings for the offscreen platform): every window's size
// and places, whole-pixel blocks, play by clicks and keys, a change in the
// middle of a flip-back, the keys, and zooms the screen cannot fit.

#include <QAccessible>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "offscreen/access/keyboard_rig.h"
#include "offscreen/windows/best_five_rig.h"
#include "offscreen/windows/modal_script.h"
#include "offscreen/windows/window_rig.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/bell.h"
#include "ui/toolkit/error_box.h"
#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/face_button.h"
#include "ui/toolkit/zoom.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/cell_table.h"
#include "ui/windows/help_window.h"

namespace vinkora::testing {
namespace {

constexpr QSize kBigScreen{1920, 1200};

// Each test starts and ends at 1x: the zoom is the application's.
class ZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kBigScreen) << "not the test's screen settings";
        ASSERT_TRUE(zoom().setFactor(1));
    }
    void TearDown() override { zoom().setFactor(1); }

    static Zoom& zoom() { return Zoom::instance(); }
};

class Zoomed : public ZoomTest, public ::testing::WithParamInterface<int> {
protected:
    static int factor() { return GetParam(); }
};

QRect times(const QRect& rect, int k)
{
    return {rect.topLeft() * k, rect.size() * k};
}

// "" when the zoomed picture is the plain one with each pixel a k x k block,
// outside the given places (in plain pixels); else the first pixel that is not.
std::string blockFault(const QImage& plain, const QImage& zoomed, int k, const std::vector<QRect>& skip = {})
{
    const QImage a = plain.convertToFormat(QImage::Format_RGB32);
    const QImage b = zoomed.convertToFormat(QImage::Format_RGB32);
    if (b.size() != a.size() * k)
        return "zoomed " + std::to_string(b.width()) + " x " + std::to_string(b.height()) + ", plain " +
               std::to_string(a.width()) + " x " + std::to_string(a.height());
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QPoint at(x / k, y / k);
            if (std::any_of(skip.begin(), skip.end(), [&](const QRect& r) { return r.contains(at); }))
                continue;
            if (b.pixel(x, y) != a.pixel(at))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is not plain " +
                       std::to_string(at.x()) + "," + std::to_string(at.y()) + " enlarged";
        }
    return "";
}

TEST_P(Zoomed, TheMainWindowGrowsByTheFactorInPlaceAndInWholePixels)
{
    WindowRig rig;
    TForm1& form = rig.open();
    const QImage plain = form.centralWidget()->grab().toImage();
    const int plainMenu = form.menuBar()->height();

    ASSERT_TRUE(zoom().setFactor(factor()));
    const int k = factor();
    EXPECT_EQ(form.centralWidget()->size(), QSize(201, 171) * k);
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "still fixed";
    EXPECT_EQ(form.pos(), QPoint(185, 101)) << "the top-left corner stays";
    for (const CellEntry& entry : CellTable)
        EXPECT_EQ(form.Image(entry.number)->geometry(), times({entry.left, entry.top, entry.width, entry.height}, k))
            << entry.number;
    EXPECT_EQ(form.SpeedButton1->geometry(), times({55, 1, 89, 40}, k));
    EXPECT_EQ(form.SpeedButton1->iconSize(), QSize(32, 32) * k);
    EXPECT_EQ(form.Label1->geometry(), times({144, 0, 108, 41}, k));  // "25" and eight spaces
    EXPECT_EQ(form.Panel1->geometry(), times({-1, 40, 210, 17}, k));
    EXPECT_EQ(form.Panel1->lineWidth(), k);
    EXPECT_EQ(form.ToolBar1->geometry(), times({0, 0, 201, 1}, k));
    EXPECT_EQ(form.menuBar()->height(), plainMenu * k);

    // Pictures, the face button, the bar and the green in blocks; the
    // figures' serif is drawn at the scaled size.
    EXPECT_EQ(blockFault(plain, form.centralWidget()->grab().toImage(), k, {{0, 0, 54, 40}, {144, 0, 57, 40}}), "");

    // The same layout at 1x again, pixel for pixel.
    ASSERT_TRUE(zoom().setFactor(1));
    EXPECT_EQ(form.centralWidget()->grab().toImage(), plain);
    EXPECT_EQ(form.menuBar()->height(), plainMenu);
}

// Each menu, the bar and its popups, is its 1x picture enlarged: every
// item whole, with its check mark and the F1 after "Kaip žaisti".
TEST_P(Zoomed, TheMenusAreTheirPlainPicturesEnlarged)
{
    WindowRig rig;
    TForm1& form = rig.open();
    const auto popupPicture = [&](QMenu* menu) {
        menu->popup(form.mapToGlobal(QPoint(0, 0)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage picture = menu->grab().toImage();
        menu->hide();
        return picture;
    };
    std::vector<QImage> plain;
    for (QMenu* menu : {form.Zaidimas1, form.Parinktys1, form.Zynynas1})
        plain.push_back(popupPicture(menu));
    const QImage plainBar = form.menuBar()->grab().toImage();
    ASSERT_TRUE(zoom().setFactor(factor()));
    EXPECT_EQ(blockFault(plainBar, form.menuBar()->grab().toImage(), factor()), "");
    std::size_t i = 0;
    for (QMenu* menu : {form.Zaidimas1, form.Parinktys1, form.Zynynas1}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(blockFault(plain[i++], popupPicture(menu), factor()), "");
    }
}

struct Dialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    QSize client;
    std::vector<QRect> scalable;  // Qt's buttons and text in a scalable font
};

class ZoomedDialog : public Zoomed {};

TEST_P(ZoomedDialog, EachWindowIsItsPlainPictureEnlarged)
{
    BestFiveRig files;
    files.table(kResetTable);
    const auto typed = [](std::unique_ptr<TOKRightDlg> window) {
        window->Edit1->setText(QStringLiteral("Žana"));
        return window;
    };
    const Dialog dialogs[] = {
        {"help", [] { return std::make_unique<TOKBottomDlg>(); }, {313, 214}, {}},
        {"about", [] { return std::make_unique<TOKBottomDlg1>(); }, {313, 322}, {{0, 224, 313, 19}}},
        {"best five",
         [&files] {
             files.lastResult("");  // no result waiting
             return std::make_unique<TOKRightDlg>(files.results);
         },
         {322, 272},
         {{12, 16, 298, 32}}},
        {"best five, a name typed",
         [&files, typed] {
             files.lastResult("50\r\n20\r\n");  // it enters at row 1, the name box on it
             return typed(std::make_unique<TOKRightDlg>(files.results));
         },
         {322, 272},
         {{12, 16, 298, 32}}},
        {"error box",
         [] { return std::make_unique<ErrorBox>(QStringLiteral("Cannot open file paveiksliukai\\chem16.bmp.")); },
         {},
         {}},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        ASSERT_TRUE(zoom().setFactor(1));
        const auto window = dialog.make();
        const QImage plain = window->grab().toImage();
        const QSize client = dialog.client.isValid() ? dialog.client : window->size();
        ASSERT_TRUE(zoom().setFactor(factor()));
        const int k = factor();
        EXPECT_EQ(window->size(), client * k);
        EXPECT_EQ(window->minimumSize(), client * k);
        EXPECT_EQ(window->maximumSize(), client * k);
        for (const QFrame* frame : window->findChildren<QFrame*>(QStringLiteral("Bevel1")))
            EXPECT_EQ(frame->lineWidth(), k);
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(button->geometry()));
            EXPECT_TRUE(button->icon().isNull()) << "a caption only";
        }
        EXPECT_EQ(blockFault(plain, window->grab().toImage(), k, dialog.scalable), "");

        // Made afresh at the zoom, it is what the zoom made of the old one.
        const auto fresh = dialog.make();
        EXPECT_EQ(fresh->size(), client * k);
        EXPECT_EQ(blockFault(plain, fresh->grab().toImage(), k, dialog.scalable), "");
    }
}

TEST_P(Zoomed, AWholeGameIsWonByClicks)
{
    WindowRig rig;
    TForm1& form = rig.open();
    ASSERT_TRUE(zoom().setFactor(factor()));
    // A click on the one-pixel gap between cells 1 and 2 turns nothing.
    rig.clickAt(QPoint(51, 70) * factor());
    EXPECT_TRUE(rig.showsFile(1, "paveiksliukai\\knopka.bmp"));
    EXPECT_TRUE(rig.showsFile(2, "paveiksliukai\\knopka.bmp"));
    rig.clickEveryCell();
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_EQ(form.Label1->caption(), "97        ");
    EXPECT_TRUE(Logs(rig.log, "best-five"));
    EXPECT_TRUE(rig.errors.messages().empty());
}

TEST_P(Zoomed, AWholeGameIsWonByKeysAndTheReaderHearsTheSame)
{
    KeyboardRig rig;
    TForm1& form = rig.start();
    ASSERT_TRUE(zoom().setFactor(factor()));
    for (int cell = 1; cell <= kCellCount; ++cell) {
        const CellEntry& entry = CellTable[static_cast<std::size_t>(cell - 1)];
        rig.goTo(entry.row, entry.column);
        // The frame round the cell, a definition pixel outside it.
        const QWidget* frame = form.centralWidget()->findChild<QWidget*>(QStringLiteral("BoardCursor"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->geometry(),
                  times(QRect(entry.left, entry.top, entry.width, entry.height).adjusted(-1, -1, 1, 1), factor()));
        // The reader finds the cell where it is drawn.
        const QAccessibleInterface* heard = rig.focused();
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->rect(), QRect(form.Image(cell)->mapToGlobal(QPoint(0, 0)), form.Image(cell)->size()));
        rig.press(Qt::Key_Space);
    }
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_EQ(rig.nameOf(form.Label1), QStringLiteral("Taškai: 97"));
    EXPECT_TRUE(rig.errors.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Factors, Zoomed, ::testing::Values(1, 2, 3), ::testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Factors, ZoomedDialog, ::testing::Values(2, 3), ::testing::PrintToStringParamName());

class ZoomKeys : public ZoomTest {};

// A mismatch turned, the zoom changed while the pair waits: the game goes on
// as if nothing happened, the cards turn back and the clock runs.
TEST_F(ZoomKeys, AChangeInTheMiddleOfAFlipBackLeavesTheGameAsItWas)
{
    KeyboardRig rig;
    TForm1& form = rig.start();
    rig.clickCell(1);
    rig.clickCell(3);  // picture 1 and picture 2: a miss
    ASSERT_TRUE(form.Timer1.enabled());
    const std::string first = form.Image(1)->pictureFile();
    rig.press(Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(zoom().factor(), 2);
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_EQ(form.Image(1)->pictureFile(), first);
    EXPECT_EQ(form.Label1->caption(), "24        ");
    EXPECT_TRUE(rig.state.GameStarted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.showsFile(1, "paveiksliukai\\knopka.bmp"); }, 3000));
    EXPECT_TRUE(rig.showsFile(3, "paveiksliukai\\knopka.bmp"));
    EXPECT_TRUE(form.Timer2.enabled()) << "the clock runs on";
    // And the cards play again at the new size.
    rig.clickCell(1);
    rig.clickCell(2);
    EXPECT_EQ(form.Label1->caption(), "27        ");
    EXPECT_EQ(form.Image(1)->geometry(), QRect(70, 128, 32, 32));
}

struct KeyPress {
    const char* name;
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
};

TEST_F(ZoomKeys, EachKeyChangesTheFactorByOneOrBackToOne)
{
    const KeyPress presses[] = {
        {"Ctrl+plus", 1, Qt::Key_Plus, Qt::ControlModifier, 2},
        {"Ctrl+=", 2, Qt::Key_Equal, Qt::ControlModifier, 3},
        {"Ctrl+minus", 3, Qt::Key_Minus, Qt::ControlModifier, 2},
        {"the keypad's Ctrl+minus", 2, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 1},
        {"Ctrl+minus at 1x", 1, Qt::Key_Minus, Qt::ControlModifier, 1},
        {"the keypad's Ctrl+plus", 1, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 2},
        {"Ctrl+0", 3, Qt::Key_0, Qt::ControlModifier, 1},
        {"the keypad's Ctrl+0", 2, Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, 1},
        {"plus alone", 1, Qt::Key_Plus, Qt::NoModifier, 1},
    };
    KeyboardRig rig;
    rig.start();
    for (const KeyPress& press : presses) {
        ASSERT_TRUE(zoom().setFactor(press.from));
        rig.press(press.key, press.modifiers);
        EXPECT_EQ(zoom().factor(), press.to) << press.name;
    }
}

// 4x needs the about window's 1252 pixels of height: more than the screen.
TEST_F(ZoomKeys, AZoomTheScreenCannotFitIsRefusedAndChangesNothing)
{
    KeyboardRig rig;
    TForm1& form = rig.start();
    EXPECT_EQ(zoom().largest(), 3);
    ASSERT_TRUE(zoom().setFactor(3));
    const QSize size = form.size();
    rig.press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom().factor(), 3);
    EXPECT_EQ(form.size(), size);
    EXPECT_FALSE(zoom().setFactor(4));
    EXPECT_FALSE(zoom().setFactor(0));
    EXPECT_FALSE(zoom().setFactor(-1));
    EXPECT_EQ(zoom().factor(), 3);
    EXPECT_EQ(form.Image(48)->geometry(), QRect(462, 441, 48, 48));
}

// Past either end the keys ring the desktop's bell, and only there.
TEST_F(ZoomKeys, PastEitherEndTheKeysRingTheBell)
{
    struct Ring {
        const char* name;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
        bool rings;
    };
    const Ring presses[] = {
        {"Ctrl+plus at the largest", 3, Qt::Key_Plus, Qt::ControlModifier, 3, true},
        {"Ctrl+= at the largest", 3, Qt::Key_Equal, Qt::ControlModifier, 3, true},
        {"the keypad's Ctrl+plus at the largest", 3, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 3, true},
        {"Ctrl+minus at 1x", 1, Qt::Key_Minus, Qt::ControlModifier, 1, true},
        {"the keypad's Ctrl+minus at 1x", 1, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 1, true},
        {"Ctrl+plus below the largest", 2, Qt::Key_Plus, Qt::ControlModifier, 3, false},
        {"Ctrl+minus above 1x", 2, Qt::Key_Minus, Qt::ControlModifier, 1, false},
        {"Ctrl+0 at 1x", 1, Qt::Key_0, Qt::ControlModifier, 1, false},
    };
    KeyboardRig rig;
    rig.start();
    ASSERT_EQ(zoom().largest(), 3);
    int rings = 0;
    const BellRinger desktop = setBellRinger([&rings] { ++rings; });
    for (const Ring& press : presses) {
        ASSERT_TRUE(zoom().setFactor(press.from));
        rings = 0;
        rig.press(press.key, press.modifiers);
        EXPECT_EQ(rings, press.rings ? 1 : 0) << press.name;
        EXPECT_EQ(zoom().factor(), press.to) << press.name;
    }
    setBellRinger(desktop);
}

// Near the screen's bottom-right corner the window moves in as it grows.
TEST_F(ZoomKeys, TheWindowMovesOnlyAsFarAsTheScreenNeeds)
{
    WindowRig rig;
    TForm1& form = rig.open();
    const QRect room = form.screen()->availableGeometry();
    form.move(room.right() - form.frameGeometry().width() - 10, 300);
    const QPoint before = form.pos();
    ASSERT_TRUE(zoom().setFactor(3));
    EXPECT_LE(form.frameGeometry().right(), room.right());
    EXPECT_EQ(form.pos().y(), before.y()) << "the room below was enough";
    EXPECT_LT(form.pos().x(), before.x());
    const QPoint moved = form.pos();
    ASSERT_TRUE(zoom().setFactor(1));
    EXPECT_EQ(form.pos(), moved) << "it stays where the zoom moved it";
}

// The default handler's box follows the zoom in force: k times its 1x size.
TEST_F(ZoomKeys, AMessageBoxGrowsWithTheZoom)
{
    WindowRig rig;
    rig.open();
    QSize plain;
    for (const int k : {1, 2, 3}) {
        ASSERT_TRUE(zoom().setFactor(k));
        ModalScript script;
        QSize size;
        script.then([&](QDialog& box) { size = box.size(); });
        showError(QStringLiteral("Cannot open file paveiksliukai\\knopka.bmp"));
        ASSERT_EQ(script.openings().size(), 1u);
        if (k == 1)
            plain = size;
        EXPECT_EQ(size, plain * k);
    }
}

}  // namespace
}  // namespace vinkora::testing
