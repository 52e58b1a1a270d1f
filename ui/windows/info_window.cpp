// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/info_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/etched_frame.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

InfoWindow::InfoWindow(QWidget* owner, const Frame& frame) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(frame.objectName));
    SetDialogFrame(*this, QString::fromUtf8(frame.caption), frame.client);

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

void InfoWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would take Escape for a cancel button that these windows lack.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InfoWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CentreOnScreen(*this);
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
