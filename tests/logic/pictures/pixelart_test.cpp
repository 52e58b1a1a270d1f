// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tool: what it writes for a good picture, and that a broken
// picture stops it with a message naming the file and line and no file
// written, so a typo fails the build.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "file_bytes.h"

namespace vinkora::testing {
namespace {

// Runs the drawing tool as a separate process and judges it by its exit code, its standard error
// and the output file. Each test hands picture text to pixelart(), which stores it in a temporary
// folder and starts the program on it. Two tests read the output back, one as raw BMP bytes and
// one through Qt's icon reader; the third walks a table of broken pictures. gtest builds a new
// fixture for each test, so only runs within one test share the folder and the output path.
class PixelartTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        std::string errors;
    };

    // The file is truncated, so a shorter text leaves nothing of the picture before it. The QFile
    // is closed as it goes out of scope, so the tool started afterwards finds the whole text on
    // disk.
    QString input(const QString& text)
    {
        const QString path = dir.filePath("picture.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return path;
    }

    Run pixelart(const QString& text, QStringList options = {})
    {
        QProcess process;
        // The options go first, then the input path and the output path.
        options << input(text) << output;
        process.start(VINKORA_PIXELART, options);
        EXPECT_TRUE(process.waitForFinished(10000));
        // A crashed process has no usable exit code; -1 stands for it and matches neither the 0
        // nor the 1 that the tests expect.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError().toStdString()};
    }

    QTemporaryDir dir;
    // Must stay below dir: members are initialised in order of declaration, and this one asks dir
    // for its path.
    QString output = dir.filePath("picture.out");
};

// Three pixels a row make 9 bytes, padded to 12; the bottom row comes first.
TEST_F(PixelartTest, WritesRowsBottomUpEachPaddedToFourBytes)
{
    const Run run = pixelart(
        "# two rows\n"
        "size 3 2\n"
        "colour r 255 0 0\n"
        "colour g 0 255 0\n"
        "colour b 0 0 255\n"
        "colour w 250 251 252\n"
        "rows\n"
        "rgb\n"
        "wwr\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const FileBytes file(output);
    EXPECT_EQ(bmpHeaderFault(file, 3, 2), "");
    // The pixels follow the 54 bytes of the two headers, each as blue, green, red: w, 250 251 252,
    // becomes fc fb fa. So "wwr" gives three pixels and three zero bytes, and then "rgb" the same.
    EXPECT_EQ(file.bytes.mid(54), QByteArray::fromHex("fcfbfa"
                                                      "fcfbfa"
                                                      "0000ff"
                                                      "000000"
                                                      "0000ff"
                                                      "00ff00"
                                                      "ff0000"
                                                      "000000"));
    // Qt counts rows from the top, so row 0 must be "rgb" again although the file holds it last.
    const QImage image(output);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(rgbAt(image, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(rgbAt(image, 2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(rgbAt(image, 0, 1), qRgb(250, 251, 252));
}

// An icon in which every pixel tells its place: see-through along
// diagonals, elsewhere one of three colours that change from pixel to pixel.
char iconPixel(int x, int y)
{
    // For example (5, 1) gives 5 + 2 = 7, so see-through; (1, 4) gives 9 % 7 = 2, so a colour, and
    // (1 + 1) % 3 = 2 picks 'b'. The y / 4 shifts the colours by one every four rows.
    return (x + 2 * y) % 7 == 0 ? '~' : "rgb"[(x + y / 4) % 3];
}

TEST_F(PixelartTest, WritesAnIconThatReadsBackWithItsTransparency)
{
    QString text = "size 32 32\ncolour r 255 0 0\ncolour g 0 255 0\ncolour b 0 0 255\nclear ~\nrows\n";
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            text += QChar(iconPixel(x, y));
        text += "\n";
    }
    const Run run = pixelart(text, {"--ico"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The output's name ends in .out, so the reader is told the format.
    QImageReader reader(output, "ico");
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(32, 32)) << reader.errorString().toStdString();
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const char c = iconPixel(x, y);
            // A see-through pixel must be black as well as have alpha 0; qRgb() sets alpha 255, so
            // the others must be fully opaque.
            const QRgb expected = c == '~'   ? qRgba(0, 0, 0, 0)
                                  : c == 'r' ? qRgb(255, 0, 0)
                                  : c == 'g' ? qRgb(0, 255, 0)
                                             : qRgb(0, 0, 255);
            // Counts every wrong pixel but describes only the first, so a shifted picture does not
            // print a thousand failures.
            if (image.pixel(x, y) != expected && wrong++ == 0)
                ADD_FAILURE() << "first wrong pixel at " << x << "," << y << ": " << std::hex << image.pixel(x, y)
                              << ", not " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

struct Broken {
    const char* what;
    QString text;
    QStringList options;
    std::string message;  // part of what the tool must say
};

const QString kHeader = "size 3 2\ncolour a 0 0 0\ncolour b 9 9 9\nclear ~\n";  // rows from line 5 on

// A 32 x 32 picture in 17 colours: one too many for an icon.
QString seventeenColours()
{
    // The first row holds the 17 keys and 15 more 'a', 32 in all, so each colour is used. The reds
    // run from 0 to 160 in tens, distinct and in range, which leaves the number of colours as the
    // only fault.
    QString text = "size 32 32\n";
    const QString keys = "abcdefghijklmnopq";
    for (int i = 0; i < keys.size(); ++i)
        text += QString("colour %1 %2 0 0\n").arg(keys[i]).arg(i * 10);
    text += "rows\n" + keys + QString(15, 'a') + "\n";
    for (int y = 1; y < 32; ++y)
        text += QString(32, 'a') + "\n";
    return text;
}

std::vector<Broken> brokenPictures()
{
    return {
        {"a row too long", kHeader + "rows\naba\nabab\n", {}, ":7: row 2 is 4 characters long, not 3"},
        {"a row too short", kHeader + "rows\nab\naba\n", {}, ":6: row 1 is 2 characters long, not 3"},
        {"a row with trailing space", kHeader + "rows\naba \naba\n", {}, ":6: row 1 is 4 characters long"},
        {"a character not in the palette", kHeader + "rows\naba\nacb\n", {}, ":7: character 'c' in column 2"},
        {"too few rows", kHeader + "rows\naba\n", {}, "only 1 rows, the size says 2"},
        {"too many rows", kHeader + "rows\naba\naba\naba\n", {}, ":8: more rows than the size's 2"},
        {"no rows", kHeader, {}, "no \"rows\" line"},
        {"no size", "colour a 0 0 0\nrows\na\n", {}, ":2: \"size W H\" must come before the rows"},
        {"a colour out of range", "size 1 1\ncolour a 0 256 0\nrows\na\n", {}, ":2: green must be"},
        {"a palette character twice",
         "size 1 1\ncolour a 0 0 0\ncolour a 1 1 1\nrows\na\n",
         {},
         ":3: palette character 'a' is given twice"},
        {"an unknown line", "size 1 1\ncolor a 0 0 0\nrows\na\n", {}, ":2: expected"},
        {"see-through in a bitmap", kHeader + "rows\naba\na~a\n", {}, "a BMP has no transparency"},
        {"not the size asked for", kHeader + "rows\naba\naba\n", {"--size", "16x16"}, "it must be 16 x 16"},
        {"an icon not 32 x 32", kHeader + "rows\naba\naba\n", {"--ico"}, "an icon must be 32 x 32"},
        {"an icon in 17 colours", seventeenColours(), {"--ico"}, "at most 16 colours"},
    };
}

TEST_F(PixelartTest, RefusesBrokenPicturesWritingNothing)
{
    for (const Broken& broken : brokenPictures()) {
        SCOPED_TRACE(broken.what);
        // An output left by one case would fail the check for no file in the next.
        QFile::remove(output);
        const Run run = pixelart(broken.text, broken.options);
        // Exactly 1, so that a crash, which gives -1, does not pass for a refusal.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find("picture.txt"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(broken.message), std::string::npos) << run.errors;
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

}  // namespace
}  // namespace vinkora::testing
