// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace vinkora {

class BoardView;

// Play without a mouse: the arrow keys move a cursor over the board's six
// rows and eight columns, stopping at the edges; Home and End go to the ends
// of the row; Space or Enter turns the card under it, as a click on that cell
// does. The cursor is a frame drawn over the board. It shows from the first
// arrow key on, which only brings it up where it stood, and goes at the next
// mouse click on the board, so a mouse player never sees it.
class BoardCursor final : public QObject {
    Q_OBJECT

public:
    explicit BoardCursor(BoardView& board);  // owned by the board window

    bool isShown() const;
    int row() const { return row_; }        // 1 to 6
    int column() const { return column_; }  // 1 to 8
    int cell() const;                       // the cell number under it

    // The cursor of a window, if it has one.
    static const BoardCursor* of(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key);
    void moveTo(int row, int column);
    void hideFrame();

    BoardView& board_;
    QWidget* frame_;
    int row_ = 1;
    int column_ = 1;
};

}  // namespace vinkora
