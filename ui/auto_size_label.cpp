/*
 * Paints one line of text in a widget that resizes itself to the text's width. A new caption or
 * font goes through fitToText, which measures and resizes; colours leave the size alone and just
 * ask for a repaint.
 */
#include "auto_size_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace vinkora {

AutoSizeLabel::AutoSizeLabel(QWidget* parent)
    : QWidget(parent),
      text_(palette().color(QPalette::WindowText)),
      background_(palette().color(QPalette::Window))
{
    fitToText();
}

void AutoSizeLabel::setCaption(const QString& text)
{
    caption_ = text;
    fitToText();
    // A new caption of the same width causes no resize, so the repaint has to be asked for.
    update();
}

QString AutoSizeLabel::caption() const
{
    return caption_;
}

void AutoSizeLabel::setColours(QColor text, QColor background)
{
    text_ = text;
    background_ = background;
    update();
}

QSize AutoSizeLabel::sizeHint() const
{
    return {textWidth(), height()};
}

int AutoSizeLabel::textWidth() const
{
    return fontMetrics().horizontalAdvance(caption_.isEmpty() ? QStringLiteral(" ") : caption_);
}

void AutoSizeLabel::fitToText()
{
    resize(textWidth(), height());
}

void AutoSizeLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(text_);
    painter.setFont(font());
    // drawText takes the baseline, so the ascent puts the line's top at y 0.
    painter.drawText(QPoint(0, fontMetrics().ascent()), caption_);
}

void AutoSizeLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

}  // namespace vinkora
