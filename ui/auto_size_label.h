#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vinkora {

// A one-line label as wide as its text in its font (an empty caption as wide
// as a space), its left edge and height kept. Left-aligned, no wrapping; the
// background is painted over the whole label.
class AutoSizeLabel : public QWidget {
    Q_OBJECT

public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

    void setCaption(const QString& text);
    QString caption() const;
    void setColours(QColor text, QColor background);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textWidth() const;
    void fitToText();

    QString caption_;
    QColor text_;
    QColor background_;
};

}  // namespace vinkora
