// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/info_window.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include "ui/toolkit/etched_frame.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

InfoWindow::InfoWindow(QWidget* owner, const Frame& frame)
    : FixedDialog(owner, QString::fromUtf8(frame.caption), frame.client)
{
    setObjectName(QString::fromLatin1(frame.objectName));

    okButton = new QPushButton(QStringLiteral("Gerai"), this);
    okButton->setObjectName("okButton");
    Place(*okButton, frame.okButton);
    okButton->setDefault(true);
    okButton->setFocusPolicy(Qt::StrongFocus);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    etchedFrame = new EtchedFrame(this);
    etchedFrame->setObjectName("etchedFrame");
    Place(*etchedFrame, frame.bevel);
}

void InfoWindow::setBackground(QColor colour)
{
    background_ = colour;
    update();
}

void InfoWindow::paintEvent(QPaintEvent*)
{
    // Painted rather than set in the palette, which the button and the frame
    // would take up as well.
    QPainter(this).fillRect(rect(), background_);
}

}  // namespace vinkora
