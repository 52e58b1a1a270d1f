// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBasicTimer>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <optional>
#include <vector>

namespace vinkora {

// A one-line edit box that shows its 1x picture, at a zoom enlarged: its
// frame as the style draws it at 1x, its text in the windows' bitmap font
// at its own size, the selection and the caret a pixel wide, all in whole
// pixels. Qt's box keeps the text, the keys, the selection and the
// clipboard; what Qt's box does by where it draws (the pointer, a drop, the
// caret and what an input method composes) is done here by where this box
// draws. Qt's box cannot be drawn at 1x and enlarged: it draws its text
// itself, at its own size, and the style draws only its frame.
class NameBox final : public QLineEdit {
    Q_OBJECT

public:
    explicit NameBox(QWidget* parent = nullptr);

    // The 1x picture of the box as it stands, the caret as it blinks now.
    QImage plainPicture() const;
    // Where the caret stands in the 1x picture, shown or not.
    QRect plainCaret() const;

    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    struct Span {
        int start;
        int length;
    };
    // How the input method would have part of its composed text look.
    struct Look {
        Span span;
        QTextCharFormat format;
    };

    void drawPlainly(QPainter& painter) const;
    QStyleOptionFrame plainPanel() const;
    QRect plainContents() const;
    // The text as drawn: the name with what an input method composes at the caret.
    QString shownText() const;
    // The caret's place in the shown text.
    int shownCaret() const;
    // A place in the name as a place in the shown text.
    int shownIndex(int position) const;
    // The 1x rectangle of the text's line, the caret's height.
    QRect plainLine() const;
    QRect caretAt(int shownPosition) const;
    // The text's left edge in the contents, left of it when the caret
    // would leave the box.
    int scroll() const;
    // A point of the box in the text's 1x pixels, from its left edge.
    int textX(QPoint at) const;
    // The place between letters of the shown text nearest to a point.
    int positionAt(QPoint at) const;
    bool inSelection(QPoint at) const;
    // The caret shown afresh, the blink started again: as it moves, and as
    // the box takes the keys.
    void restartBlink();
    void caretMoved();
    void startDrag();

    QBasicTimer blink_;
    bool caretOn_ = true;
    bool dropCaret_ = false;  // a drag over the box shows where it would land
    QString preedit_;
    int preeditCaret_ = 0;
    bool preeditCaretShown_ = true;
    std::vector<Look> preeditLooks_;
    bool fromInputMethod_ = false;
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
    std::optional<QPoint> dragFrom_;  // a press on the selection, which may start a drag
    std::optional<Span> dragged_;     // the selection dragged out of this box
};

}  // namespace vinkora
