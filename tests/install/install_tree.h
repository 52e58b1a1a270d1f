// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace vinkora::testing {

// A program run to its end: exit code (-1 when it crashed or did not end
// in time) and everything it wrote.
struct Ran {
    int exitCode = -1;
    QString output;
};
Ran run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 60000);

// A file's bytes; empty when it cannot be read.
QByteArray contents(const QString& path);

// The [Desktop Entry] group's keys and values; empty when the file cannot be read.
QMap<QString, QString> DesktopEntry(const QString& path);

// The build installed by `cmake --install` under a prefix of its own, in a
// temporary folder whose name has a space in it.
class InstalledTree {
public:
    InstalledTree();
    const QString& prefix() const { return prefix_; }  // empty when the install failed
    const QString& log() const { return log_; }
    QString path(const QString& relative) const { return prefix_ + "/" + relative; }

private:
    QTemporaryDir dir_;
    QString prefix_;
    QString log_;
};

// Where an installed tree puts things, relative to its prefix: the game's
// own folders as this build was configured (games/, lib/games/vinkora/ and
// share/games/vinkora/ for /usr; bin/, lib/vinkora/ and share/vinkora/ for
// any other prefix).
inline const QString kGamesDir = QStringLiteral(VINKORA_INSTALL_GAMESDIR);
inline const QString kLauncher = QStringLiteral(VINKORA_INSTALL_GAMESDIR "/vinkora");
inline const QString kGame = QStringLiteral(VINKORA_INSTALL_PROGRAMDIR "/vinkora");
inline const QString kSoundModule = QStringLiteral(VINKORA_INSTALL_PROGRAMDIR "/vinkora-sound.so");
inline const QString kData = QStringLiteral(VINKORA_INSTALL_DATADIR);
inline const QString kManPage = QStringLiteral("share/man/man6/vinkora.6.gz");
inline const QString kCopyright = QStringLiteral("share/doc/vinkora/copyright");
inline const QString kChangelog = QStringLiteral("share/doc/vinkora/changelog.gz");
inline const QString kDesktopEntry = QStringLiteral("share/applications/" VINKORA_APP_ID ".desktop");
inline const QString kMetainfo = QStringLiteral("share/metainfo/" VINKORA_APP_ID ".metainfo.xml");
QString iconPath(int size);

// Every file under a folder, relative to it, sorted.
QStringList filesUnder(const QString& folder);
// The data folder's files that the launcher links into the player's folder:
// all but the fresh result files under fresh/, which it copies.
QStringList linkedDataFiles(const QString& data);

// The files a running process has mapped, by their real paths.
QStringList mappedFiles(qint64 pid);

// What is wrong with an installed tree under prefix: the launcher and the
// game missing, the data folder not holding exactly the staged pictures and
// sounds byte for byte, the desktop entry, metainfo, an icon, the manual
// page, the copyright file or the changelog missing.
std::vector<std::string> treeFaults(const QString& prefix);

}  // namespace vinkora::testing
