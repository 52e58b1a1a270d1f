// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <map>
#include <optional>

namespace vinkora::testing {

// A picture of a game folder, as RGB32: name as under paveiksliukai/, the
// build's staged folder unless another is named. Null when it is missing.
QImage stagedPicture(const QString& name, const QString& gameFolder = {});

// The pictures of a game folder, as a player learns them: the card back,
// and the card faces (every picture that is neither the back nor one of the
// face button's "vinkora*" pictures), told apart by their pixels.
class FacePictures {
public:
    explicit FacePictures(const QString& gameFolder);

    const QImage& back() const { return back_; }
    const std::map<QString, QImage>& faces() const { return faces_; }
    QImage picture(const QString& name) const { return stagedPicture(name, folder_); }
    // The face whose pixels the block at `at` of the screenshot shows.
    std::optional<QString> faceAt(const QImage& screen, QPoint at) const;

private:
    QString folder_;
    QImage back_;
    std::map<QString, QImage> faces_;  // by file name
};

}  // namespace vinkora::testing
