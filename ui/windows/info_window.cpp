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

    OKBtn = new QPushButton(QStringLiteral("Gerai"), this);
    OKBtn->setObjectName("OKBtn");
    Place(*OKBtn, frame.okButton);
    OKBtn->setDefault(true);
    OKBtn->setFocusPolicy(Qt::StrongFocus);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    Bevel1 = new EtchedFrame(this);
    Bevel1->setObjectName("Bevel1");
    Place(*Bevel1, frame.bevel);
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
