// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` under a prefix of its own: the game, its data, and what
// a desktop needs to offer it, each checked by the desktop's own validators.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "install/install_tree.h"
#include "support/test_tools.h"

namespace vinkora::testing {
namespace {

// A drawing of art/ as an image: its palette characters' colours, the clear
// one transparent.
QImage drawing(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QChar, QRgb> palette;
    QImage image;
    // Stays at -1 until the "rows" line; from there on lines are pixels. The "size" line must come
    // before the pixels, because a null image has height 0 and would take no rows.
    int row = -1;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        // Tested before the keywords, so that a pixel row that happens to look like one is still
        // drawn. Once row reaches the height, lines are read as keywords again.
        if (row >= 0 && row < image.height()) {
            // Characters beyond the width are ignored. A character missing from the palette gives
            // 0, which is fully transparent black.
            for (int x = 0; x < image.width() && x < line.size(); ++x)
                image.setPixel(x, row, palette.value(line[x]));
            ++row;
        } else if (w.size() == 3 && w[0] == "size") {
            image = QImage(w[1].toInt(), w[2].toInt(), QImage::Format_ARGB32);
        } else if (w.size() == 5 && w[0] == "colour") {
            // qRgb sets the alpha to 255, so palette colours are opaque and only the "clear"
            // character is see-through.
            palette.insert(w[1][0], qRgb(w[2].toInt(), w[3].toInt(), w[4].toInt()));
        } else if (w.size() == 2 && w[0] == "clear") {
            palette.insert(w[1][0], qRgba(0, 0, 0, 0));
        } else if (w.size() == 1 && w[0] == "rows") {
            row = 0;
        }
    }
    return image;
}

// Installs once for the whole suite, as the tests only read the tree. When the install failed,
// SetUp stops each test before its body and shows the install log.
class InstalledTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tree = new InstalledTree; }
    static void TearDownTestSuite() { delete tree; }
    void SetUp() override { ASSERT_FALSE(tree->prefix().isEmpty()) << tree->log().toStdString(); }

    static inline InstalledTree* tree = nullptr;
};

TEST_F(InstalledTreeTest, HoldsTheLauncherTheGameItsDataAndTheDesktopFiles)
{
    for (const std::string& fault : treeFaults(tree->prefix()))
        ADD_FAILURE() << fault;
    // treeFaults checks that the program files exist, but not what is in them; these comparisons
    // tie them to the staged build byte by byte.
    EXPECT_EQ(contents(tree->path(kGame)), contents(VINKORA_STAGE_DIR "/vinkora")) << "not the staged game";
    EXPECT_EQ(contents(tree->path(kSoundModule)), contents(VINKORA_STAGE_DIR "/vinkora-sound.so"))
        << "not the staged sound module";
    EXPECT_TRUE(contents(tree->path(kLauncher)).startsWith("#!/bin/sh\n"));
}

// The sound libraries come with the sound module, after the first frame:
// the program itself links none of them, and the module all of them.
TEST_F(InstalledTreeTest, TheGameLinksNoSoundLibraryAndItsSoundModuleDoes)
{
    // Lists the libraries a file names directly, not those that they load in turn. A readelf line
    // ending in "(NEEDED) Shared library: [libQt6Widgets.so.6]" yields "libQt6Widgets.so.6".
    const auto needed = [](const QString& file) {
        const Ran dynamic = run("readelf", {"-d", file});
        EXPECT_EQ(dynamic.exitCode, 0) << dynamic.output.toStdString();
        QStringList libraries;
        static const QRegularExpression entry(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
        for (auto it = entry.globalMatch(dynamic.output); it.hasNext();)
            libraries << it.next().captured(1);
        return libraries;
    };
    const QStringList game = needed(tree->path(kGame));
    const QStringList module = needed(tree->path(kSoundModule));
    EXPECT_TRUE(game.contains("libQt6Widgets.so.6")) << game.join(' ').toStdString();
    // filter matches any part of a name, so the version suffixes of the libraries do not matter
    // here.
    for (const char* sound : {"libSDL2", "libSDL2_mixer", "libfluidsynth"}) {
        EXPECT_TRUE(game.filter(sound).isEmpty()) << game.join(' ').toStdString();
        EXPECT_FALSE(module.filter(sound).isEmpty()) << sound << " not in " << module.join(' ').toStdString();
    }
    EXPECT_TRUE(module.filter("Qt6").isEmpty()) << "the sound room knows nothing of Qt";
}

TEST_F(InstalledTreeTest, DesktopEntryIsValidAndRunsTheLauncher)
{
    const QMap<QString, QString> entry = DesktopEntry(tree->path(kDesktopEntry));
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Categories"), "Game;LogicGame;");
    EXPECT_EQ(entry.value("StartupNotify"), "true");
    for (const char* key : {"Name", "Name[lt]", "Comment", "Comment[lt]", "Keywords", "Keywords[lt]"})
        EXPECT_FALSE(entry.value(key).isEmpty()) << key;
    EXPECT_EQ(entry.value("Icon"), VINKORA_APP_ID);
    // Exec is looked up on the PATH, which has the launcher's folder: /usr/games on Debian, bin/ elsewhere.
    const QString exec = entry.value("Exec");
    // Only the launcher's folder is searched, so a game installed on the machine itself cannot
    // satisfy this.
    EXPECT_EQ(QStandardPaths::findExecutable(exec, {tree->path(kGamesDir)}), tree->path(kLauncher))
        << exec.toStdString();

    // Checked last: without the validator the rest still holds.
    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_DESKTOP_FILE_VALIDATE, "desktop-file-validate");
    const Ran validated = run(QStringLiteral(VINKORA_DESKTOP_FILE_VALIDATE), {tree->path(kDesktopEntry)});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
    EXPECT_EQ(validated.output.trimmed().toStdString(), "");  // not even a hint
}

// The releases as packaging/changelog lists them, newest first.
QStringList changelogVersions()
{
    QStringList versions;
    // MultilineOption lets ^ match at the start of every line and not just of the text. A line
    // that begins "vinkora (2.0) " gives "2.0", and the file's order is kept.
    static const QRegularExpression header("^vinkora \\(([^)]+)\\) ", QRegularExpression::MultilineOption);
    const QString changelog = QString::fromUtf8(contents(VINKORA_SOURCE_DIR "/packaging/changelog"));
    for (auto it = header.globalMatch(changelog); it.hasNext();)
        versions << it.next().captured(1);
    return versions;
}

// One pass over the XML collects names, attributes and texts, and the comparisons follow. The
// lists keep document order, so for most of them order and repeats count as well as the values.
TEST_F(InstalledTreeTest, MetainfoIsValidAndNamesTheDesktopEntryIconLicenceAndReleases)
{
    QFile file(tree->path(kMetainfo));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QMap<QString, QStringList> texts;  // element name: texts, in order
    QStringList releases, languages, urls;
    while (!xml.atEnd()) {
        // atEnd is also true after a parse error, so the loop ends on broken XML. The hasError
        // check after it tells the two cases apart, before any collected value is judged.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == "release")
            releases << xml.attributes().value("version").toString();
        if (name == "url")
            urls << xml.attributes().value("type").toString();
        // A Lithuanian summary is recorded as "summary[lt]", the form looked up at the end.
        if (!xml.attributes().value("xml:lang").isEmpty())
            languages << name + "[" + xml.attributes().value("xml:lang").toString() + "]";
        // readElementText moves the reader on to the end tag, so the attributes must be read
        // before it. It also raises an error on child elements, which is why only these elements,
        // expected to hold plain text, are read this way.
        if (name == "id" || name == "launchable" || name == "icon" || name == "image" || name == "binary" ||
            name == "project_license" || name == "control" || name == "category")
            texts[name] << xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts.value("id"), QStringList{VINKORA_APP_ID});
    EXPECT_EQ(texts.value("launchable"), QStringList{QFileInfo(kDesktopEntry).fileName()});
    EXPECT_EQ(texts.value("icon"), QStringList{VINKORA_APP_ID});
    EXPECT_EQ(texts.value("binary"), QStringList{"vinkora"});
    EXPECT_EQ(texts.value("project_license"), QStringList{"GPL-3.0-or-later"});
    EXPECT_EQ(texts.value("control"), (QStringList{"pointing", "keyboard"}));
    EXPECT_EQ(texts.value("category"), (QStringList{"Game", "LogicGame"}));
    // Addresses only where the build was given real ones.
    QStringList wantedUrls;
    if (!QStringLiteral(VINKORA_HOMEPAGE_URL).isEmpty())
        wantedUrls << "homepage";
    if (!QStringLiteral(VINKORA_BUGTRACKER_URL).isEmpty())
        wantedUrls << "bugtracker";
    EXPECT_EQ(urls, wantedUrls);
    const QStringList wantedImages =
        QStringLiteral(VINKORA_SCREENSHOT_URL).isEmpty() ? QStringList{} : QStringList{VINKORA_SCREENSHOT_URL};
    EXPECT_EQ(texts.value("image"), wantedImages);
    // Two empty lists would be equal, so the changelog must first be shown to have yielded
    // something.
    EXPECT_FALSE(changelogVersions().isEmpty());
    EXPECT_EQ(releases, changelogVersions());
    // value(0) gives an empty string for an empty list, where indexing would be invalid. The
    // newest release must be the version being built.
    EXPECT_EQ(releases.value(0), VINKORA_VERSION);
    for (const char* translated : {"summary[lt]", "p[lt]"})
        EXPECT_TRUE(languages.contains(translated)) << translated;

    VINKORA_SKIP_WITHOUT_TOOL(VINKORA_APPSTREAMCLI, "appstreamcli");
    // With --no-net the result does not depend on whether web addresses can be reached from the
    // test machine.
    const Ran validated =
        run(QStringLiteral(VINKORA_APPSTREAMCLI), {"validate", "--no-net", "--pedantic", tree->path(kMetainfo)});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
}

// Each icon size is one of the two drawings with every pixel an n x n block:
// 48 pixels is no whole multiple of 32, so the small ones come from the
// 16-pixel original.
struct Icon {
    // Width and height of the installed icon, which must equal the drawing's width times factor:
    // 16 x 3 = 48.
    int size;
    const char* drawing;
    int factor;
};

// These are the same sizes that treeFaults looks for, so a size added to one list belongs in the
// other too.
const Icon kIcons[] = {
    {16, "art/icons/vinkora16.txt", 1},        {32, "art/embedded/vinkora_icon.txt", 1},
    {48, "art/icons/vinkora16.txt", 3},        {64, "art/embedded/vinkora_icon.txt", 2},
    {128, "art/embedded/vinkora_icon.txt", 4}, {256, "art/embedded/vinkora_icon.txt", 8},
};

TEST_F(InstalledTreeTest, IconsAreWholePixelEnlargementsOfTheDrawings)
{
    for (const Icon& icon : kIcons) {
        SCOPED_TRACE(icon.size);
        const QImage drawn = drawing(QStringLiteral(VINKORA_SOURCE_DIR "/") + icon.drawing);
        // An unreadable drawing comes back as a null image of width 0 and stops the test here,
        // before any pixel is read.
        ASSERT_EQ(drawn.width() * icon.factor, icon.size);
        // Brings the file to the drawing's pixel format. A missing icon stays a null image, which
        // the size check below catches.
        const QImage installed = QImage(tree->path(iconPath(icon.size))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(installed.size(), QSize(icon.size, icon.size));
        int wrong = 0;
        for (int y = 0; y < icon.size; ++y) {
            for (int x = 0; x < icon.size; ++x) {
                // Integer division maps each block back to its source pixel: with factor 3,
                // columns 45 to 47 all give column 15, the last of the 16-pixel drawing.
                const QRgb want = drawn.pixel(x / icon.factor, y / icon.factor);
                const QRgb got = installed.pixel(x, y);
                // Two fully transparent pixels count as equal whatever colour they carry, since
                // none of it shows. wrong is raised only for a real difference, so the first one
                // is reported with its place and the others are just counted.
                if (got != want && !(qAlpha(got) == 0 && qAlpha(want) == 0) && wrong++ == 0)
                    ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // The see-through ground stays see-through.
    EXPECT_EQ(qAlpha(QImage(tree->path(iconPath(256))).pixel(0, 0)), 0);
}

}  // namespace
}  // namespace vinkora::testing
