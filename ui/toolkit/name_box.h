// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QStyleOptionFrame>

namespace vinkora {

// A one-line edit box that shows its 1x picture, at a zoom enlarged: its
// frame as the style draws it at 1x, its text in the windows' bitmap font
// at its own size, the selection and the caret a pixel wide, all in whole
// pixels. Qt's box keeps the text, the keys and the selection; a click
// places the caret by the text as drawn, a shift-click stretches the
// selection there and a double click takes the word there.
class NameBox final : public QLineEdit {
    Q_OBJECT

public:
    explicit NameBox(QWidget* parent = nullptr);

    // The 1x picture of the box as it stands.
    QImage plainPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStyleOptionFrame plainPanel() const;
    QRect plainContents() const;
    // The text's left edge in the contents, left of it when the caret
    // would leave the box.
    int scroll() const;
    // A point of the box in the text's 1x pixels, from its left edge.
    int textX(QPoint at) const;
    int positionAt(QPoint at) const;
};

}  // namespace vinkora
