// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/face_button.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <algorithm>
#include <utility>

#include "ui/toolkit/picture_loader.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

// The part of a glyph that a button of this size can show. The glyph is drawn
// centred, and where it is larger than the button it covers the button and
// is cut at its edges: keep the middle, as large as the button, placed so
// that drawing it centred puts each pixel where the whole glyph put it.
QRect shownPart(QSize glyph, QSize button)
{
    auto span = [](int length, int room) {
        return length <= room ? std::pair{0, length} : std::pair{(length - room) / 2, room};
    };
    const auto [left, width] = span(glyph.width(), button.width());
    const auto [top, height] = span(glyph.height(), button.height());
    return {left, top, width, height};
}

QImage withTransparentGround(const QImage& part, QRgb ground)
{
    QImage image = part.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == ground)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

// The glyph in whole pixels at the zoom and each whole device pixel ratio,
// so that a high-density screen shows it enlarged without blur.
QIcon crispIcon(const QImage& image, int zoom)
{
    QIcon icon;
    for (int ratio = 1; ratio <= 4; ++ratio) {
        QPixmap pixmap = QPixmap::fromImage(StretchedPlainly(image, image.size() * zoom * ratio));
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

FaceButton::FaceButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(false);
    setFocusPolicy(Qt::NoFocus);
    connect(&Zoom::instance(), &Zoom::rescaled, this, [this] { showGlyph(); });
}

void FaceButton::showGlyph()
{
    if (shown_.isNull()) {
        setIcon(QIcon());
        return;
    }
    // The start, win and loss faces are loaded afresh from their files at
    // every turn of the game: the same picture at the same zoom keeps its icon.
    constexpr std::size_t kIconsKept = 4;
    const int factor = Zoom::instance().factor();
    auto known = std::find_if(icons_.begin(), icons_.end(),
                              [&](const KeptIcon& kept) { return kept.factor == factor && kept.shown == shown_; });
    if (known == icons_.end()) {
        if (icons_.size() == kIconsKept)
            icons_.erase(icons_.begin());
        icons_.push_back({shown_, factor, crispIcon(shown_, factor)});
        known = icons_.end() - 1;
    }
    setIcon(known->icon);
    setIconSize(Zoomed(shown_.size()));
}

void FaceButton::setGlyph(const QImage& glyph)
{
    if (glyph.isNull()) {
        glyph_ = shown_ = glyph;
        showGlyph();
        return;
    }
    // The ground is the whole glyph's bottom-left colour, even where that
    // corner lies outside the part kept.
    const QRgb ground = glyph.pixel(0, glyph.height() - 1);
    const QRect part = shownPart(glyph.size(), PlaceOf(*this).size());
    glyph_ = part == glyph.rect() ? glyph : glyph.copy(part);
    shown_ = withTransparentGround(glyph_, ground);
    showGlyph();
}

void FaceButton::loadGlyph(const std::string& file)
{
    setGlyph(loadPicture(file));
}

void FaceButton::paintEvent(QPaintEvent* event)
{
    const int factor = Zoom::instance().factor();
    if (factor == 1) {
        QPushButton::paintEvent(event);
        return;
    }
    // The raised face as it is at 1x, enlarged: Qt's own at the zoom would
    // keep its lines a pixel thin.
    PaintEnlarged(*this, [this](QPainter& painter, const QRect& plain) {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = plain;
        option.iconSize = shown_.size();
        option.icon = shown_.isNull() ? QIcon() : QIcon(QPixmap::fromImage(shown_));
        PlainStyle(*this).drawControl(QStyle::CE_PushButton, &option, &painter, this);
    });
}

const QImage& FaceButton::glyph() const
{
    return glyph_;
}

}  // namespace vinkora
