#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <map>
#include <optional>

namespace vinkora::testing {

// The pictures of a staged game folder, as a player learns them: the card
// back, and the card faces (every picture that is neither the back nor one
// of the face button's "vinkora*" pictures), told apart by their pixels.
class FacePictures {
public:
    explicit FacePictures(const QString& gameFolder);

    const QImage& back() const { return back_; }
    const std::map<QString, QImage>& faces() const { return faces_; }
    QImage picture(const QString& name) const;  // any staged picture, as RGB32
    // The face whose pixels the block at `at` of the screenshot shows.
    std::optional<QString> faceAt(const QImage& screen, QPoint at) const;

private:
    QString folder_;
    QImage back_;
    std::map<QString, QImage> faces_;  // by file name
};

// Whether the screenshot shows the picture, pixel for pixel, at `at`;
// pixels of the see-through colour, if one is given, may show anything.
bool showsPicture(const QImage& screen, QPoint at, const QImage& picture,
                  std::optional<QRgb> seeThrough = std::nullopt);

// Whether a button's glyph shows somewhere in the area: the picture with its
// bottom-left pixel's colour see-through, as a glyph is drawn.
bool showsGlyph(const QImage& screen, const QRect& area, const QImage& picture);

// How many pixels of the area are at least half ink on the background, as
// the strokes of anti-aliased text in that colour are.
int countInk(const QImage& screen, const QRect& area, QRgb background, QRgb ink);

}  // namespace vinkora::testing
