/*
 * Gives a dialog its caption, font and fixed client size, and centres a window on its screen.
 */
#include "ui/dialog_frame.h"

#include <QDialog>
#include <QScreen>

#include "ui/fonts.h"

namespace vinkora {

void SetDialogFrame(QDialog& window, const QString& caption, QSize client)
{
    window.setWindowTitle(caption);
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    window.setFont(windowFont());
    window.setFixedSize(client);
}

void CentreOnScreen(QWidget& window)
{
    // The frame's rectangle is used because move() places the frame's corner, not the client
    // area's.
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.screen()->geometry().center());
    window.move(frame.topLeft());
}

}  // namespace vinkora
