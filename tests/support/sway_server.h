// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace vinkora::testing {

// Runs the program with the environment in a child that dies with the test
// (also when the test itself is killed), as another user when a uid is given.
void StartAsChild(QProcess& process, const QString& program, const QStringList& arguments, int uid = -1);

// A Wayland compositor of the test's own: Debian's sway on its headless
// backend with the pixman renderer, one output of the given size at 0,0,
// no borders, no cursor in screenshots, no XWayland. sway refuses to run as
// root: as root it runs as nobody, in a runtime folder of its own (made
// here, removed when this goes, and sway with it).
class SwayServer {
public:
    explicit SwayServer(QSize output = {640, 480});
    ~SwayServer();
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;

    // Why sway cannot run on this machine at all (it ends as it starts);
    // else empty.
    const std::string& failure() const { return failure_; }
    // What else went wrong in starting it; else empty.
    const std::string& problem() const { return problem_; }
    QSize output() const { return output_; }

    // For a client: the system environment with the compositor's socket, a
    // runtime and a configuration folder of its own, Qt on Wayland, no X.
    QProcessEnvironment clientEnvironment() const;

    // The output's picture, from grim; null when it could not be taken.
    QImage grab() const;

    struct Window {
        QString title;
        QString appId;
        bool floating = false;
        bool focused = false;
        QRect rect;  // on the output
    };
    // The mapped windows, from the compositor's tree.
    std::vector<Window> windows() const;
    // A sway command (as swaymsg takes it); its answer.
    QByteArray command(const QStringList& arguments) const;

private:
    QString ipcSocket() const;

    QSize output_;
    std::string failure_;
    std::string problem_;
    std::string runtime_;  // sway's own runtime folder
    QTemporaryDir clientRuntime_;
    QTemporaryDir clientConfig_;
    QProcess sway_;
};

}  // namespace vinkora::testing
