#include "ui/toolkit/auto_size_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

AutoSizeLabel::AutoSizeLabel(QWidget* parent)
    : QWidget(parent),
      text_(palette().color(QPalette::WindowText)),
      background_(palette().color(QPalette::Window))
{
    // Its own, not the window's: Qt's controls take a scaled font at a zoom,
    // the label keeps the definition's and scales what it draws.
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
    const int advance = fontMetrics().horizontalAdvance(caption_.isEmpty() ? QStringLiteral(" ") : caption_);
    return advance + (drawnTwice() ? 1 : 0);
}

void AutoSizeLabel::fitToText()
{
    ResizePlace(*this, {textWidth(), PlaceOf(*this).height()});
}

void AutoSizeLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSize size = PlaceOf(*this).size();
    const int ascent = fontMetrics().ascent();
    if (!isBitmapFont(font())) {
        painter.fillRect(rect(), background_);
        painter.scale(width() / qreal(size.width()), height() / qreal(size.height()));
        painter.setPen(text_);
        painter.setFont(font());
        painter.drawText(QPoint(0, ascent), caption_);
        return;
    }
    // Qt draws a bitmap font at its own strike whatever the scale: draw it
    // at the definition's size, then enlarge the pixels.
    QImage text(size, QImage::Format_ARGB32_Premultiplied);
    text.fill(background_);
    {
        QPainter pen(&text);
        pen.setPen(text_);
        pen.setFont(font());
        pen.drawText(QPoint(0, ascent), caption_);
        if (drawnTwice())
            pen.drawText(QPoint(1, ascent), caption_);
    }
    painter.drawImage(rect(), text);
}

void AutoSizeLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

}  // namespace vinkora
