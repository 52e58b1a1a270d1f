// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/cell_image.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/toolkit/picture_loader.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

CellImage::CellImage(QWidget* parent) : QWidget(parent)
{
    // The picture does not always cover the cell; the window shows through.
    setAutoFillBackground(false);
}

void CellImage::setPicture(const QImage& picture, std::string file)
{
    // Only the top-left part that fits the cell is ever shown: keep just that,
    // not a whole big picture in each of the 48 cells.
    const QRect shown = picture.rect() & QRect(QPoint(0, 0), PlaceOf(*this).size());
    picture_ = shown == picture.rect() ? picture : picture.copy(shown);
    pictureFile_ = std::move(file);
    update();
    emit pictureChanged();
}

void CellImage::loadPicture(const std::string& file)
{
    setPicture(vinkora::loadPicture(file), file);
}

const QImage& CellImage::picture() const
{
    return picture_;
}

const std::string& CellImage::pictureFile() const
{
    return pictureFile_;
}

void CellImage::click()
{
    if (isEnabled())
        emit clicked();
}

void CellImage::paintEvent(QPaintEvent*)
{
    // Painted the same enabled or not: the game shows a taken card as it is.
    PaintEnlarged(*this, [this](QPainter& painter, const QRect&) { painter.drawImage(QPoint(0, 0), picture_); });
}

void CellImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void CellImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void CellImage::changeEvent(QEvent* event)
{
    // A press the cell saw before it was disabled does not finish later.
    if (event->type() == QEvent::EnabledChange)
        pressed_ = false;
    QWidget::changeEvent(event);
}

}  // namespace vinkora
