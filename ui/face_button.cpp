#include "face_button.h"

#include <QIcon>
#include <QPixmap>

#include "picture_loader.h"

namespace vinkora {

namespace {

QImage withTransparentGround(const QImage& glyph)
{
    QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb ground = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == ground)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

}  // namespace

FaceButton::FaceButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(false);
    setFocusPolicy(Qt::NoFocus);
}

void FaceButton::setGlyph(const QImage& glyph)
{
    glyph_ = glyph;
    const QImage shown = withTransparentGround(glyph);
    setIcon(shown.isNull() ? QIcon() : QIcon(QPixmap::fromImage(shown)));
    if (!shown.isNull())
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
