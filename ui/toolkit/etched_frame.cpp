// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/etched_frame.h"

#include <QPainter>

#include "ui/toolkit/zoom.h"

namespace vinkora {

EtchedFrame::EtchedFrame(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    SetLineWidth(*this, 1);
}

void EtchedFrame::paintEvent(QPaintEvent*)
{
    PaintEnlarged(*this, [this](QPainter& painter, const QRect& all) {
        const auto outline = [&](const QRect& box, const QColor& colour) {
            painter.setPen(colour);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        };
        // The light box a line in and down, the dark one over it a line up.
        outline(all.adjusted(1, 1, 0, 0), palette().color(QPalette::Light));
        outline(all.adjusted(0, 0, -1, -1), palette().color(QPalette::Dark));
    });
}

}  // namespace vinkora
