// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

namespace vinkora {

// One card cell: its picture at the picture's own size from the top-left
// corner, clipped to the cell; the rest is left to the parent. A disabled cell
// looks just the same and takes no clicks. The cell keeps only the part of a
// picture that its size lets it show, so it is placed before it is given one.
class CellImage : public QWidget {
    Q_OBJECT

public:
    explicit CellImage(QWidget* parent = nullptr);

    // The file is the one the picture came from, if any.
    void setPicture(const QImage& picture, std::string file = {});
    // Throws vinkora::Error, keeping the picture it had.
    void loadPicture(const std::string& file);
    // The part of the picture that the cell shows.
    const QImage& picture() const;
    const std::string& pictureFile() const;
    // What a left click does: nothing while the cell is disabled.
    void click();

signals:
    // The left button pressed inside the cell and released inside it.
    void clicked();
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage picture_;
    std::string pictureFile_;
    bool pressed_ = false;
};

}  // namespace vinkora
