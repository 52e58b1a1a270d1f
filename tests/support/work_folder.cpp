// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/work_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace vinkora::testing {

// Puts test files and folders at paths relative to the temporary folder and copies folder trees by
// recursion; the members throw on failure, while the copy returns false.
WorkFolder::WorkFolder() = default;
WorkFolder::~WorkFolder() = default;

void WorkFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = filePath(relative);
    // The result is not looked at: without the parent folder, the open below fails and throws.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void WorkFolder::makeFolder(const QString& relative) const
{
    if (!QDir().mkpath(filePath(relative)))
        throw std::runtime_error("cannot make " + relative.toStdString());
}

bool CopyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        // QFile::copy does not overwrite, so a file already at the target ends the copy with
        // false; what was copied before it stays.
        if (entry.isDir() ? !CopyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

}  // namespace vinkora::testing
