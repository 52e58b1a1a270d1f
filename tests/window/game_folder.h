#pragma once

// A copy of the staged game folder in a temporary directory, made the current
// directory for the test's lifetime, so a test can remove or spoil a file.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vinkora::testing {

class GameFolder {
public:
    GameFolder() : previous_(QDir::currentPath())
    {
        const QDir source(QStringLiteral(VINKORA_STAGE_DIR "/paveiksliukai"));
        QDir(dir_.path()).mkdir("paveiksliukai");
        const auto files = source.entryList(QDir::Files);
        EXPECT_FALSE(files.isEmpty()) << "no staged pictures in " << source.path().toStdString();
        for (const QString& name : files)
            QFile::copy(source.filePath(name), path(name));
        QDir::setCurrent(dir_.path());
    }
    ~GameFolder() { QDir::setCurrent(previous_); }

    QString path(const QString& picture) const { return dir_.path() + "/paveiksliukai/" + picture; }
    void remove(const QString& picture) const { QFile::remove(path(picture)); }
    void spoil(const QString& picture) const
    {
        QFile file(path(picture));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("not a picture at all");
    }

private:
    QString previous_;
    QTemporaryDir dir_;
};

}  // namespace vinkora::testing
