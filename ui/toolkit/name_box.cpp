// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/name_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

constexpr int kTextMargin = 2;  // what Qt's box keeps either side of the text

}  // namespace

NameBox::NameBox(QWidget* parent) : QLineEdit(parent)
{
    // The windows' font at every zoom: at 1x Qt draws it as it is.
    setFont(windowFont());
    connect(this, &QLineEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QLineEdit::textChanged, this, qOverload<>(&QWidget::update));
    connect(&Zoom::instance(), &Zoom::changed, this, qOverload<>(&QWidget::update));
}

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

int NameBox::scroll() const
{
    const int room = plainContents().width();
    const int caret = fontMetrics().horizontalAdvance(text().left(cursorPosition()));
    return std::max(0, caret - room + 1);
}

int NameBox::textX(QPoint at) const
{
    return at.x() / Zoom::instance().factor() - plainContents().left() + scroll();
}

int NameBox::positionAt(QPoint at) const
{
    const int x = textX(at);
    const QString shown = text();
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

QImage NameBox::plainPicture() const
{
    const QSize size = PlaceOf(*this).size();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QStyleOptionFrame panel = plainPanel();
    QStyle& style = PlainStyle(*this);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect contents = plainContents();
    painter.setClipRect(contents);
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const int left = contents.left() - scroll();
    const int baseline = contents.top() + (contents.height() - metrics.height() + 1) / 2 + metrics.ascent();
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(QPoint(left, baseline), text());
    if (hasSelectedText()) {
        // The selected letters in the selection's own colours, as Qt's box has them.
        const int from = metrics.horizontalAdvance(text().left(selectionStart()));
        const int to = metrics.horizontalAdvance(text().left(selectionEnd()));
        const QRect selection(left + from, baseline - metrics.ascent(), to - from, metrics.height());
        painter.fillRect(selection, colours.color(QPalette::Highlight));
        painter.save();
        painter.setClipRect(selection, Qt::IntersectClip);
        painter.setPen(colours.color(QPalette::HighlightedText));
        painter.drawText(QPoint(left, baseline), text());
        painter.restore();
    }
    if (hasFocus() && !hasSelectedText()) {
        const int caret = left + metrics.horizontalAdvance(text().left(cursorPosition()));
        painter.fillRect(QRect(caret, baseline - metrics.ascent(), 1, metrics.height()), colours.color(QPalette::Text));
    }
    return picture;
}

void NameBox::paintEvent(QPaintEvent*)
{
    // At 1x too, so that every zoom shows the same picture.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), plainPicture());
}

void NameBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int position = positionAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier)
        cursorForward(true, position - cursorPosition());
    else
        setCursorPosition(position);
}

void NameBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    // The word that holds the letter under the pointer.
    const int x = textX(event->position().toPoint());
    const QString shown = text();
    int letter = 0;
    while (letter + 1 < shown.size() && fontMetrics().horizontalAdvance(shown.left(letter + 1)) <= x)
        ++letter;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, shown);
    words.setPosition(letter);
    const qsizetype start = words.isAtBoundary() ? letter : words.toPreviousBoundary();
    words.setPosition(letter);
    const qsizetype end = words.toNextBoundary();
    if (start >= 0 && end > start)
        setSelection(static_cast<int>(start), static_cast<int>(end - start));
}

void NameBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    cursorForward(true, positionAt(event->position().toPoint()) - cursorPosition());
}

}  // namespace vinkora
