// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sway_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "support/game_on_screen.h"

namespace vinkora::testing {
namespace {

using namespace std::chrono_literals;

// Runs a private headless sway for a test and talks to it through child processes: swaymsg for
// commands and the window tree, grim for pictures. The constructor makes a runtime folder, writes
// the configuration, starts sway there and waits until it answers; the outcome is left in failure_
// or problem_, which a test should read before using the rest. Both sockets are found inside that
// folder, so it must outlive sway, and the destructor stops sway before removing it.
constexpr int kNobody = 65534;

// sway's settings: the output and what keeps screenshots plain and steady.
QByteArray configFor(QSize output)
{
    return QString(
               "xwayland disable\n"
               "swaybg_command -\n"
               "output HEADLESS-1 resolution %1x%2 position 0 0 scale 1\n"
               "default_border none\n"
               "default_floating_border none\n"
               "focus_follows_mouse no\n"
               "seat seat0 hide_cursor 100\n")
        .arg(output.width())
        .arg(output.height())
        .toUtf8();
}

QString readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing log only shortens the message.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QByteArray run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               bool* ok = nullptr)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    StartAsChild(tool, program, arguments);
    // A tool that hangs is killed after ten seconds and counts as failed. Its output is returned
    // in any case, so a caller who cares must pass `ok`.
    const bool finished = tool.waitForFinished(10000);
    if (!finished)
        tool.kill();
    if (ok)
        *ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return tool.readAllStandardOutput();
}

// Walks the tree depth first. Outputs, workspaces and other containers without a pid are not
// listed, only searched.
void collectWindows(const QJsonObject& node, std::vector<SwayServer::Window>& into, bool floating)
{
    if (node.contains("pid") && !node.value("app_id").isNull()) {
        const QJsonObject rect = node.value("rect").toObject();
        into.push_back({node.value("name").toString(), node.value("app_id").toString(), floating,
                        node.value("focused").toBool(),
                        QRect(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                              rect.value("height").toInt())});
    }
    for (const QJsonValue child : node.value("nodes").toArray())
        collectWindows(child.toObject(), into, floating);
    // Everything below a floating container counts as floating, also its tiled children, as the
    // flag is handed down.
    for (const QJsonValue child : node.value("floating_nodes").toArray())
        collectWindows(child.toObject(), into, true);
}

}  // namespace

void StartAsChild(QProcess& process, const QString& program, const QStringList& arguments, int uid)
{
    // Runs in the child between fork and exec. The parent's pid is taken before the fork, to be
    // compared below.
    process.setChildProcessModifier([parent = ::getpid(), uid] {
        if (uid >= 0) {
            const auto id = static_cast<uid_t>(uid);
            // The user goes last: once root is given up, groups could no longer be changed. The
            // group gets the same number as the user.
            if (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(id)) != 0 || ::setuid(id) != 0)
                ::_exit(126);
        }
        // After the change of user, which clears it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl, no signal would ever come; a changed parent pid
        // reveals that.
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start(program, arguments);
}

SwayServer::SwayServer(QSize output) : output_(output)
{
    const bool root = ::geteuid() == 0;
    // In /tmp, which nobody may pass through, whatever TMPDIR says.
    std::string folder = "/tmp/vinkora-sway-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the string must be writable.
    if (!::mkdtemp(folder.data())) {
        problem_ = "no runtime folder for sway";
        return;
    }
    // Set only once the folder exists; while it is empty the destructor removes nothing.
    runtime_ = folder;
    const QString runtime = QString::fromStdString(runtime_);
    const QString config = runtime + "/sway.conf";
    QFile file(config);
    // The flush brings write errors out here, before sway reads the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(configFor(output)) < 0 || !file.flush()) {
        problem_ = "sway's configuration could not be written";
        return;
    }
    file.close();
    // mkdtemp gives the folder to its maker alone, so without this sway could not enter it as
    // nobody.
    if (root && (::chown(folder.c_str(), kNobody, kNobody) != 0 ||
                 ::chown(config.toLocal8Bit().constData(), kNobody, kNobody) != 0)) {
        problem_ = "the runtime folder could not be given to nobody";
        return;
    }

    // Starts empty rather than from the system's, so that no display or session of the surrounding
    // desktop reaches sway.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
        environment.insert(name, runtime);
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_RENDERER", "pixman");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    sway_.setProcessEnvironment(environment);
    sway_.setStandardOutputFile(runtime + "/sway.log");
    sway_.setProcessChannelMode(QProcess::MergedChannels);
    StartAsChild(sway_, QStringLiteral(VINKORA_SWAY), {"-c", config}, root ? kNobody : -1);
    if (!sway_.waitForStarted(5000)) {
        failure_ = "sway did not start";
        return;
    }
    // True means either that sway answered or that it ended; the state checked afterwards tells
    // which.
    const bool ready = GameOnScreen::waitFor(
        [&] {
            // A wait of 0 ms lets QProcess notice the exit without an event loop.
            if (sway_.waitForFinished(0) || sway_.state() != QProcess::Running)
                return true;  // it has ended
            // The sockets can exist before sway serves them, so a real query has to succeed as
            // well.
            if (!QFile::exists(runtime + "/wayland-1") || ipcSocket().isEmpty())
                return false;
            bool answered = false;
            run(QStringLiteral(VINKORA_SWAYMSG), {"-s", ipcSocket(), "-t", "get_outputs"},
                QProcessEnvironment::systemEnvironment(), &answered);
            return answered;
        },
        20s);
    // Tested before `ready`, which is also true when sway has ended. The log's last 600 characters
    // are kept, as the reason for the end stands there.
    if (sway_.state() != QProcess::Running)
        failure_ = "sway cannot run here: it ended with status " + std::to_string(sway_.exitCode()) + ": " +
                   readAll(runtime + "/sway.log").right(600).toStdString();
    else if (!ready)
        problem_ = "sway runs but does not answer: " + readAll(runtime + "/sway.log").right(600).toStdString();
}

SwayServer::~SwayServer()
{
    if (sway_.state() != QProcess::NotRunning) {
        // Asks first and kills after five seconds. Either way sway is waited for before its folder
        // goes.
        sway_.terminate();
        if (!sway_.waitForFinished(5000)) {
            sway_.kill();
            sway_.waitForFinished(5000);
        }
    }
    if (!runtime_.empty()) {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
}

QString SwayServer::ipcSocket() const
{
    // Qt lists sockets under QDir::System; without it none would be found. The name is matched by
    // pattern because it holds numbers that sway picks.
    const QStringList sockets =
        QDir(QString::fromStdString(runtime_)).entryList({"sway-ipc.*.sock"}, QDir::System | QDir::Files);
    // None yet, or more than one, gives an empty string, which the constructor takes as not ready.
    return sockets.size() == 1 ? QString::fromStdString(runtime_) + "/" + sockets.front() : QString();
}

QProcessEnvironment SwayServer::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    // An absolute path is used as it stands, so the client finds the socket although its
    // XDG_RUNTIME_DIR is another folder.
    environment.insert("WAYLAND_DISPLAY", QString::fromStdString(runtime_) + "/wayland-1");
    // A runtime folder of the client's own user: Qt warns of any other.
    environment.insert("XDG_RUNTIME_DIR", clientRuntime_.path());
    environment.insert("XDG_CONFIG_HOME", clientConfig_.path());
    environment.insert("QT_QPA_PLATFORM", "wayland");
    return environment;
}

QImage SwayServer::grab() const
{
    bool ok = false;
    // grim is a Wayland client, so it needs the client environment; "-" sends the picture to
    // standard output.
    const QByteArray picture = run(QStringLiteral(VINKORA_GRIM), {"-t", "ppm", "-"}, clientEnvironment(), &ok);
    return ok ? QImage::fromData(picture, "PPM").convertToFormat(QImage::Format_RGB32) : QImage();
}

std::vector<SwayServer::Window> SwayServer::windows() const
{
    std::vector<Window> windows;
    // If swaymsg fails, its empty answer parses to an empty object and the list stays empty.
    collectWindows(QJsonDocument::fromJson(command({"-t", "get_tree"})).object(), windows, false);
    return windows;
}

// The socket is named outright, so the system environment will do. A failed command is not
// reported apart from its output.
QByteArray SwayServer::command(const QStringList& arguments) const
{
    return run(QStringLiteral(VINKORA_SWAYMSG), QStringList{"-s", ipcSocket()} + arguments,
               QProcessEnvironment::systemEnvironment());
}

}  // namespace vinkora::testing
