#pragma once

#include <QImage>
#include <QPushButton>
#include <string>

namespace vinkora {

// The face button: a raised push button with one glyph in its middle and no
// caption. It takes no keyboard focus. The colour of the glyph's bottom-left
// pixel is transparent wherever it occurs in the glyph.
class FaceButton : public QPushButton {
    Q_OBJECT

public:
    explicit FaceButton(QWidget* parent = nullptr);

    void setGlyph(const QImage& glyph);
    // Throws vinkora::Error, keeping the glyph it had.
    void loadGlyph(const std::string& file);
    // The glyph as it was given, before its ground was made transparent.
    const QImage& glyph() const;

private:
    QImage glyph_;
};

}  // namespace vinkora
