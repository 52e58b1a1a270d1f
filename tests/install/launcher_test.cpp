// SPDX-License-Identifier: GPL-3.0-or-later
// The installed launcher, with a stand-in for the game that only notes the
// folder it was started in: the per-user folder it prepares, its links into
// the data folder, and the player's own files, which it never replaces.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "install/install_tree.h"
#include "results/ranking.h"
#include "results/result_text.h"

namespace vinkora::testing {
namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// What a link points at, as written; empty for anything but a link.
QString linkTarget(const QString& path)
{
    return QFileInfo(path).isSymLink() ? QFile::symLinkTarget(path) : QString();
}

class LauncherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tree = new InstalledTree;
        if (tree->prefix().isEmpty())
            return;
        // The stand-in game: notes its folder and leaves.
        QFile::remove(tree->path(kGame));
        write(tree->path(kGame), "#!/bin/sh\npwd -P > \"$VINKORA_TEST_RECORD\"\n");
        QFile::setPermissions(tree->path(kGame), QFile::permissions(tree->path(kGame)) | QFile::ExeOwner);
    }
    static void TearDownTestSuite() { delete tree; }
    void SetUp() override { ASSERT_FALSE(tree->prefix().isEmpty()) << tree->log().toStdString(); }

    // The launcher run with this HOME and XDG_DATA_HOME (nullopt: unset);
    // true when it started the game.
    bool launch(const QString& home, std::optional<QString> dataHome, const QString& launcher = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.remove("XDG_DATA_HOME");
        if (dataHome)
            env.insert("XDG_DATA_HOME", *dataHome);
        env.insert("VINKORA_TEST_RECORD", record);
        QFile::remove(record);
        last = run(launcher.isEmpty() ? tree->path(kLauncher) : launcher, {}, env, 10000);
        return last.exitCode == 0 && QFileInfo::exists(record);
    }
    // The folder the game was started in.
    QString gameFolder() const { return QString::fromLocal8Bit(contents(record)).trimmed(); }

    // The installed data files, relative to the data folder.
    static QStringList dataFiles() { return linkedDataFiles(tree->path(kData)); }
    static QString installed(const QString& file)
    {
        return QFileInfo(tree->path(kData + "/" + file)).canonicalFilePath();
    }

    // What is wrong with the links of the folder: each data file linked
    // under its own name to the installed file, except those in `except`.
    static std::vector<std::string> linkFaults(const QString& folder, const QStringList& except = {})
    {
        std::vector<std::string> faults;
        for (const QString& file : dataFiles()) {
            if (!except.contains(file) && linkTarget(folder + "/" + file) != installed(file))
                faults.push_back(file.toStdString() + " is not linked to the installed file");
        }
        return faults;
    }

    QTemporaryDir dir;
    QString record = dir.filePath("record");
    Ran last;
    static inline InstalledTree* tree = nullptr;
};

// The game's own reset table, as its writer writes it.
QByteArray resetTable()
{
    return QByteArray::fromStdString(BestFiveBytes(ResetTable()));
}

struct DataHome {
    const char* what;
    std::optional<QString> value;  // relative to the test's folder when it starts with "/"
    QString folder;                // where the per-user folder is, relative to the test's folder
};

TEST_F(LauncherTest, FirstStartMakesTheFolderWithLinksAndFreshResultFiles)
{
    const DataHome homes[] = {
        {"unset", std::nullopt, "my home/.local/share/vinkora"},
        {"empty", QString(), "my home/.local/share/vinkora"},
        {"relative: ignored", QString("data"), "my home/.local/share/vinkora"},
        {"with spaces and quotes", QString("/my 'data' \"home\" $x"), "my 'data' \"home\" $x/vinkora"},
    };
    for (const DataHome& home : homes) {
        SCOPED_TRACE(home.what);
        QTemporaryDir root;
        std::optional<QString> value = home.value;
        if (value && value->startsWith('/'))
            value = root.path() + *value;
        ASSERT_TRUE(launch(root.filePath("my home"), value)) << last.output.toStdString();
        const QString folder = root.filePath(home.folder);
        EXPECT_EQ(gameFolder(), QFileInfo(folder).canonicalFilePath());
        for (const std::string& fault : linkFaults(folder))
            ADD_FAILURE() << fault;
        EXPECT_TRUE(QFileInfo(folder + "/vinkora.dat").isFile());
        EXPECT_EQ(contents(folder + "/vinkora.dat"), QByteArray());  // no result waiting
        EXPECT_EQ(contents(folder + "/vinkora.bst"), resetTable());
    }
}

TEST_F(LauncherTest, ThePlayersOwnFilesStayUntouched)
{
    const QString folder = dir.filePath("data/vinkora");
    const QString own = dir.filePath("own.wav");
    write(own, "the player's own");
    write(folder + "/paveiksliukai/knopka.bmp", "a card back of my own");
    write(folder + "/plius.wav", "a sound of my own");
    ASSERT_TRUE(QFile::link(own, folder + "/minus.wav"));
    QDir().mkpath(folder + "/laimejimas.wav");
    write(folder + "/vinkora.dat", "52 317\r\n");
    write(folder + "/vinkora.bst", "best\r\n");
    write(folder + "/notes.txt", "mine");

    ASSERT_TRUE(launch(dir.filePath("home"), dir.filePath("data"))) << last.output.toStdString();
    EXPECT_EQ(contents(folder + "/paveiksliukai/knopka.bmp"), "a card back of my own");
    EXPECT_EQ(contents(folder + "/plius.wav"), "a sound of my own");
    EXPECT_EQ(linkTarget(folder + "/minus.wav"), own);
    EXPECT_TRUE(QFileInfo(folder + "/laimejimas.wav").isDir());
    EXPECT_EQ(contents(folder + "/vinkora.dat"), "52 317\r\n");
    EXPECT_EQ(contents(folder + "/vinkora.bst"), "best\r\n");
    EXPECT_EQ(contents(folder + "/notes.txt"), "mine");
    for (const std::string& fault :
         linkFaults(folder, {"paveiksliukai/knopka.bmp", "plius.wav", "minus.wav", "laimejimas.wav"}))
        ADD_FAILURE() << fault;
}

// Each start brings the links up to date: to the data folder where it is
// now, to files that came with an update, and away from files that went.
TEST_F(LauncherTest, EveryStartRefreshesItsOwnLinks)
{
    const QString folder = dir.filePath("data/vinkora");
    ASSERT_TRUE(launch(dir.filePath("home"), dir.filePath("data"))) << last.output.toStdString();

    QFile::remove(folder + "/plius.wav");
    ASSERT_TRUE(QFile::link("/an/earlier/prefix/share/vinkora/plius.wav", folder + "/plius.wav"));
    ASSERT_TRUE(
        QFile::link("/an/earlier/prefix/share/vinkora/paveiksliukai/gone.bmp", folder + "/paveiksliukai/gone.bmp"));
    ASSERT_TRUE(QFile::link(installed("paveiksliukai") + "/removed.bmp", folder + "/paveiksliukai/removed.bmp"));
    ASSERT_TRUE(QFile::link("/somewhere/of/my/own.wav", folder + "/own.wav"));  // the player's, though it leads nowhere
    write(tree->path(kData + "/paveiksliukai/new16.bmp"), "a new picture");

    ASSERT_TRUE(launch(dir.filePath("home"), dir.filePath("data"))) << last.output.toStdString();
    for (const std::string& fault : linkFaults(folder))
        ADD_FAILURE() << fault;
    EXPECT_FALSE(QFileInfo(folder + "/paveiksliukai/gone.bmp").isSymLink());
    EXPECT_FALSE(QFileInfo(folder + "/paveiksliukai/removed.bmp").isSymLink());
    EXPECT_EQ(linkTarget(folder + "/own.wav"), "/somewhere/of/my/own.wav");
    QFile::remove(tree->path(kData + "/paveiksliukai/new16.bmp"));
}

TEST_F(LauncherTest, FindsTheGameAndDataThroughALinkToItself)
{
    const QString link = dir.filePath("games/vinkora");
    QDir().mkpath(dir.filePath("games"));
    ASSERT_TRUE(QFile::link(tree->path(kLauncher), link));
    ASSERT_TRUE(launch(dir.filePath("home"), dir.filePath("data"), link)) << last.output.toStdString();
    for (const std::string& fault : linkFaults(dir.filePath("data/vinkora")))
        ADD_FAILURE() << fault;
}

// A picture folder that is not a plain folder is the player's business: the
// game still starts, and the launcher puts nothing into it.
TEST_F(LauncherTest, LeavesAPictureFolderThatIsALinkOrAFileAlone)
{
    const QString folder = dir.filePath("data/vinkora");
    QDir().mkpath(dir.filePath("my pictures"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(dir.filePath("my pictures"), folder + "/paveiksliukai"));
    ASSERT_TRUE(launch(dir.filePath("home"), dir.filePath("data"))) << last.output.toStdString();
    EXPECT_EQ(QDir(dir.filePath("my pictures")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_TRUE(QFileInfo(folder + "/vinkora.mid").isSymLink());

    QFile::remove(folder + "/paveiksliukai");
    write(folder + "/paveiksliukai", "not a folder");
    ASSERT_TRUE(launch(dir.filePath("home"), dir.filePath("data"))) << last.output.toStdString();
    EXPECT_EQ(contents(folder + "/paveiksliukai"), "not a folder");
}

// A data home of the data folder's parent puts the per-user folder where
// the data is installed: the game then runs in it, and the installed files stay.
TEST_F(LauncherTest, RunsInTheDataFolderItselfWhenThatIsThePerUserFolder)
{
    const QString data = tree->path(kData);
    const QByteArray card = contents(data + "/paveiksliukai/knopka.bmp");
    ASSERT_TRUE(launch(dir.filePath("home"), QFileInfo(tree->path(kData)).path())) << last.output.toStdString();
    EXPECT_EQ(gameFolder(), QFileInfo(data).canonicalFilePath());
    for (const QString& file : filesUnder(data))
        EXPECT_FALSE(QFileInfo(data + "/" + file).isSymLink()) << file.toStdString();
    EXPECT_EQ(contents(data + "/paveiksliukai/knopka.bmp"), card);
    EXPECT_EQ(contents(data + "/vinkora.bst"), resetTable());
    QFile::remove(data + "/vinkora.dat");
    QFile::remove(data + "/vinkora.bst");
}

TEST_F(LauncherTest, SaysWhenThePerUserFolderCannotBeMade)
{
    write(dir.filePath("data"), "a file where the data home should be");
    EXPECT_FALSE(launch(dir.filePath("home"), dir.filePath("data")));
    EXPECT_NE(last.exitCode, 0);
    EXPECT_TRUE(last.output.contains("vinkora: cannot use the folder " + dir.filePath("data") + "/vinkora"))
        << last.output.toStdString();

    EXPECT_FALSE(launch(QString(), std::nullopt));
    EXPECT_TRUE(last.output.contains("vinkora: HOME is not set")) << last.output.toStdString();
}

}  // namespace
}  // namespace vinkora::testing
