// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

namespace vinkora {

// A lowered, etched box: on each side a dark line and a light one, darker
// outside at the top and left. Each line is a 1x pixel wide, so at
// a zoom the frame is its 1x look enlarged, which Qt's own box of a wider
// line is not.
class EtchedFrame : public QFrame {
    Q_OBJECT

public:
    explicit EtchedFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vinkora
