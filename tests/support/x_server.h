// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace vinkora::testing {

// A real X server of the test's own: Xvfb on a free display, 640 x 480 x 24,
// no window manager, and a session bus beside it. Stopped when this goes.
class XServer {
public:
    explicit XServer(const QString& screen = QStringLiteral("640x480x24"));
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QString& display() const { return display_; }  // empty when Xvfb did not start
    // The system environment with DISPLAY and the session bus set, Qt on
    // xcb, and an empty configuration folder that lasts as long as this.
    QProcessEnvironment environment() const;

private:
    QProcess xvfb_;
    QProcess bus_;
    QString display_;
    QString busAddress_;
    QTemporaryDir config_;
};

}  // namespace vinkora::testing
