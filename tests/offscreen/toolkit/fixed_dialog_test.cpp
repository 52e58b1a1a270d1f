// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed dialog the game's windows are made of: Escape leaves it open,
// Enter presses only a default button, and each show by the program puts it
// in the middle of the screen.

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/toolkit/dialog_frame.h"

namespace vinkora::testing {
namespace {

class Dialog final : public FixedDialog {
public:
    explicit Dialog(bool withDefault) : FixedDialog(nullptr, QStringLiteral("x"), {120, 80}), button(this)
    {
        button.setAutoDefault(false);
        button.setDefault(withDefault);
    }
    QPushButton button;
    int shows = 0;

protected:
    void shownByProgram() override { ++shows; }
};

struct KeyCase {
    const char* name;
    bool withDefault;
    Qt::Key key;
    bool pressed;
};

TEST(FixedDialog, EscapeLeavesItOpenAndEnterPressesOnlyADefaultButton)
{
    const KeyCase cases[] = {
        {"escape", true, Qt::Key_Escape, false},
        {"return", true, Qt::Key_Return, true},
        {"keypadEnter", true, Qt::Key_Enter, true},
        {"returnWithoutDefault", false, Qt::Key_Return, false},
        {"escapeWithoutDefault", false, Qt::Key_Escape, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog(c.withDefault);
        QSignalSpy pressed(&dialog.button, &QPushButton::clicked);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, c.key);
        EXPECT_EQ(pressed.count(), c.pressed ? 1 : 0);
        EXPECT_TRUE(dialog.isVisible()) << "there is no cancel button to close it";
    }
}

TEST(FixedDialog, EachShowByTheProgramCentresItOnTheScreen)
{
    Dialog dialog(false);
    for (int show = 1; show <= 2; ++show) {
        dialog.move(0, 0);  // where a player might have dragged it
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QPoint off = dialog.frameGeometry().center() - dialog.screen()->geometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << "show " << show;
        EXPECT_EQ(dialog.shows, show);
        dialog.hide();
    }
}

}  // namespace
}  // namespace vinkora::testing
