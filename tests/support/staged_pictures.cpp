// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/staged_pictures.h"

#include <QDir>

#include "support/pixels.h"

namespace vinkora::testing {

// Loads game pictures in one pixel format and finds which card face a screenshot shows, by
// comparing pixels rather than names.
QImage stagedPicture(const QString& name, const QString& gameFolder)
{
    const QString folder = gameFolder.isEmpty() ? QStringLiteral(VINKORA_STAGE_DIR) : gameFolder;
    return QImage(folder + "/paveiksliukai/" + name).convertToFormat(QImage::Format_RGB32);
}

FacePictures::FacePictures(const QString& gameFolder) : folder_(gameFolder)
{
    back_ = picture("knopka.bmp");
    // The folder is read once, here; files added later go unseen.
    for (const QString& name : QDir(folder_ + "/paveiksliukai").entryList({"*.bmp"}, QDir::Files))
        if (name != "knopka.bmp" && !name.startsWith("vinkora"))
            faces_[name] = picture(name);
}

std::optional<QString> FacePictures::faceAt(const QImage& screen, QPoint at) const
{
    // Goes in file name order, so of two identical faces the first name wins.
    for (const auto& [name, face] : faces_)
        if (showsPicture(screen, at, face))
            return name;
    return std::nullopt;
}

}  // namespace vinkora::testing
