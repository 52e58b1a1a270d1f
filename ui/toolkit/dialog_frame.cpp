/*
 * Gives a dialog its caption, title bar buttons and fixed client size, and centres a window on its
 * screen.
 */
#include "ui/toolkit/dialog_frame.h"

#include <QDialog>
#include <QScreen>

#include "ui/toolkit/zoom.h"

namespace vinkora {

void SetDialogFrame(QDialog& window, const QString& caption, QSize client)
{
    window.setWindowTitle(caption);
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    // The font is the application's, which follows the zoom.
    FixSize(window, client);
    Zoom::instance().addWindow(window, client);
}

void CentreOnScreen(QWidget& window)
{
    // The title bar is included, as move() places the frame's corner, not the client area's.
    QRect frame = window.frameGeometry();
    frame.moveCenter(window.screen()->geometry().center());
    window.move(frame.topLeft());
}

}  // namespace vinkora
