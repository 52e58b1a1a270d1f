// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "support/temp_folder.h"

namespace vinkora::testing {

// A temporary folder that is the current folder while this lives.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    QString filePath(const QString& relative) const
    {
        return QString::fromStdString(dir_.path(relative.toStdString()));
    }
    // Writes a file by its path relative to the folder, making its folders.
    void write(const QString& relative, const QByteArray& bytes) const;
    void makeFolder(const QString& relative) const;

private:
    CurrentFolder dir_;
};

// Copies a folder with everything in it, making `to` if need be; false when
// something could not be copied.
bool CopyFolder(const QString& from, const QString& to);

}  // namespace vinkora::testing
