// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window played the way a blind player plays it: keys to the window,
// and only what the accessible interfaces say of it.

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "offscreen/windows/window_rig.h"

namespace vinkora::testing {

// A cell as a screen reader says it: its place and what it shows.
struct Heard {
    int row = 0;
    int column = 0;
    QString state;  // "užversta", a picture's name, "... , rasta pora"
};

inline Heard parseCell(const QString& name)
{
    static const QRegularExpression words(QStringLiteral("^(\\d) eilė, (\\d) stulpelis: (.+)$"));
    const auto match = words.match(name);
    if (!match.hasMatch())
        return {0, 0, name};
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3)};
}

inline QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

struct KeyboardRig : WindowRig {
    MainWindow& start()
    {
        MainWindow& window = open();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    void press(std::initializer_list<Qt::Key> keys)
    {
        for (Qt::Key key : keys)
            press(key);
    }

    // The focused object of the window's accessible tree, as a reader finds it.
    static QAccessibleInterface* focusedIn(QAccessibleInterface* node)
    {
        if (node->state().focused && node->role() == QAccessible::Button)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* found = focusedIn(node->child(i)))
                return found;
        return nullptr;
    }
    QAccessibleInterface* focused() const { return focusedIn(accessible(form.get())); }
    Heard hear() const
    {
        QAccessibleInterface* cell = focused();
        return cell ? parseCell(cell->text(QAccessible::Name)) : Heard{};
    }
    QString nameOf(QObject* object) const { return accessible(object)->text(QAccessible::Name); }

    // Moves the cursor by arrow keys to a place, by what it hears on the way.
    void goTo(int row, int column)
    {
        for (int step = 0; step < 20; ++step) {
            const Heard here = hear();
            if (here.row == row && here.column == column)
                return;
            if (here.row == 0)
                press(Qt::Key_Right);  // brings the cursor up
            else if (here.row != row)
                press(here.row < row ? Qt::Key_Down : Qt::Key_Up);
            else
                press(here.column < column ? Qt::Key_Right : Qt::Key_Left);
        }
        ADD_FAILURE() << "the cursor did not reach row " << row << ", column " << column;
    }
};

}  // namespace vinkora::testing
