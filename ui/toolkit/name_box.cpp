// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/name_box.h"

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

// Draws a one-line edit box at its 1x size and enlarges the result, leaving the text, the cursor
// and the selection to QLineEdit. Since Qt's own layout is not what is on the screen, drawing, hit
// testing, mouse selection, drag and drop and the input method's rectangles are all worked out
// here from the same 1x measures. Pointer positions are divided by the zoom factor before use.
// While text is being composed, positions in the shown text differ from those in text(), and
// shownIndex() leads from the latter to the former.
constexpr int kTextMargin = 2;  // what Qt's box keeps either side of the text

}  // namespace

NameBox::NameBox(QWidget* parent) : QLineEdit(parent)
{
    // The windows' font at every zoom: at 1x Qt draws it as it is.
    setFont(windowFont());
    setDragEnabled(true);
    connect(this, &QLineEdit::cursorPositionChanged, this, &NameBox::caretMoved);
    connect(this, &QLineEdit::selectionChanged, this, &NameBox::caretMoved);
    // Deleting ahead of the caret changes the text without moving the cursor, so
    // cursorPositionChanged alone would miss it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // The name changed otherwise than by the input method: Qt's box
        // has ended the composing.
        if (!fromInputMethod_)
            preedit_.clear();
        caretMoved();
    });
    connect(&Zoom::instance(), &Zoom::changed, this, &NameBox::caretMoved);
}

// The rect that initStyleOption() fills in is the widget's real, enlarged one, so the 1x size and
// line width replace it.
QStyleOptionFrame NameBox::plainPanel() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    panel.rect = QRect(QPoint(0, 0), PlaceOf(*this).size());
    panel.lineWidth = PlainStyle(*this).pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    return panel;
}

QRect NameBox::plainContents() const
{
    const QStyleOptionFrame panel = plainPanel();
    return PlainStyle(*this)
        .subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .adjusted(kTextMargin, 0, -kTextMargin, 0);
}

// The composed text is not part of text() until it is committed, so it is put in at the cursor for
// drawing and measuring.
QString NameBox::shownText() const
{
    QString shown = text();
    return preedit_.isEmpty() ? shown : shown.insert(cursorPosition(), preedit_);
}

// Positions after the cursor move along by the composed text: with the cursor at 3 and two
// composed letters, 3 stays 3 and 5 becomes 7.
int NameBox::shownIndex(int position) const
{
    return position <= cursorPosition() ? position : position + static_cast<int>(preedit_.size());
}

int NameBox::shownCaret() const
{
    return cursorPosition() + (preedit_.isEmpty() ? 0 : preeditCaret_);
}

// How far the text is shifted left, worked out from the caret alone and not stored. With 50 pixels
// of room and the caret at 60 it is 11, which puts the caret on column 49, the last one visible; a
// caret that fits gives 0.
int NameBox::scroll() const
{
    const int room = plainContents().width();
    const int caret = fontMetrics().horizontalAdvance(shownText().left(shownCaret()));
    return std::max(0, caret - room + 1);
}

// The left edge moves out by the scroll and the width grows by as much, so the right edge stays at
// that of the contents. The added 1 puts an odd spare pixel above the text: 3 spare pixels give 2
// above and 1 below.
QRect NameBox::plainLine() const
{
    const QRect contents = plainContents();
    const QFontMetrics metrics = fontMetrics();
    const int top = contents.top() + (contents.height() - metrics.height() + 1) / 2;
    return {contents.left() - scroll(), top, contents.width() + scroll(), metrics.height()};
}

QRect NameBox::caretAt(int shownPosition) const
{
    const QRect line = plainLine();
    return {line.left() + fontMetrics().horizontalAdvance(shownText().left(shownPosition)), line.top(), 1,
            line.height()};
}

QRect NameBox::plainCaret() const
{
    return caretAt(shownCaret());
}

// Turns a widget x into a distance from the start of the text, the measure that
// horizontalAdvance() gives for a prefix. At zoom 2, with the contents starting at 4 and a scroll
// of 11, x = 47 gives 23 - 4 + 11 = 30.
int NameBox::textX(QPoint at) const
{
    return at.x() / Zoom::instance().factor() - plainContents().left() + scroll();
}

// The gap between letters nearest to the pointer, as an index into the shown text, composed
// letters included. A tie keeps the earlier gap: over a first letter 6 pixels wide, x = 3 gives 0
// and x = 4 gives 1. Points beyond either end give the first or the last position.
int NameBox::positionAt(QPoint at) const
{
    const int x = textX(at);
    const QString shown = shownText();
    int best = 0;
    int bestDistance = std::abs(x);
    for (int i = 1; i <= shown.size(); ++i) {
        const int distance = std::abs(fontMetrics().horizontalAdvance(shown.left(i)) - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool NameBox::inSelection(QPoint at) const
{
    if (!hasSelectedText())
        return false;
    const int x = textX(at);
    const QString shown = shownText();
    return x >= fontMetrics().horizontalAdvance(shown.left(shownIndex(selectionStart()))) &&
           x < fontMetrics().horizontalAdvance(shown.left(shownIndex(selectionEnd())));
}

// The order matters, as each step paints over the one before: panel, backgrounds and underlines of
// the composed text, the text, the selection, the caret.
void NameBox::drawPlainly(QPainter& painter) const
{
    const QStyleOptionFrame panel = plainPanel();
    PlainStyle(*this).drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // Scrolled text starts left of the contents; the clip keeps it off the frame.
    painter.setClipRect(plainContents());
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const QString shown = shownText();
    const QRect line = plainLine();
    const int left = line.left();
    const int baseline = line.top() + metrics.ascent();
    // Measured from whole prefixes, as the caret and the hit testing are, so that the edges of a
    // span fall where those do.
    const auto span = [&](int from, int to) {
        const int start = metrics.horizontalAdvance(shown.left(from));
        return QRect(left + start, line.top(), metrics.horizontalAdvance(shown.left(to)) - start, line.height());
    };
    const QPalette& colours = palette();
    if (!preedit_.isEmpty()) {
        // The composed text as the input method would have it look, and
        // underlined where it says nothing, as Qt's box shows it.
        const int composed = cursorPosition();
        std::vector<Look> looks = preeditLooks_;
        if (looks.empty())
            looks.push_back({{0, static_cast<int>(preedit_.size())}, {}});
        if (preeditLooks_.empty())
            looks.back().format.setFontUnderline(true);
        for (const Look& look : looks) {
            const QRect part = span(composed + look.span.start, composed + look.span.start + look.span.length);
            if (look.format.hasProperty(QTextFormat::BackgroundBrush))
                painter.fillRect(part, look.format.background());
            if (look.format.fontUnderline() || look.format.underlineStyle() != QTextCharFormat::NoUnderline)
                painter.fillRect(QRect(part.left(), baseline + 1, part.width(), 1), colours.color(QPalette::Text));
        }
    }
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(QPoint(left, baseline), shown);
    if (hasSelectedText()) {
        // The selected letters in the selection's own colours, as Qt's box has them.
        const QRect selection = span(shownIndex(selectionStart()), shownIndex(selectionEnd()));
        painter.fillRect(selection, colours.color(QPalette::Highlight));
        painter.save();
        // The whole text is drawn again from the same origin and cut to the selection, so the
        // selected letters do not shift against the rest.
        painter.setClipRect(selection, Qt::IntersectClip);
        painter.setPen(colours.color(QPalette::HighlightedText));
        painter.drawText(QPoint(left, baseline), shown);
        painter.restore();
    }
    // A drag over the box shows the caret even without focus and in the dark half of a blink.
    // Otherwise it needs focus and no selection, and the input method may hide it while composing.
    const bool caret =
        dropCaret_ || (hasFocus() && caretOn_ && !hasSelectedText() && (preedit_.isEmpty() || preeditCaretShown_));
    if (caret)
        painter.fillRect(plainCaret(), colours.color(QPalette::Text));
}

QImage NameBox::plainPicture() const
{
    return PlainPicture(*this, [this](QPainter& painter, const QRect&) { drawPlainly(painter); });
}

void NameBox::paintEvent(QPaintEvent*)
{
    PaintEnlarged(*this, [this](QPainter& painter, const QRect&) { drawPlainly(painter); });
}

// Starts with the caret lit, so it stays visible while it is being moved. The flash time covers a
// whole cycle, hence the half: 1000 ms toggles it every 500. A time of 0 or less leaves it lit
// without blinking.
void NameBox::restartBlink()
{
    caretOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    update();
}

void NameBox::caretMoved()
{
    // The input method is told as well, since it asks inputMethodQuery() for these rectangles to
    // place its own windows.
    restartBlink();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

void NameBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        caretOn_ = !caretOn_;
        update();
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    } else {
        QLineEdit::timerEvent(event);
    }
}

void NameBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    restartBlink();
}

void NameBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    blink_.stop();
    update();
}

QVariant NameBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Where the caret and the selection's far end are drawn, not where Qt's
    // box would draw them at its size.
    if (query == Qt::ImCursorRectangle)
        return Zoomed(plainCaret());
    if (query == Qt::ImAnchorRectangle) {
        // The anchor is the end of the selection away from the cursor: for a selection from 2 to 5
        // with the cursor at 5 it is 2. Without a selection it is the cursor itself.
        const int anchor = !hasSelectedText()                   ? cursorPosition()
                           : cursorPosition() == selectionEnd() ? selectionStart()
                                                                : selectionEnd();
        return Zoomed(anchor == cursorPosition() ? plainCaret() : caretAt(shownIndex(anchor)));
    }
    return QLineEdit::inputMethodQuery(query);
}

void NameBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Committing text makes the base class emit textChanged during this call; the flag stops that
    // handler from treating the change as the end of composing.
    fromInputMethod_ = true;
    QLineEdit::inputMethodEvent(event);
    fromInputMethod_ = false;
    if (!event->isAccepted())
        return;
    preedit_ = event->preeditString();
    // Without a Cursor attribute the caret stands, visible, after the composed text. An attribute
    // of length 0 hides it.
    preeditCaret_ = static_cast<int>(preedit_.size());
    preeditCaretShown_ = true;
    preeditLooks_.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCaret_ = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
            preeditCaretShown_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            preeditLooks_.push_back(
                {{attribute.start, attribute.length}, attribute.value.value<QTextFormat>().toCharFormat()});
        }
    }
    caretMoved();
}

void NameBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    if (!preedit_.isEmpty()) {
        // On the composed text the input method has the say; elsewhere the
        // text composed so far is taken, as Qt's box does.
        const int offset = positionAt(at) - cursorPosition();
        if (offset >= 0 && offset <= preedit_.size()) {
            if (event->button() == Qt::LeftButton)
                QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, offset);
            return;
        }
        QGuiApplication::inputMethod()->commit();
        preedit_.clear();
    }
    setFocus(Qt::MouseFocusReason);
    // Measured only after the commit above, which may have changed the text. With nothing composed
    // any more, shown positions and text positions are the same.
    const int position = positionAt(at);
    if (event->button() == Qt::MiddleButton) {
        // Qt's box pastes the selection of the screen where the caret is on release.
        setCursorPosition(position);
        return;
    }
    // Qt delivers the second press of a double click as a double-click event, so an ordinary press
    // while this timer runs is the third.
    if (tripleClick_.isActive() && (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClick_.stop();
        selectAll();
        return;
    }
    // Shift extends the selection from its anchor; a negative step count moves back. A plain press
    // on the selection leaves it in place, as only a later move or release tells a drag from a
    // click.
    if (event->modifiers() & Qt::ShiftModifier)
        cursorForward(true, position - cursorPosition());
    else if (dragEnabled() && inSelection(at))
        dragFrom_ = at;
    else
        setCursorPosition(position);
}

void NameBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (dragFrom_) {
        if ((at - *dragFrom_).manhattanLength() >= QApplication::startDragDistance())
            startDrag();
        return;
    }
    cursorForward(true, positionAt(at) - cursorPosition());
}

void NameBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragFrom_) {
        // A press on the selection that dragged nothing is a click.
        dragFrom_.reset();
        setCursorPosition(positionAt(event->position().toPoint()));
    }
    // Qt's box keeps the screen's selection and pastes it on a middle click.
    QLineEdit::mouseReleaseEvent(event);
}

void NameBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    dragFrom_.reset();
    // The word that holds the letter under the pointer.
    const int x = textX(event->position().toPoint());
    const QString shown = text();
    // Unlike positionAt(), this takes the letter that contains x, not the nearest gap: with
    // letters 6 pixels wide, x = 13 gives letter 2. Past the end it stays on the last letter.
    int letter = 0;
    while (letter + 1 < shown.size() && fontMetrics().horizontalAdvance(shown.left(letter + 1)) <= x)
        ++letter;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, shown);
    words.setPosition(letter);
    // On a boundary the letter already begins its word, and stepping back would take in the word
    // before. The finder is then set again because that step moves it. In an empty name there is
    // no next boundary, so nothing is selected.
    const qsizetype start = words.isAtBoundary() ? letter : words.toPreviousBoundary();
    words.setPosition(letter);
    const qsizetype end = words.toNextBoundary();
    if (start >= 0 && end > start)
        setSelection(static_cast<int>(start), static_cast<int>(end - start));
    // A third click soon after, near, takes the whole name.
    tripleClickAt_ = event->position().toPoint();
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void NameBox::startDrag()
{
    // Cleared before the drag runs, so that a later release is not taken for a click on the
    // selection.
    dragFrom_.reset();
    // Remembered apart from the selection, which dragMoveEvent() loses when it moves the cursor
    // over this box. dropEvent() clears it when the text lands here, so the removal after exec()
    // is left to moves into other widgets.
    dragged_ = Span{selectionStart(), static_cast<int>(selectedText().size())};
    auto* mime = new QMimeData;
    mime->setText(selectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    // Moved elsewhere: the text leaves the box. A move within the box the drop has done.
    if (action == Qt::MoveAction && dragged_ && !isReadOnly()) {
        setSelection(dragged_->start, dragged_->length);
        del();
    }
    dragged_.reset();
}

void NameBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void NameBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The caret shows where the text would land.
    dropCaret_ = true;
    setCursorPosition(positionAt(event->position().toPoint()));
    update();
}

void NameBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    dropCaret_ = false;
    update();
    QLineEdit::dragLeaveEvent(event);
}

void NameBox::dropEvent(QDropEvent* event)
{
    dropCaret_ = false;
    const QString dropped = event->mimeData()->text();
    if (isReadOnly() || dropped.isEmpty()) {
        event->ignore();
        update();
        return;
    }
    int at = positionAt(event->position().toPoint());
    if (event->source() == this && dragged_) {
        const Span from = *dragged_;
        dragged_.reset();
        if (at >= from.start && at <= from.start + from.length) {
            // Dropped on itself: it stays, selected.
            setSelection(from.start, from.length);
            event->acceptProposedAction();
            return;
        }
        if (event->dropAction() == Qt::MoveAction) {
            setSelection(from.start, from.length);
            del();
            // The removal shifts everything after it. Moving "bc" in "abcdef" to position 5 leaves
            // "adef" and makes the target 3, which gives "adebcf".
            if (at > from.start)
                at -= from.length;
        }
    }
    setCursorPosition(at);
    insert(dropped);
    // The cursor stands after what was really inserted, which a length limit may have cut short;
    // the part that went in is left selected.
    if (cursorPosition() > at)
        setSelection(at, cursorPosition() - at);
    event->acceptProposedAction();
}

}  // namespace vinkora
