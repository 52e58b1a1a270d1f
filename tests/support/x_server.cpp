// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x_server.h"

namespace vinkora::testing {

XServer::XServer(const QString& screen)
{
    // Xvfb picks a free display and tells us its number.
    xvfb_.start(QStringLiteral(VINKORA_XVFB), {"-displayfd", "1", "-screen", "0", screen, "-br", "-nolisten", "tcp"});
    if (xvfb_.waitForReadyRead(10000))
        display_ = ":" + QString::fromLatin1(xvfb_.readAllStandardOutput()).trimmed();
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
