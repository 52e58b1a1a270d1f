// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/board_cursor.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "ui/toolkit/cell_image.h"
#include "ui/toolkit/zoom.h"
#include "ui/windows/board_view.h"
#include "ui/windows/cell_table.h"

namespace vinkora {

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 8;

// Two rings round the cell: yellow in the gap outside it, black over the
// card's own edge, so it shows on the green, on the card back and on faces.
class CursorFrame final : public QWidget {
public:
    explicit CursorFrame(QWidget* board) : QWidget(board)
    {
        setObjectName("BoardCursor");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // The cell's place in 1x pixels.
    void surround(const QRect& cell)
    {
        Place(*this, cell.adjusted(-1, -1, 1, 1));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Each ring a 1x pixel wide.
        PaintEnlarged(*this, [](QPainter& painter, const QRect& all) {
            const auto ring = [&](int inset, QColor colour) {
                const QRect r = all.adjusted(inset, inset, -inset, -inset);
                painter.setPen(colour);
                painter.drawRect(r.adjusted(0, 0, -1, -1));
            };
            ring(0, QColor(255, 255, 0));
            ring(1, QColor(0, 0, 0));
        });
    }
};

const CellEntry* cellAt(int row, int column)
{
    const auto it = std::find_if(CellTable.begin(), CellTable.end(),
                                 [&](const CellEntry& cell) { return cell.row == row && cell.column == column; });
    return it == CellTable.end() ? nullptr : &*it;
}

}  // namespace

BoardCursor::BoardCursor(BoardView& board)
    : QObject(&board.boardWindow()), board_(board), frame_(new CursorFrame(&board.cellArea()))
{
    board.boardWindow().installEventFilter(this);
    // Any press on the board ends keyboard play's frame; the cells take theirs
    // first, so each control is watched, not only the board behind them.
    QWidget& cells = board.cellArea();
    cells.installEventFilter(this);
    for (QWidget* control : cells.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != frame_)
            control->installEventFilter(this);
}

bool BoardCursor::isShown() const
{
    return !frame_->isHidden();
}

int BoardCursor::cell() const
{
    return cellAt(row_, column_)->number;
}

const BoardCursor* BoardCursor::of(const QWidget* window)
{
    return window ? window->findChild<BoardCursor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool BoardCursor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched != &board_.boardWindow()) {
        const auto it = std::find_if(CellTable.begin(), CellTable.end(),
                                     [&](const CellEntry& entry) { return board_.cellImage(entry.number) == watched; });
        if (it != CellTable.end()) {
            // The keys go on from where the mouse was.
            row_ = it->row;
            column_ = it->column;
        }
        hideFrame();
        return false;
    }
    if (event->type() != QEvent::KeyPress || watched != &board_.boardWindow())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (board_.gameState().Paused)
        return false;  // the board is covered: the frame neither moves nor shows
    return keyPressed(key->key());
}

bool BoardCursor::keyPressed(int key)
{
    const bool shown = isShown();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!shown) {
            moveTo(row_, column_);
        } else {
            const int across = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
            const int down = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
            moveTo(std::clamp(row_ + down, 1, kRows), std::clamp(column_ + across, 1, kColumns));
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (shown)
            moveTo(row_, key == Qt::Key_Home ? 1 : kColumns);
        return shown;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shown)
            board_.cellImage(cell())->click();
        return shown;
    default: return false;
    }
}

void BoardCursor::moveTo(int row, int column)
{
    row_ = row;
    column_ = column;
    CellImage* cell = board_.cellImage(this->cell());
    static_cast<CursorFrame*>(frame_)->surround(PlaceOf(*cell));
    // The cells take no keyboard focus; the screen reader follows the cursor.
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void BoardCursor::hideFrame()
{
    frame_->hide();
}

}  // namespace vinkora
