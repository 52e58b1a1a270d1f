// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/zoom_memory.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "files/open_regular_file.h"

namespace vinkora {

namespace {

// Where QSettings keeps an application's native settings on this system.
QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vinkora/vinkora.conf");
}

// "zoom" in the INI section [window], as QSettings writes the key "window/zoom".
constexpr const char* kZoomSection = "window";
constexpr const char* kZoomName = "zoom";

// Far more than the one line we write; a longer file is no settings of ours.
constexpr qint64 kMostSettingsBytes = 64 << 10;

// The kept file's bytes, opened as every file the game reads is: a FIFO, a
// device or a folder in its place is never waited on nor read.
std::optional<QByteArray> settingsBytes(const QString& path)
{
    const RegularFileOpening opening = OpenRegularFile(QFile::encodeName(path).constData(), O_RDONLY);
    if (!opening.opened() || opening.info.st_size > kMostSettingsBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(opening.info.st_size), '\0');
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(opening.file.get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

// The value of `key` in `[section]` of an INI text, as QSettings writes it.
QByteArray iniValue(const QByteArray& text, const QByteArray& section, const QByteArray& key)
{
    QByteArray current;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2).trimmed();
        } else if (const qsizetype equals = line.indexOf('=');
                   equals > 0 && current == section && line.left(equals).trimmed() == key) {
            return line.mid(equals + 1).trimmed();
        }
    }
    return {};
}

}  // namespace

int RememberedZoom()
{
    const std::optional<QByteArray> kept = settingsBytes(settingsPath());
    if (!kept)
        return 1;
    bool whole = false;
    const int factor = iniValue(*kept, kZoomSection, kZoomName).toInt(&whole);
    return whole && factor >= 1 ? factor : 1;
}

void RememberZoom(int factor)
{
    // Only over a file of ours, or where there is none: QSettings reads the
    // old file first, and would wait on a FIFO.
    const QString path = settingsPath();
    const RegularFileOpening opening = OpenRegularFile(QFile::encodeName(path).constData(), O_RDONLY);
    if (opening.opened() ? opening.info.st_size > kMostSettingsBytes : opening.error != ENOENT)
        return;
    QSettings kept(path, QSettings::IniFormat);
    kept.setValue(QStringLiteral("%1/%2").arg(QLatin1String(kZoomSection), QLatin1String(kZoomName)), factor);
    kept.sync();
}

}  // namespace vinkora
