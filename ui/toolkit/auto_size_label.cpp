// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/auto_size_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

// What a reader takes for one character: a letter with its accents.
QStringList glyphsOf(const QString& text)
{
    QStringList glyphs;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary())
        glyphs.push_back(text.mid(start, end - start));
    return glyphs;
}

}  // namespace

AutoSizeLabel::AutoSizeLabel(QWidget* parent)
    : QWidget(parent), text_(palette().color(QPalette::WindowText)), background_(palette().color(QPalette::Window))
{
    // Its own, not the window's: Qt's controls take a scaled font at a zoom,
    // the label keeps the 1x one and scales what it draws.
    setFont(windowFont());
    fitToText();
}

void AutoSizeLabel::setCaption(const QString& text)
{
    caption_ = text;
    fitToText();
    update();
}

QString AutoSizeLabel::caption() const
{
    return caption_;
}

void AutoSizeLabel::setRoom(int width)
{
    room_ = width;
    fitToText();
    update();
}

void AutoSizeLabel::setColours(QColor text, QColor background)
{
    text_ = text;
    background_ = background;
    update();
}

QSize AutoSizeLabel::sizeHint() const
{
    return Zoomed(QSize(textWidth(), PlaceOf(*this).height()));
}

bool AutoSizeLabel::drawnTwice() const
{
    return font().bold() && isBitmapFont(font());
}

int AutoSizeLabel::textWidth() const
{
    return edges_.back();
}

void AutoSizeLabel::fitToText()
{
    // An empty caption is as wide as a space.
    const QStringList glyphs = glyphsOf(caption_.isEmpty() ? QStringLiteral(" ") : caption_);
    const bool widened = drawnTwice();
    shown_.clear();
    edges_ = {0};
    QString head;
    for (const QString& glyph : glyphs) {
        head += glyph;
        const int extra = widened ? static_cast<int>(shown_.size()) + 1 : 0;
        const int edge = fontMetrics().horizontalAdvance(head) + extra;
        if (room_ >= 0 && edge > room_)
            break;
        shown_.push_back(glyph);
        edges_.push_back(edge);
    }
    if (caption_.isEmpty())
        shown_.clear();
    ResizePlace(*this, {textWidth(), PlaceOf(*this).height()});
}

void AutoSizeLabel::paintEvent(QPaintEvent*)
{
    const int ascent = fontMetrics().ascent();
    if (!isBitmapFont(font())) {
        // A scalable font is drawn at the zoom's size, not enlarged.
        QPainter painter(this);
        const QSize size = PlaceOf(*this).size();
        painter.fillRect(rect(), background_);
        painter.scale(width() / qreal(size.width()), height() / qreal(size.height()));
        painter.setPen(text_);
        painter.setFont(font());
        painter.drawText(QPoint(0, ascent), shown_.join(QString()));
        return;
    }
    // Qt draws a bitmap font at its own strike whatever the scale: draw it
    // at 1x, then enlarge the pixels.
    PaintEnlarged(*this, [&](QPainter& pen, const QRect& plain) {
        pen.fillRect(plain, background_);
        pen.setPen(text_);
        pen.setFont(font());
        if (!drawnTwice()) {
            pen.drawText(QPoint(0, ascent), shown_.join(QString()));
        } else {
            for (qsizetype i = 0; i < shown_.size(); ++i)
                for (const int dx : {0, 1})
                    pen.drawText(QPoint(edges_[static_cast<std::size_t>(i)] + dx, ascent), shown_[i]);
        }
    });
}

void AutoSizeLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

}  // namespace vinkora
