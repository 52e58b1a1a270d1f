// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package that make_deb.cmake builds: its dependencies, and the
// game from it started from its desktop entry under Xvfb, as a desktop would
// start it, with a home of its own. Always unpacked into a temporary root;
// installed with dpkg only when asked for (VINKORA_TEST_DPKG_INSTALL=1, as
// root), since that changes the machine.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "install/desktop_start.h"
#include "install/install_tree.h"
#include "support/board_on_screen.h"
#include "support/game_on_screen.h"
#include "support/staged_pictures.h"
#include "support/work_folder.h"
#include "support/x_screen.h"
#include "support/x_server.h"
#include "ui/toolkit/fonts.h"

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

// The packages that hold installed files, one asking of dpkg-query for
// them all; a file no package holds is left out. Each file is looked up as
// named, by its real path and by its name on the other side of the merged
// /usr: a package may list any of them. dpkg-query answers with lines
// "package[:arch]: path", whatever warnings it gives besides (as while
// another dpkg is at work).
QMap<QString, QString> packagesOf(const QStringList& files)
{
    QMap<QString, QStringList> namesOf;
    QStringList asked;
    for (const QString& file : files) {
        QStringList names = {file, QFileInfo(file).canonicalFilePath()};
        for (const QString& name : QStringList(names)) {
            if (name.startsWith("/usr/lib/") || name.startsWith("/usr/bin/") || name.startsWith("/usr/sbin/"))
                names << name.mid(4);
        }
        names.removeDuplicates();
        namesOf[file] = names;
        asked << names;
    }
    QMap<QString, QString> ownerOfName;
    static const QRegularExpression line("^([^:\\s]+)(:[^:\\s]+)?: (/.+)$", QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(run("dpkg-query", QStringList{"-S"} + asked).output); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        ownerOfName[found.captured(3)] = found.captured(1);
    }
    QMap<QString, QString> owners;
    for (const QString& file : files) {
        for (const QString& name : namesOf[file]) {
            if (ownerOfName.contains(name)) {
                owners[file] = ownerOfName[name];
                break;
            }
        }
    }
    return owners;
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
        const QString name = QRegularExpression::escape(library);
        QRegularExpressionMatch found =
            QRegularExpression("^\\s*" + name + " => (/\\S+)", QRegularExpression::MultilineOption).match(ldd.output);
        if (!found.hasMatch())  // the dynamic loader, which ldd lists by its path alone
            found = QRegularExpression("^\\s*(/\\S*/" + name + ") \\(", QRegularExpression::MultilineOption)
                        .match(ldd.output);
        if (!found.hasMatch()) {
            packages << "nothing found for " + library;
            continue;
        }
        const QString path = found.captured(1);
        const QString owner = packagesOf({path}).value(path);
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
    // The platform plugins and the window font are loaded by name at run time.
    for (const char* wanted : {"timgm6mb-soundfont", "fonts-liberation2", "fonts-wine", "libc6", "libqt6widgets6"})
        EXPECT_TRUE(depends.contains(wanted)) << wanted << " not in " << depends.join(", ").toStdString();
    // The game loads nothing of it: the xcb plugin is in libqt6gui6.
    EXPECT_FALSE(depends.contains("qt6-qpa-plugins"));
    EXPECT_EQ(field(deb, "Recommends"), "qt6-wayland");
    // The game's own libraries, and those of its sound module.
    for (const char* program : {VINKORA_STAGE_DIR "/vinkora", VINKORA_STAGE_DIR "/vinkora-sound.so"}) {
        SCOPED_TRACE(program);
        QString log;
        const QStringList needed = packagesOfLibraries(QString::fromUtf8(program), log);
        EXPECT_GE(needed.size(), 3) << log.toStdString();
        for (const QString& package : needed)
            EXPECT_TRUE(depends.contains(package))
                << package.toStdString() << " not in " << depends.join(", ").toStdString();
    }
}

// What apt would install with the package on a clean system, without
// recommends: a simulation over an empty list of installed packages, from
// the machine's package lists. Empty when apt cannot tell; log says why.
QSet<QString> cleanInstall(const QString& deb, QString& log)
{
    QTemporaryDir root;
    const QString status = root.filePath("status");
    QFile(status).open(QIODevice::WriteOnly);
    const Ran simulated =
        run("apt-get", {"install", "--simulate", "--no-install-recommends", "-o", "Dir::State::status=" + status, deb});
    log = simulated.output;
    QSet<QString> packages;
    if (simulated.exitCode != 0)
        return packages;
    static const QRegularExpression installed("^Inst ([^\\s:]+)", QRegularExpression::MultilineOption);
    for (auto it = installed.globalMatch(simulated.output); it.hasNext();)
        packages.insert(it.next().captured(1));
    return packages;
}

// The libraries the dynamic linker loads with a program, by their real
// paths: what the packages' own Depends bring along.
QSet<QString> linkedLibraries(const QString& program)
{
    QSet<QString> libraries;
    static const QRegularExpression library("(?:=> )?(/\\S+) \\(0x", QRegularExpression::MultilineOption);
    for (auto it = library.globalMatch(run("ldd", {program}).output); it.hasNext();)
        libraries.insert(QFileInfo(it.next().captured(1)).canonicalFilePath());
    return libraries;
}

QString fontFamily(const QString& file)
{
    return run("fc-query", {"-f", "%{family[0]}\\n", file}).output.section('\n', 0, 0).trimmed();
}

// What the game loads by name at run time, which no library's Depends can
// bring: Qt's plugins with what they link, and the fonts the windows ask
// for. Each must be installed with the package on a clean system.
TEST(Package, InstalledWithoutRecommendsOnACleanSystemItHasEveryPluginAndFontTheGameLoads)
{
    const QString deb = packageFile();
    ASSERT_FALSE(deb.isEmpty()) << "no package in " VINKORA_BUILD_DIR "/package";
    QString log;
    const QSet<QString> installs = cleanInstall(deb, log);
    if (installs.isEmpty())
        GTEST_SKIP() << "apt could not simulate the install (no package lists?):\n" << log.toStdString();
    ASSERT_TRUE(installs.contains("vinkora")) << log.toStdString();

    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir folder;
    ASSERT_TRUE(CopyFolder(QStringLiteral(VINKORA_STAGE_DIR), folder.filePath("game")));
    const QString program = folder.filePath("game/vinkora");
    QProcessEnvironment env = server.environment();
    env.insert("SDL_AUDIODRIVER", "dummy");
    QProcess game;
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(folder.filePath("game"));
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(program, {});
    ASSERT_TRUE(game.waitForStarted(5000));
    // Once the board shows, the platform plugin and the fonts are in.
    const XScreen x(server.display());
    const QImage back = stagedPicture("knopka.bmp");
    std::optional<QPoint> client;
    GameOnScreen::waitFor([&] { return (client = findClient(x, back)).has_value(); }, std::chrono::seconds(10));
    const QStringList mapped = mappedFiles(game.processId());
    game.kill();
    game.waitForFinished(5000);
    ASSERT_TRUE(client.has_value()) << "the board did not show";

    // The sound module is the game's own, and what it links its Depends.
    const QString module = folder.filePath("game/vinkora-sound.so");
    const QSet<QString> linked =
        linkedLibraries(program) + linkedLibraries(module) + QSet<QString>{QFileInfo(module).canonicalFilePath()};
    const QSet<QString> askedFamilies = {windowFont().family(), labelFont().family()};
    QStringList loadedByName;
    QSet<QString> familiesFound;
    for (const QString& file : mapped) {
        // A shared library by its name: not the loader's cache, mapped while
        // the sound module loads.
        static const QRegularExpression sharedLibrary("\\.so(\\.[0-9]+)*$");
        if (QFileInfo(file).fileName().contains(sharedLibrary) && !linked.contains(file)) {
            loadedByName << file;
        } else if (const QString family = file.contains("/fonts/") ? fontFamily(file) : QString();
                   askedFamilies.contains(family)) {
            loadedByName << file;
            familiesFound.insert(family);
        }
    }
    EXPECT_EQ(loadedByName.filter("/qt6/plugins/platforms/").size(), 1) << mapped.join('\n').toStdString();
    EXPECT_EQ(familiesFound, askedFamilies) << "the windows' fonts are not all on this machine";
    const QMap<QString, QString> owners = packagesOf(loadedByName);
    for (const QString& file : loadedByName) {
        const QString owner = owners.value(file);
        EXPECT_FALSE(owner.isEmpty()) << "no package has " << file.toStdString();
        if (!owner.isEmpty()) {
            EXPECT_TRUE(installs.contains(owner))
                << file.toStdString() << " of " << owner.toStdString() << " is not installed with the package";
        }
    }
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
    startFromDesktopEntry(root.filePath("usr/" + kDesktopEntry), root.filePath("usr/" + kGamesDir),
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
    if (qEnvironmentVariable("VINKORA_TEST_DPKG_INSTALL") != "1")
        GTEST_SKIP() << "installs into this machine: only with VINKORA_TEST_DPKG_INSTALL=1 (the package is tested "
                        "unpacked into a temporary root instead)";
    if (::geteuid() != 0)
        GTEST_SKIP() << "dpkg -i needs root; the package is tested unpacked into a temporary root instead";
    const MachineLock lock("/tmp/vinkora-package-test.lock");
    if (!lock.held())
        GTEST_SKIP() << "another test run kept the package installed for two minutes";
    const QString before = packageStatus();
    if (!before.isEmpty() && !before.startsWith("un"))
        GTEST_SKIP() << "vinkora is already installed here (" << before.toStdString() << "); it is not ours to replace";
    for (const QString& path : {"/usr/" + kLauncher, "/usr/" + QFileInfo(kGame).path(), "/usr/" + kData}) {
        if (QFileInfo::exists(path))
            GTEST_SKIP() << path.toStdString() << " exists without the package; it is not ours to replace";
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
        startFromDesktopEntry("/usr/" + kDesktopEntry, "/usr/" + kGamesDir, "/usr/" + kData);
    }
    EXPECT_TRUE(packageStatus().isEmpty() || packageStatus().startsWith("un")) << packageStatus().toStdString();
    EXPECT_FALSE(QFileInfo::exists("/usr/" + kLauncher));
    EXPECT_FALSE(QFileInfo::exists("/usr/" + kData));
}

}  // namespace
}  // namespace vinkora::testing
