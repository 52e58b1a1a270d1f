// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <string>
#include <utility>
#include <vector>

namespace vinkora {

// The face button: a raised push button with one glyph in its middle and no
// caption. It takes no keyboard focus. The colour of the glyph's bottom-left
// pixel is transparent wherever it occurs in the glyph. Of a glyph larger
// than the button it keeps only the middle part that the button shows, so it
// is sized before it is given one.
class FaceButton : public QPushButton {
    Q_OBJECT

public:
    explicit FaceButton(QWidget* parent = nullptr);

    void setGlyph(const QImage& glyph);
    // Throws vinkora::Error, keeping the glyph it had.
    void loadGlyph(const std::string& file);
    // The part of the glyph kept, as it was given, before its ground was made
    // transparent: the whole glyph unless it is larger than the button.
    const QImage& glyph() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showGlyph();

    QImage glyph_;
    QImage shown_;
    // The icons of the glyphs shown lately, the newest last. Qt caches every
    // icon's drawn pixmaps under the icon's own key until its cache is full,
    // so a fresh icon for the same face at every new game would pile up there.
    struct KeptIcon {
        QImage shown;
        int factor;
        QIcon icon;
    };
    std::vector<KeptIcon> icons_;
};

}  // namespace vinkora
