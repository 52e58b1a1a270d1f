#pragma once

#include <QImage>
#include <QWidget>
#include <string>

namespace vinkora {

// One card cell: its picture at the picture's own size from the top-left
// corner, clipped to the cell; the rest is left to the parent. A disabled cell
// looks just the same and takes no clicks.
class CellImage : public QWidget {
    Q_OBJECT

public:
    explicit CellImage(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    // Throws vinkora::Error, keeping the picture it had.
    void loadPicture(const std::string& file);
    const QImage& picture() const;

signals:
    // The left button pressed inside the cell and released inside it.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage picture_;
    bool pressed_ = false;
};

}  // namespace vinkora
