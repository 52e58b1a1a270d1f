// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A copy of the staged game folder's pictures in a work folder, so a test can
// remove or spoil a file.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/work_folder.h"

namespace vinkora::testing {

class GameFolder : public WorkFolder {
public:
    GameFolder()
    {
        const QDir source(QStringLiteral(VINKORA_STAGE_DIR "/paveiksliukai"));
        makeFolder("paveiksliukai");
        const auto files = source.entryList(QDir::Files);
        EXPECT_FALSE(files.isEmpty()) << "no staged pictures in " << source.path().toStdString();
        for (const QString& name : files)
            EXPECT_TRUE(QFile::copy(source.filePath(name), path(name))) << name.toStdString();
    }

    QString path(const QString& picture) const { return filePath("paveiksliukai/" + picture); }
    void remove(const QString& picture) const { QFile::remove(path(picture)); }
    void spoil(const QString& picture) const { write("paveiksliukai/" + picture, "not a picture at all"); }
};

}  // namespace vinkora::testing
