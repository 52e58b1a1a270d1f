// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialog_frame.h"

#include <QDialog>
#include <QScreen>

#include "ui/toolkit/zoom.h"

namespace vinkora {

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

}  // namespace vinkora
