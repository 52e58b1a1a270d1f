// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace vinkora {

// A one-line label as wide as its text in its font (an empty caption as wide
// as a space), its left edge and height kept. Left-aligned, no wrapping; the
// background is painted over the whole label. It keeps its place in
// 1x pixels and follows the zoom: bitmap text is drawn at its own
// size and enlarged in whole pixels, other text drawn at the scaled size.
// Bold in a bitmap font that has no bold is made from the regular strike, as
// bitmap strikes are emboldened: each glyph drawn twice, a pixel apart, and
// its advance a pixel wider, so glyphs apart in the regular face stay apart
// (Qt would draw it regular).
class AutoSizeLabel : public QWidget {
    Q_OBJECT

public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

    void setCaption(const QString& text);
    QString caption() const;
    // At most `width` 1x pixels of the caption are shown, cut between
    // glyphs: one that does not fit whole is left out with all after it, and
    // the label is as wide as what it shows. The caption itself stays whole.
    void setRoom(int width);
    void setColours(QColor text, QColor background);

    QSize sizeHint() const override;
    // Of the text it shows, in 1x pixels.
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool drawnTwice() const;
    void fitToText();

    QString caption_;
    int room_ = -1;           // none
    QStringList shown_;       // the glyphs shown
    std::vector<int> edges_;  // each one's left edge, then the text's width
    QColor text_;
    QColor background_;
};

}  // namespace vinkora
