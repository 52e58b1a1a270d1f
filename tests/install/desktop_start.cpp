// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/desktop_start.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

#include "install/install_tree.h"
#include "support/board_on_screen.h"
#include "support/game_on_screen.h"
#include "support/staged_pictures.h"
#include "support/x_screen.h"
#include "support/x_server.h"

namespace vinkora::testing {

// Starts an installed game the way a desktop would and checks what becomes visible from outside.
// The entry's command is resolved on a PATH and run under a private Xvfb with a controlled home.
// Everything that needs the live process (screen image, mapped sound module, window class, uid) is
// gathered before the kill, and the player's data folder is inspected afterwards. The ASSERT lines
// return from this function at once, so each guards a value that later steps rely on, while the
// EXPECT lines let the remaining checks run.
void startFromDesktopEntry(const QString& desktopEntry, const QString& games, const QString& data,
                           const PlainUser* user)
{
    const QMap<QString, QString> entry = DesktopEntry(desktopEntry);
    ASSERT_FALSE(entry.isEmpty()) << desktopEntry.toStdString();
    ASSERT_TRUE(entry.contains("Exec"));
    QStringList command = entry.value("Exec").split(' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(command.isEmpty());
    const QString systemPath = user ? QStringLiteral("/usr/local/bin:/usr/bin:/bin") : qEnvironmentVariable("PATH");
    // takeFirst also removes the program from command, leaving only its arguments for the start
    // below. The launcher's folder is searched first, so a copy elsewhere on the PATH cannot win.
    const QString program =
        QStandardPaths::findExecutable(command.takeFirst(), QStringList{games} + systemPath.split(':'));
    ASSERT_EQ(program, games + "/vinkora");

    QTemporaryDir temporaryHome;
    const QString home = user ? user->home : temporaryHome.path();
    // Without a user the data home has a space in its name, so the links are also checked for such
    // a path.
    const QString dataHome = user ? home + "/.local/share" : home + "/my data";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment env = server.environment();
    env.insert("HOME", home);
    env.insert("PATH", games + ":" + systemPath);
    env.insert("SDL_AUDIODRIVER", "dummy");
    if (user) {
        env.remove("XDG_DATA_HOME");  // the default, in the home
        env.insert("XDG_CONFIG_HOME", home + "/.config");
    } else {
        env.insert("XDG_DATA_HOME", dataHome);
    }
    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.setWorkingDirectory(home);
    // Only root can switch to another uid, so any other caller starts the program directly. The
    // "--" ends setpriv's own options; what follows is the program and its arguments.
    if (user && ::geteuid() == 0) {
        command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", program} + command;
        game.start(QStringLiteral(VINKORA_SETPRIV), command);
    } else {
        game.start(program, command);
    }
    ASSERT_TRUE(game.waitForStarted(5000));
    const XScreen x(server.display());
    const QImage back = stagedPicture("knopka.bmp");
    std::optional<QPoint> client;
    // Each poll stores its result in client, so after a timeout it is empty. That is reported only
    // after the game has been stopped.
    GameOnScreen::waitFor([&] { return (client = findClient(x, back)).has_value(); }, std::chrono::seconds(10));
    const QImage screen = x.grab();
    // After the first frame the game loads its sound from beside itself:
    // from the installed tree, wherever it lies.
    const QString module = QFileInfo(games + "/../" + kSoundModule).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. For one that does, it resolves
    // ".." and links, which makes it comparable with the real paths from mappedFiles.
    EXPECT_FALSE(module.isEmpty()) << "no sound module in the tree";
    EXPECT_TRUE(
        GameOnScreen::waitFor([&] { return mappedFiles(game.processId()).contains(module); }, std::chrono::seconds(10)))
        << "the sound module was not loaded";
    // The desktop ties the window to its entry by the window's class.
    const QString windowClass = entry.value("StartupWMClass");
    // The anchors demand the whole class name, as xdotool would otherwise accept a partial match.
    const Ran found = run(QStringLiteral(VINKORA_XDOTOOL), {"search", "--class", "^" + windowClass + "$"}, env, 10000);
    EXPECT_EQ(found.exitCode, 0) << "no window of the class \"" << windowClass.toStdString() << "\"";
    if (user && ::geteuid() == 0) {
        const QString status = QString::fromLatin1(contents(QString("/proc/%1/status").arg(game.processId())));
        // The first number on the Uid line is the real uid.
        EXPECT_TRUE(status.contains(QRegularExpression("\\nUid:\\s+65534\\s"))) << status.toStdString();
    }
    game.kill();
    game.waitForFinished(5000);
    EXPECT_TRUE(client) << "no board on the screen";
    // Without a corner there is nothing to measure the cells from, so no faults are listed.
    for (const std::string& fault : client ? boardFaults(screen, *client, back) : std::vector<std::string>{})
        ADD_FAILURE() << fault;

    const QStringList files = linkedDataFiles(data);
    EXPECT_EQ(files.filter(".bmp").size(), 28);
    // Under ~/.local the data folder is the per-user folder itself: the game
    // runs among the installed files, and there is nothing to link.
    const bool inTheDataFolder =
        QFileInfo(dataHome + "/vinkora").canonicalFilePath() == QFileInfo(data).canonicalFilePath();
    for (const QString& name : inTheDataFolder ? QStringList{} : files) {
        const QFileInfo link(dataHome + "/vinkora/" + name);
        EXPECT_TRUE(link.isSymLink()) << name.toStdString();
        EXPECT_EQ(link.symLinkTarget(), QFileInfo(data + "/" + name).canonicalFilePath()) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dataHome + "/vinkora/vinkora.bst").isFile());
}

}  // namespace vinkora::testing
