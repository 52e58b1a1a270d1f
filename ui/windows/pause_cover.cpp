// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/pause_cover.h"

#include <QAccessible>
#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "board/card_board.h"
#include "ui/toolkit/cell_image.h"
#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"
#include "ui/windows/board_cursor.h"
#include "ui/windows/board_view.h"

namespace vinkora {

namespace {

const QString kPauseWord = QStringLiteral("Pauzė");
const QString kGoingOnSpeech = QStringLiteral("Žaidimas tęsiamas");

void tellFocus(QObject* object)
{
    QAccessibleEvent focus(object, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace

PauseCover::PauseCover(BoardView& view, CardBoard& board) : QWidget(&view.cellArea()), view_(view), board_(board)
{
    setObjectName("PauseCover");
    Place(*this, kPlace);
    hide();

    // Kept out of the menus, as the other keys beyond the classic game's.
    auto* keys = new QAction(this);
    keys->setShortcuts({Qt::Key_P, Qt::Key_Pause});
    keys->setAutoRepeat(false);  // a key held down pauses once, not on and off
    connect(keys, &QAction::triggered, this, [this] { guarded([this] { board_.TogglePause(); }); });
    view.boardWindow().addAction(keys);
    view.boardWindow().installEventFilter(this);
}

bool PauseCover::hides(const QWidget& cell)
{
    const QWidget* area = cell.parentWidget();
    if (!area)
        return false;
    const QList<PauseCover*> covers = area->findChildren<PauseCover*>(Qt::FindDirectChildrenOnly);
    return std::any_of(covers.begin(), covers.end(), [](const PauseCover* cover) { return !cover->isHidden(); });
}

void PauseCover::setCovered(bool covered)
{
    if (covered != isHidden())
        return;  // as it is already
    pressed_ = false;
    if (covered) {
        setAccessibleName(kPauseWord);
        raise();
        show();
        tellFocus(this);
        return;
    }
    setAccessibleName(kGoingOnSpeech);  // heard as the name of what has the focus
    hide();
    const BoardCursor* cursor = BoardCursor::of(&view_.boardWindow());
    if (cursor && cursor->isShown())
        tellFocus(view_.cellImage(cursor->cell()));
}

void PauseCover::paintEvent(QPaintEvent*)
{
    PaintEnlarged(*this, [this](QPainter& painter, const QRect& all) {
        painter.fillRect(all, palette().color(QPalette::Button));
        // Raised by one pixel, as the bar above it.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(all.topLeft(), all.topRight());
        painter.drawLine(all.topLeft(), all.bottomLeft());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(all.bottomLeft(), all.bottomRight());
        painter.drawLine(all.topRight(), all.bottomRight());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(windowFont());
        painter.drawText(all, Qt::AlignCenter, kPauseWord);
    });
}

// A click, press and release on the cover, goes on; the cards under it
// never see it.
void PauseCover::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void PauseCover::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !std::exchange(pressed_, false))
        return;
    if (rect().contains(event->position().toPoint()))
        guarded([this] { board_.GoOn(); });
}

bool PauseCover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && watched == &view_.boardWindow() &&
        view_.boardWindow().isMinimized())
        guarded([this] { board_.Pause(); });
    return false;
}

}  // namespace vinkora
