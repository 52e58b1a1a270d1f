#include "face_button.h"

#include <QIcon>
#include <QPixmap>
#include <utility>

#include "picture_loader.h"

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

// The glyph in whole pixels at each whole device pixel ratio, so that a
// high-density screen shows it enlarged without blur.
QIcon crispIcon(const QImage& image)
{
    QIcon icon;
    for (int ratio = 1; ratio <= 4; ++ratio) {
        QPixmap pixmap = QPixmap::fromImage(image.scaled(image.size() * ratio));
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
}

void FaceButton::setGlyph(const QImage& glyph)
{
    if (glyph.isNull()) {
        glyph_ = glyph;
        setIcon(QIcon());
        return;
    }
    // The ground is the whole glyph's bottom-left colour, even where that
    // corner lies outside the part kept.
    const QRgb ground = glyph.pixel(0, glyph.height() - 1);
    const QRect part = shownPart(glyph.size(), size());
    glyph_ = part == glyph.rect() ? glyph : glyph.copy(part);
    const QImage shown = withTransparentGround(glyph_, ground);
    setIcon(crispIcon(shown));
    setIconSize(shown.size());
}

void FaceButton::loadGlyph(const std::string& file)
{
    setGlyph(loadPicture(file));
}

const QImage& FaceButton::glyph() const
{
    return glyph_;
}

}  // namespace vinkora
