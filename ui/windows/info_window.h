// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QRect>
#include <QSize>

class QFrame;
class QPushButton;

namespace vinkora {

// What the help and about windows share: a fixed dialog frame whose title
// bar has only the close box, a place in the middle of the screen each time
// it is shown, the "Gerai" button and the etched frame around the text.
// "Gerai" is the default button and the only control that takes the focus,
// so Enter and Space press it; there is no cancel button, so Escape does
// nothing. Closing hides the window; whoever made it destroys it.
class InfoWindow : public QDialog {
    Q_OBJECT

public:
    // Controls, by their names in the window definitions, in their order.
    QPushButton* OKBtn = nullptr;
    QFrame* Bevel1 = nullptr;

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

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
};

}  // namespace vinkora
