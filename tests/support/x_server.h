#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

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
    // The system environment with DISPLAY and the session bus set, and Qt
    // on xcb.
    QProcessEnvironment environment() const;

private:
    QProcess xvfb_;
    QProcess bus_;
    QString display_;
    QString busAddress_;
};

// The whole screen of the server, as RGB32; null when it could not be taken.
// The grab runs in a helper program: path is where its PNG is kept.
QImage grabScreen(const XServer& server, const QString& path);

}  // namespace vinkora::testing
