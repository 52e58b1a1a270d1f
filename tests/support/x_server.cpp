#include "support/x_server.h"

namespace vinkora::testing {

XServer::XServer(const QString& screen)
{
    // Xvfb picks a free display and tells us its number.
    xvfb_.start(QStringLiteral(VINKORA_XVFB),
                {"-displayfd", "1", "-screen", "0", screen, "-br", "-nolisten", "tcp"});
    if (xvfb_.waitForReadyRead(10000))
        display_ = ":" + QString::fromLatin1(xvfb_.readAllStandardOutput()).trimmed();
}

XServer::~XServer()
{
    xvfb_.terminate();
    xvfb_.waitForFinished(5000);
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

QImage grabScreen(const XServer& server, const QString& path)
{
    QProcess grab;
    grab.setProcessEnvironment(server.environment());
    grab.start(QStringLiteral(VINKORA_SCREEN_GRAB), {path});
    if (!grab.waitForFinished(10000) || grab.exitCode() != 0)
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

}  // namespace vinkora::testing
