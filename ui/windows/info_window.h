// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

#include "ui/toolkit/dialog_frame.h"

class QFrame;
class QPushButton;

namespace vinkora {

// What the help and about windows share besides the fixed dialog: the
// "Gerai" button and the etched frame around the text. "Gerai" is the
// default button and the only control that takes the focus, so Enter and
// Space press it. Closing hides the window; whoever made it destroys it.
class InfoWindow : public FixedDialog {
    Q_OBJECT

public:
    // Controls, in the order of the windows' layout tables.
    QPushButton* okButton = nullptr;
    QFrame* etchedFrame = nullptr;

    // Of the client area only: the button and the frame keep their own colours.
    QColor background() const { return background_; }

protected:
    struct Frame {
        const char* objectName;
        const char* caption;  // UTF-8
        QSize client;
        QRect okButton;
        QRect bevel;
    };
    InfoWindow(QWidget* owner, const Frame& frame);

    void setBackground(QColor colour);

    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
};

}  // namespace vinkora
