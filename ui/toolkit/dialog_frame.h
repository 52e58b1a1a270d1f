// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QWidget;

namespace vinkora {

// The game's dialogs: a fixed frame whose title bar has only the close box,
// the windows' font, and a client area of the given size.
void SetDialogFrame(QDialog& window, const QString& caption, QSize client);
// The same for a box whose size follows its text: the zoom's reach does not
// count it.
void SetBoxFrame(QDialog& window, const QString& caption, QSize client);

// Puts a window in the middle of the screen, not over its owner as Qt would.
// Called from its show event, before it is mapped, so it never shows elsewhere.
void CentreOnScreen(QWidget& window);

// A fixed dialog of the game: the dialog frame, the middle of the screen
// each time the program shows it, and no cancel button, so Escape does
// nothing. Enter presses the default button where there is one.
class FixedDialog : public QDialog {
    Q_OBJECT

public:
    FixedDialog(QWidget* owner, const QString& caption, QSize client);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Once centred, at each show the program asks for.
    virtual void shownByProgram() {}
};

}  // namespace vinkora
