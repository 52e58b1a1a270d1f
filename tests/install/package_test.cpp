// The Debian package that cpack builds: its dependencies, and the game from
// it started from its desktop entry under Xvfb, as a desktop would start it,
// with a home of its own. Installed with dpkg where the machine allows it,
// and always unpacked into a temporary root.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "install/board_on_screen.h"
#include "install/install_tree.h"
#include "support/x_server.h"

namespace vinkora::testing {
namespace {

QString packageFile()
{
    const QDir dir(QStringLiteral(VINKORA_BUILD_DIR "/package"));
    const QStringList debs = dir.entryList({"vinkora_*.deb"}, QDir::Files);
    return debs.size() == 1 ? dir.filePath(debs[0]) : QString();
}

QString field(const QString& deb, const QString& name)
{
    return run("dpkg-deb", {"-f", deb, name}).output.trimmed();
}

// The packages named in a Depends field, without versions.
QStringList dependencies(const QString& depends)
{
    QStringList names;
    for (const QString& entry : depends.split(',', Qt::SkipEmptyParts))
        names << entry.trimmed().section(' ', 0, 0).section(':', 0, 0);
    return names;
}

// The package that holds an installed file; empty when none does. The
// answer is the line "package[:arch]: path", whatever warnings dpkg-query
// gives besides (as while another dpkg is at work).
QString ownerOf(const QString& path)
{
    const Ran owner = run("dpkg-query", {"-S", path});
    const QRegularExpression line("^([^:\\s]+)(:[^:\\s]+)?: " + QRegularExpression::escape(path) + "$",
                                  QRegularExpression::MultilineOption);
    return owner.exitCode == 0 ? line.match(owner.output).captured(1) : QString();
}

// The installed packages that hold the shared libraries a program links
// directly (its NEEDED entries, found where ldd finds them).
QStringList packagesOfLibraries(const QString& program, QString& log)
{
    const Ran dynamic = run("objdump", {"-p", program});
    const Ran ldd = run("ldd", {program});
    log = dynamic.output + ldd.output;
    QStringList packages;
    static const QRegularExpression needed("^\\s*NEEDED\\s+(\\S+)$", QRegularExpression::MultilineOption);
    for (auto it = needed.globalMatch(dynamic.output); it.hasNext();) {
        const QString library = it.next().captured(1);
        const QRegularExpressionMatch found =
            QRegularExpression("^\\s*" + QRegularExpression::escape(library) + " => (/\\S+)",
                               QRegularExpression::MultilineOption)
                .match(ldd.output);
        if (!found.hasMatch()) {
            packages << "nothing found for " + library;
            continue;
        }
        // As ldd names it, else by its real path (with /usr merged, a
        // package may list either).
        const QString path = found.captured(1);
        QString owner = ownerOf(path);
        if (owner.isEmpty())
            owner = ownerOf(QFileInfo(path).canonicalFilePath());
        packages << (owner.isEmpty() ? "no package has " + path : owner);
    }
    packages.removeDuplicates();
    return packages;
}

TEST(Package, DependsOnEveryLibraryTheGameLinksPlusTheSoundfontAndFonts)
{
    const QString deb = packageFile();
    ASSERT_FALSE(deb.isEmpty()) << "no package in " VINKORA_BUILD_DIR "/package";
    EXPECT_EQ(field(deb, "Package"), "vinkora");
    EXPECT_EQ(field(deb, "Version"), VINKORA_VERSION);
    EXPECT_EQ(field(deb, "Section"), "games");
    EXPECT_TRUE(field(deb, "Maintainer").startsWith("Vinkora developers <")) << field(deb, "Maintainer").toStdString();
    const QStringList depends = dependencies(field(deb, "Depends"));
    for (const char* wanted : {"timgm6mb-soundfont", "fonts-liberation2", "libc6", "libqt6widgets6"})
        EXPECT_TRUE(depends.contains(wanted)) << wanted << " not in " << depends.join(", ").toStdString();
    QString log;
    const QStringList needed = packagesOfLibraries(QStringLiteral(VINKORA_STAGE_DIR "/vinkora"), log);
    EXPECT_GE(needed.size(), 3) << log.toStdString();
    for (const QString& package : needed)
        EXPECT_TRUE(depends.contains(package)) << package.toStdString() << " not in " << depends.join(", ").toStdString();
}

// Starts what the desktop entry's Exec line names, looked up on a PATH
// that begins with bin, with HOME and XDG_DATA_HOME of its own, and checks
// the board on the screen and the per-user folder's links into data.
void startFromDesktopEntry(const QString& desktopEntry, const QString& bin, const QString& data)
{
    const QMap<QString, QString> entry = DesktopEntry(desktopEntry);
    ASSERT_FALSE(entry.isEmpty()) << desktopEntry.toStdString();
    ASSERT_TRUE(entry.contains("Exec"));
    QStringList command = entry.value("Exec").split(' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(command.isEmpty());
    const QString systemPath = qEnvironmentVariable("PATH");
    const QString program =
        QStandardPaths::findExecutable(command.takeFirst(), QStringList{bin} + systemPath.split(':'));
    ASSERT_EQ(program, bin + "/vinkora");

    QTemporaryDir home;
    const QString dataHome = home.filePath("my data");
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment env = server.environment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", dataHome);
    env.insert("PATH", bin + ":" + systemPath);
    env.insert("SDL_AUDIODRIVER", "dummy");
    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(program, command);
    ASSERT_TRUE(game.waitForStarted(5000));
    const BoardOnScreen board = waitForBoard(server, 1, home.filePath("screen.png"));
    // The desktop ties the window to its entry by the window's class.
    const QString windowClass = entry.value("StartupWMClass");
    const Ran found = run("xdotool", {"search", "--class", "^" + windowClass + "$"}, env, 10000);
    EXPECT_EQ(found.exitCode, 0) << "no window of the class \"" << windowClass.toStdString() << "\"";
    game.kill();
    game.waitForFinished(5000);
    for (const std::string& fault : boardFaults(board, 1))
        ADD_FAILURE() << fault;

    const QStringList files = filesUnder(data);
    EXPECT_EQ(files.filter(".bmp").size(), 28);
    for (const QString& name : files) {
        const QFileInfo link(dataHome + "/vinkora/" + name);
        EXPECT_TRUE(link.isSymLink()) << name.toStdString();
        EXPECT_EQ(link.symLinkTarget(), QFileInfo(data + "/" + name).canonicalFilePath()) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dataHome + "/vinkora/vinkora.bst").isFile());
}

TEST(Package, UnpackedIntoATemporaryRootItStartsFromItsDesktopEntry)
{
    const QString deb = packageFile();
    ASSERT_FALSE(deb.isEmpty()) << "no package in " VINKORA_BUILD_DIR "/package";
    QTemporaryDir root;
    const Ran unpacked = run("dpkg-deb", {"-x", deb, root.path()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output.toStdString();
    for (const std::string& fault : treeFaults(root.filePath("usr")))
        ADD_FAILURE() << fault;
    startFromDesktopEntry(root.filePath("usr/" + kDesktopEntry), root.filePath("usr/bin"),
                          root.filePath("usr/" + kData));
}

// One test run at a time may have the package installed.
class MachineLock {
public:
    explicit MachineLock(const char* path) : fd_(::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        for (int waited = 0; fd_ >= 0 && !held_ && waited < 600; ++waited) {
            held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
            if (!held_)
                QTest::qWait(200);
        }
    }
    ~MachineLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

QString packageStatus()
{
    const Ran status = run("dpkg-query", {"-W", "-f=${db:Status-Abbrev}", "vinkora"});
    return status.exitCode == 0 ? status.output.trimmed() : QString();  // empty: dpkg knows no such package
}

// Removes the package again however the test ends.
struct Removal {
    ~Removal()
    {
        if (!packageStatus().isEmpty() && !packageStatus().startsWith("un"))
            run("dpkg", {"-r", "vinkora"});
    }
};

TEST(Package, InstalledWithDpkgItStartsFromItsDesktopEntryAndIsRemovedAgain)
{
    const QString deb = packageFile();
    ASSERT_FALSE(deb.isEmpty()) << "no package in " VINKORA_BUILD_DIR "/package";
    if (::geteuid() != 0)
        GTEST_SKIP() << "dpkg -i needs root; the package is tested unpacked into a temporary root instead";
    const MachineLock lock("/tmp/vinkora-package-test.lock");
    if (!lock.held())
        GTEST_SKIP() << "another test run kept the package installed for two minutes";
    const QString before = packageStatus();
    if (!before.isEmpty() && !before.startsWith("un"))
        GTEST_SKIP() << "vinkora is already installed here (" << before.toStdString() << "); it is not ours to replace";
    for (const char* path : {"/usr/bin/vinkora", "/usr/libexec/vinkora", "/usr/share/vinkora"}) {
        if (QFileInfo::exists(path))
            GTEST_SKIP() << path << " exists without the package; it is not ours to replace";
    }

    Ran installed;
    {
        const Removal removal;
        for (int attempt = 0; attempt < 30; ++attempt) {
            installed = run("dpkg", {"-i", deb});
            if (installed.exitCode == 0 || !installed.output.contains("lock"))
                break;
            QTest::qWait(1000);  // someone else's dpkg or apt is at work
        }
        ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
        EXPECT_TRUE(packageStatus().startsWith("ii")) << packageStatus().toStdString();
        startFromDesktopEntry("/usr/" + kDesktopEntry, "/usr/bin", "/usr/" + kData);
    }
    EXPECT_TRUE(packageStatus().isEmpty() || packageStatus().startsWith("un")) << packageStatus().toStdString();
    EXPECT_FALSE(QFileInfo::exists("/usr/bin/vinkora"));
    EXPECT_FALSE(QFileInfo::exists("/usr/share/vinkora"));
}

}  // namespace
}  // namespace vinkora::testing
