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
    QPainter painter(this);
    const int line = Zoomed(1);
    const auto outline = [&](const QRect& box, const QColor& colour) {
        painter.fillRect(box.left(), box.top(), box.width(), line, colour);
        painter.fillRect(box.left(), box.bottom() - line + 1, box.width(), line, colour);
        painter.fillRect(box.left(), box.top(), line, box.height(), colour);
        painter.fillRect(box.right() - line + 1, box.top(), line, box.height(), colour);
    };
    const QRect all = rect();
    // The light box a line in and down, the dark one over it a line up.
    outline(all.adjusted(line, line, 0, 0), palette().color(QPalette::Light));
    outline(all.adjusted(0, 0, -line, -line), palette().color(QPalette::Dark));
}

}  // namespace vinkora
