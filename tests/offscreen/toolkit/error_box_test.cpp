// SPDX-License-Identifier: GPL-3.0-or-later
// The default error handler's box as a player meets it: read out as an alert,
// closed by the keys a message box takes, placed over its owner, and never
// wider than the screen, however long the message.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/error_box.h"
#include "ui/toolkit/zoom.h"

namespace vinkora::testing {
namespace {

// The longest a sound library gives: every soundfont place looked at.
const QString kLongest = QStringLiteral(
    "No General MIDI soundfont found for the music (looked for /usr/share/sounds/sf2/TimGM6mb.sf2, "
    "/usr/share/sounds/sf3/default-GM.sf3, /usr/share/sounds/sf2/default-GM.sf2, "
    "/usr/share/sounds/sf2/FluidR3_GM.sf2, /usr/share/soundfonts/default.sf2, /usr/share/soundfonts/FluidR3_GM.sf2).");
// A path with no space to break at.
const QString kLongPath = QStringLiteral("Cannot open file /home/") + QString(300, QLatin1Char('x')) +
                          QStringLiteral("/paveiksliukai/chem16.bmp.");

QString shownText(const ErrorBox& box)
{
    QStringList lines;
    for (int i = 1; const auto* line = box.findChild<AutoSizeLabel*>(QStringLiteral("line%1").arg(i)); ++i)
        lines << line->caption();
    return lines.join(QLatin1Char('\n'));
}

class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window the offscreen screen fits twice over.
        Zoom::instance().addWindow(QSize(300, 300));
    }
    void TearDown() override { Zoom::instance().setFactor(1); }
};

TEST_F(ErrorBoxTest, AScreenReaderMeetsAnAlertWithTheMessage)
{
    ErrorBox box(QStringLiteral("Cannot open file a.bmp."));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::AlertMessage) << "a message box is an alert, as Qt's own is";
    EXPECT_TRUE(
        (read->text(QAccessible::Name) + read->text(QAccessible::Description)).contains("Cannot open file a.bmp."));
}

TEST_F(ErrorBoxTest, EachKeyOfAMessageBoxClosesIt)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        ErrorBox box(QStringLiteral("x."));
        bool focused = false;
        QTimer::singleShot(0, [&] {
            focused = box.focusWidget() == box.okButton();
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key);
        });
        QTimer::singleShot(2000, &box, &QDialog::reject);  // not left open for ever
        QElapsedTimer took;
        took.start();
        box.exec();
        EXPECT_LT(took.elapsed(), 1500) << "the key did not close it";
        EXPECT_TRUE(focused) << "OK has the focus";
        EXPECT_TRUE(box.okButton()->isDefault());
    }
}

TEST_F(ErrorBoxTest, StandsInTheMiddleOfItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 500, 400);
    owner.show();
    ErrorBox box(QStringLiteral("Cannot open file a.bmp."), &owner);
    box.show();
    EXPECT_LE((box.geometry().center() - owner.geometry().center()).manhattanLength(), 2);
}

TEST_F(ErrorBoxTest, ALongMessageIsWrappedToTheScreenAtEveryZoom)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& message : {kLongest, kLongPath}) {
        for (int k = 1; k <= Zoom::instance().largest(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(Zoom::instance().setFactor(k));
            ErrorBox box(message);
            box.show();
            EXPECT_TRUE(screen.contains(box.frameGeometry()))
                << box.frameGeometry().width() << " px wide on a screen of " << screen.width();
            // Every letter shown, in order: lines are broken at spaces or, where
            // none falls, between letters.
            QString shown = shownText(box);
            EXPECT_EQ(shown.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                      QString(message).remove(QLatin1Char(' ')));
            EXPECT_EQ(box.text(), message);
        }
    }
    ASSERT_GE(Zoom::instance().largest(), 2) << "the zooms to try";
}

TEST_F(ErrorBoxTest, AShortMessageKeepsItsLinesAsGiven)
{
    ErrorBox box(QStringLiteral("I/O error 32.\nSecond line."));
    EXPECT_EQ(shownText(box), "I/O error 32.\nSecond line.");
}

}  // namespace
}  // namespace vinkora::testing
