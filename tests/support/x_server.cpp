// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x_server.h"

#include <cstdio>
#include <xcb/xcb.h>

namespace vinkora::testing {

namespace {

// Whether a client can connect to the display now.
bool takesClients(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

}  // namespace

XServer::XServer(const QString& screen)
{
    // Xvfb picks a free display and tells us its number. Once, under the
    // sanitizers' load, a game given that number found no server there: the
    // display is handed out only once a client has connected to it, and a
    // server that takes none is said so and replaced.
    for (int attempt = 0; attempt < 3 && display_.isEmpty(); ++attempt) {
        xvfb_.start(QStringLiteral(VINKORA_XVFB),
                    {"-displayfd", "1", "-screen", "0", screen, "-br", "-nolisten", "tcp"});
        if (!xvfb_.waitForReadyRead(10000))
            break;
        const QString display = ":" + QString::fromLatin1(xvfb_.readAllStandardOutput()).trimmed();
        if (takesClients(display)) {
            display_ = display;
            break;
        }
        std::fprintf(stderr, "Xvfb named display %s but takes no client there (%s); starting another\n",
                     qPrintable(display), xvfb_.state() == QProcess::Running ? "running" : "exited");
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
    // A session bus, as a desktop has one. Without it libdbus in the game
    // starts one for itself by forking dbus-launch, and a child forked from
    // a program whose other threads are working may hang in a sanitizer
    // build before it runs anything.
    bus_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bus_.start(QStringLiteral(VINKORA_DBUS_DAEMON), {"--session", "--nofork", "--print-address=1"});
    if (bus_.waitForReadyRead(5000))
        busAddress_ = QString::fromLatin1(bus_.readLine()).trimmed();
}

XServer::~XServer()
{
    for (QProcess* process : {&bus_, &xvfb_}) {
        process->terminate();
        process->waitForFinished(5000);
    }
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    if (!busAddress_.isEmpty())
        env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress_);
    // A configuration folder of its own: the player's remembered zoom is not
    // the test's.
    env.insert("XDG_CONFIG_HOME", config_.path());
    return env;
}

}  // namespace vinkora::testing
