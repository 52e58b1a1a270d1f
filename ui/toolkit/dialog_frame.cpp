// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialog_frame.h"

#include <QDialog>
#include <QKeyEvent>
#include <QScreen>

#include "ui/toolkit/zoom.h"

namespace vinkora {

// Gives dialogs their fixed frame, and centres those shown by the program. SetDialogFrame builds
// on SetBoxFrame and then registers the window and its 1x client size with the zoom. FixedDialog
// applies the frame when constructed, then at each show centres itself before it calls the
// shownByProgram() hook.
void SetBoxFrame(QDialog& window, const QString& caption, QSize client)
{
    window.setWindowTitle(caption);
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    FixSize(window, client);
}

void SetDialogFrame(QDialog& window, const QString& caption, QSize client)
{
    SetBoxFrame(window, caption, client);
    Zoom::instance().addWindow(window, client);
}

void CentreOnScreen(QWidget& window)
{
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.screen()->geometry().center());
    window.move(frame.topLeft());
}

FixedDialog::FixedDialog(QWidget* owner, const QString& caption, QSize client) : QDialog(owner)
{
    SetDialogFrame(*this, caption, client);
}

void FixedDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would take Escape for a cancel button that these windows lack.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored: the
    // dialog then stays where the user had moved it.
    if (event->spontaneous())
        return;
    CentreOnScreen(*this);
    shownByProgram();
}

}  // namespace vinkora
