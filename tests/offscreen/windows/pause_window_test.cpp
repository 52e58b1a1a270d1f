// SPDX-License-Identifier: GPL-3.0-or-later
// The player's pause in the main window: the keys, the cover over the board,
// a click on it, the window minimised, the menus meanwhile and a new game.

#include <QAccessible>
#include <QAction>
#include <gtest/gtest.h>
#include <set>

#include "menu_windows.h"
#include "modal_script.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/face_button.h"
#include "ui/windows/board_cursor.h"
#include "ui/windows/cell_accessibility.h"
#include "ui/windows/pause_cover.h"
#include "ui/windows/picture_names.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

const char* const kBack = "paveiksliukai\\knopka.bmp";

// The window with its keyboard, cards 1 (face up, waiting) and 3 and 4 (a
// pair found) turned and the clock at 2.
struct Paused : WindowRig {
    Paused()
    {
        open();
        form->activateWindow();
        clickCell(3);
        clickCell(4);
        clickCell(1);
        form->ClockTick();
        form->ClockTick();
    }
    void key(Qt::Key key) { QTest::keyClick(form.get(), key); }
    QImage client() const { return form->centralWidget()->grab().toImage(); }
    bool covered() const { return form->BoardCover->isVisible(); }
};

const QRect kStatusRow{0, 0, 201, 40};

TEST(PauseWindow, PAndThePauseKeyPauseAndGoOn)
{
    for (const Qt::Key first : {Qt::Key_P, Qt::Key_Pause})
        for (const Qt::Key second : {Qt::Key_P, Qt::Key_Pause}) {
            Paused rig;
            rig.key(first);
            EXPECT_TRUE(rig.state.Paused);
            EXPECT_TRUE(rig.covered());
            EXPECT_FALSE(rig.form->clock.enabled());
            rig.key(second);
            EXPECT_FALSE(rig.state.Paused);
            EXPECT_FALSE(rig.covered());
            EXPECT_TRUE(rig.form->clock.enabled());
        }
}

// A key held down repeats; the pause comes once, not on and off.
TEST(PauseWindow, AHeldKeyPausesOnce)
{
    Paused rig;
    QTest::simulateEvent(rig.form.get(), true, Qt::Key_P, {}, "p", false);
    for (int repeat = 0; repeat < 5; ++repeat)
        QTest::simulateEvent(rig.form.get(), true, Qt::Key_P, {}, "p", true);
    QTest::simulateEvent(rig.form.get(), false, Qt::Key_P, {}, "p", false);
    EXPECT_TRUE(rig.state.Paused);
}

TEST(PauseWindow, PDoesNothingBeforeTheFirstCardNorAfterTheGame)
{
    WindowRig rig;
    MainWindow& form = rig.open();
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_P);
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_FALSE(form.BoardCover->isVisible());
    rig.clickEveryCell();  // won
    QTest::keyClick(&form, Qt::Key_P);
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_FALSE(form.BoardCover->isVisible());
}

// The cover hides every card, face or back, and nothing else: the status
// row stays as it was, and going on shows the board as it stood.
TEST(PauseWindow, TheCoverHidesTheCardsAndLeavesTheStatusRow)
{
    Paused rig;
    const QImage before = rig.client();
    rig.key(Qt::Key_P);
    const QImage paused = rig.client();
    EXPECT_EQ(paused.copy(kStatusRow), before.copy(kStatusRow));

    const QRect cover = PauseCover::kPlace;
    const QPalette palette = rig.form->BoardCover->palette();
    const QRgb face = palette.color(QPalette::Button).rgb();
    const QRgb ink = palette.color(QPalette::WindowText).rgb();
    const std::set<QRgb> coverColours = {face, ink, palette.color(QPalette::Light).rgb(),
                                         palette.color(QPalette::Dark).rgb()};
    int inkPixels = 0;
    QRect word;
    for (int y = cover.top(); y <= cover.bottom(); ++y)
        for (int x = cover.left(); x <= cover.right(); ++x) {
            const QRgb pixel = paused.pixel(x, y);
            ASSERT_TRUE(coverColours.count(pixel)) << "a pixel of no cover's colour at " << x << "," << y;
            if (pixel == ink) {
                ++inkPixels;
                word |= QRect(x, y, 1, 1);
            }
        }
    // Its edges raised, the word in the middle, a few letters wide.
    EXPECT_EQ(paused.pixel(cover.left() + 5, cover.top()), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(paused.pixel(cover.left() + 5, cover.bottom()), palette.color(QPalette::Dark).rgb());
    EXPECT_GT(inkPixels, 40);
    EXPECT_LE(std::abs(word.center().x() - cover.center().x()), 2);
    EXPECT_LE(std::abs(word.center().y() - cover.center().y()), 2);
    EXPECT_GE(word.width(), 20);
    EXPECT_LE(word.height(), 13);
    // The green around the cover is the window's.
    EXPECT_EQ(paused.copy(0, 57, 34, 114), before.copy(0, 57, 34, 114));

    rig.key(Qt::Key_P);
    EXPECT_EQ(rig.client(), before);
}

TEST(PauseWindow, AClickOnTheCoverGoesOnAndTurnsNoCard)
{
    Paused rig;
    rig.key(Qt::Key_P);
    const GameState before = rig.state;
    rig.clickCell(5);  // where a face-down card lies under the cover
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_FALSE(rig.covered());
    EXPECT_TRUE(rig.showsFile(5, kBack));
    EXPECT_TRUE(rig.form->cellImage(5)->isEnabled());
    GameState expected = before;
    expected.Paused = false;
    EXPECT_TRUE(rig.state == expected);
    EXPECT_TRUE(rig.form->clock.enabled());
    rig.clickCell(5);  // uncovered, the card turns
    EXPECT_FALSE(rig.showsFile(5, kBack));
}

TEST(PauseWindow, MinimisedAGameUnderWayPausesAndStaysPaused)
{
    Paused rig;
    rig.form->showMinimized();
    EXPECT_TRUE(rig.state.Paused);
    EXPECT_FALSE(rig.form->clock.enabled());
    rig.form->showNormal();
    rig.form->activateWindow();
    EXPECT_TRUE(rig.state.Paused);
    EXPECT_TRUE(rig.covered());
    rig.key(Qt::Key_Pause);
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_TRUE(rig.form->clock.enabled());

    // Minimised before the first card, nothing pauses.
    rig.form->newGameItem->trigger();
    rig.form->showMinimized();
    rig.form->showNormal();
    EXPECT_FALSE(rig.state.Paused);
    EXPECT_FALSE(rig.covered());
}

// The menu's windows open and close while paused; the clock stays stopped
// after them, and the flip-back waits through them.
TEST(PauseWindow, TheMenusWorkWhilePausedAndLeaveThePause)
{
    for (const MenuWindow& menu : kMenuWindows) {
        SCOPED_TRACE(menu.name);
        Paused rig;
        rig.clickCell(6);  // a mismatch with card 1 waits to turn back
        rig.key(Qt::Key_P);
        ModalScript script;
        script.then([](QDialog&) {});
        (rig.form.get()->*menu.command)->trigger();
        ASSERT_EQ(script.openings().size(), 1u);
        EXPECT_EQ(script.openings()[0].kind, menu.kind);
        EXPECT_TRUE(rig.state.Paused);
        EXPECT_FALSE(rig.form->clock.enabled());
        EXPECT_FALSE(rig.form->flipBackTimer.enabled());
        EXPECT_TRUE(rig.covered());
    }
    Paused rig;
    rig.key(Qt::Key_P);
    rig.form->musicItem->trigger();
    EXPECT_FALSE(rig.form->musicItem->isChecked());
    EXPECT_TRUE(rig.state.Paused);
}

TEST(PauseWindow, EachNewGameCommandDealsUnpaused)
{
    const std::pair<const char*, std::function<void(WindowRig&)>> commands[] = {
        {"Naujas", [](WindowRig& rig) { rig.form->newGameItem->trigger(); }},
        {"face button", [](WindowRig& rig) { QTest::mouseClick(rig.form->faceButton, Qt::LeftButton); }},
        {"F2", [](WindowRig& rig) { QTest::keyClick(rig.form.get(), Qt::Key_F2); }},
    };
    for (const auto& [name, command] : commands) {
        Paused rig;
        rig.key(Qt::Key_P);
        command(rig);
        EXPECT_FALSE(rig.state.Paused) << name;
        EXPECT_FALSE(rig.covered()) << name;
        EXPECT_FALSE(rig.state.GameStarted) << name;
        EXPECT_EQ(rig.form->clockLabel->caption(), "0    ") << name;
        EXPECT_TRUE(rig.showsFile(1, kBack)) << name;
        rig.clickCell(1);
        EXPECT_TRUE(rig.form->clock.enabled()) << name;
    }
}

// Keyboard play stands still under the cover: its frame neither moves nor
// shows over the cover, and no card turns; going on, it is where it stood.
TEST(PauseWindow, TheKeysOfKeyboardPlayTurnNoCardWhilePaused)
{
    Paused rig;
    rig.key(Qt::Key_Down);  // the frame shows on row 1, column 1
    const BoardCursor* cursor = BoardCursor::of(rig.form.get());
    ASSERT_TRUE(cursor && cursor->isShown());
    rig.key(Qt::Key_P);
    const QImage paused = rig.client();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return})
        rig.key(key);
    EXPECT_EQ(rig.client(), paused);
    EXPECT_EQ(paused.pixel(PauseCover::kPlace.topLeft()),
              rig.form->BoardCover->palette().color(QPalette::Light).rgb());  // the frame's outer ring is under it
    EXPECT_TRUE(rig.showsFile(5, kBack) && rig.showsFile(2, kBack));
    EXPECT_EQ(rig.state.CurrentCell, 1);
    rig.key(Qt::Key_P);
    EXPECT_EQ(std::pair(cursor->row(), cursor->column()), std::pair(1, 1));
}

// What a screen reader reads: the cover by its word, the cells under it as
// covered, not by their faces.
TEST(PauseWindow, AScreenReaderReadsNoFaceUnderTheCover)
{
    Paused rig;
    rig.key(Qt::Key_P);
    EXPECT_EQ(CellSpeech(*rig.form->cellImage(1)), QString::fromUtf8("1 eilė, 1 stulpelis: uždengta"));
    QAccessibleInterface* cover = QAccessible::queryAccessibleInterface(rig.form->BoardCover);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->text(QAccessible::Name), QString::fromUtf8("Pauzė"));
    rig.key(Qt::Key_P);
    EXPECT_EQ(CellSpeech(*rig.form->cellImage(1)),
              QString::fromUtf8("1 eilė, 1 stulpelis: ") + PictureName(rig.state.Board[1]));
}

}  // namespace
}  // namespace vinkora::testing
