// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page names every key the main window takes: each menu's Alt
// key and each item's access letter with its caption, and every shortcut the
// window holds, read from the window itself so that a key added later must
// be written down too.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <gtest/gtest.h>

#include "offscreen/windows/window_rig.h"
#include "support/test_tools.h"

namespace vinkora::testing {
namespace {

// The page as man shows it, on one long line a paragraph, unhyphenated.
QString renderedPage()
{
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "1000");
    env.insert("LC_ALL", "C.UTF-8");
    man.setProcessEnvironment(env);
    man.start(QStringLiteral(VINKORA_MAN), {"--nh", "--nj", "-E", "UTF-8", "-l", QStringLiteral(VINKORA_MAN_PAGE)});
    if (!man.waitForFinished(30000) || man.exitCode() != 0)
        return {};
    return QString::fromUtf8(man.readAllStandardOutput()).simplified();
}

// The letter after "&", and the caption without it.
QChar accessKey(const QString& caption)
{
    const qsizetype at = caption.indexOf('&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1] : QChar();
}

QString plain(const QString& caption)
{
    return QString(caption).remove('&');
}

// A shortcut as the page spells it: "Ctrl+plus", "Ctrl+keypad minus", "F1".
QString spelled(const QKeySequence& sequence)
{
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString text;
    if (modifiers & Qt::ControlModifier)
        text += "Ctrl+";
    if (modifiers & Qt::AltModifier)
        text += "Alt+";
    if (modifiers & Qt::ShiftModifier)
        text += "Shift+";
    if (modifiers & Qt::KeypadModifier)
        text += "keypad ";
    const Qt::Key key = combination.key();
    text += key == Qt::Key_Plus    ? QStringLiteral("plus")
            : key == Qt::Key_Minus ? QStringLiteral("minus")
                                   : QKeySequence(key).toString(QKeySequence::PortableText);
    return text;
}

TEST(ManualPage, NamesEveryMenuKeyAndEveryShortcutOfTheMainWindow)
{
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_MAN, "man");
    const QString page = renderedPage();
    ASSERT_FALSE(page.isEmpty()) << "man could not show " VINKORA_MAN_PAGE;
    WindowRig rig;
    MainWindow& form = rig.open();

    int menus = 0;
    for (QAction* top : form.menuBar()->actions()) {
        if (!top->menu())
            continue;
        ++menus;
        const QString menuKey = QStringLiteral("Alt+") + accessKey(top->text());
        EXPECT_TRUE(page.contains(menuKey)) << menuKey.toStdString();
        EXPECT_TRUE(page.contains(plain(top->text()))) << top->text().toStdString();
        for (QAction* item : top->menu()->actions()) {
            if (item->isSeparator())
                continue;
            // "N (Naujas)": the letter, then the item it picks.
            const QString named = QString(accessKey(item->text())) + " (" + plain(item->text()) + ")";
            EXPECT_TRUE(page.contains(named)) << named.toStdString();
        }
    }
    EXPECT_EQ(menus, 3);

    QStringList shortcuts;
    for (const QAction* action : form.findChildren<QAction*>()) {
        for (const QKeySequence& shortcut : action->shortcuts())
            shortcuts << spelled(shortcut);
    }
    shortcuts.removeDuplicates();
    EXPECT_TRUE(shortcuts.contains("F1"));
    EXPECT_TRUE(shortcuts.contains("Ctrl+keypad plus"));
    for (const QString& shortcut : shortcuts)
        EXPECT_TRUE(page.contains(shortcut)) << shortcut.toStdString() << " is not in the manual page";
    // The board's own keys, which are no actions.
    for (const char* key : {"Arrow keys", "Home", "End", "Space", "Enter"})
        EXPECT_TRUE(page.contains(key)) << key;
}

}  // namespace
}  // namespace vinkora::testing
