#include "ui/toolkit/zoom_memory.h"

#include <QSettings>

namespace vinkora {

namespace {

QSettings settings()
{
    // Qt's native format here: an INI text file, vinkora.conf.
    return QSettings(QStringLiteral("vinkora"), QStringLiteral("vinkora"));
}

const QString kZoomKey = QStringLiteral("window/zoom");

}  // namespace

int RememberedZoom()
{
    bool whole = false;
    const int factor = settings().value(kZoomKey).toInt(&whole);
    return whole && factor >= 1 ? factor : 1;
}

void RememberZoom(int factor)
{
    QSettings kept = settings();
    kept.setValue(kZoomKey, factor);
    kept.sync();
}

}  // namespace vinkora
