// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

#include "errors/error.h"
#include "picture_files.h"
#include "ui/toolkit/picture_loader.h"

namespace vinkora::testing {
namespace {

// Runs loadPicture on files written into a temporary WorkFolder and checks the pixels it returns
// or the exact text of the Error it throws. One table lists names and damaged bitmaps that must
// fail, most of them made by altering a single field of a valid file. Other tests count decodes
// through pictureDecodes to show when an earlier picture is reused and when a changed file is read
// afresh. The rest cover paths, letter case and the bitmap variants that must load. Here a load
// that succeeds yields "(no error)", which matches none of the expected messages.
std::string errorOf(const std::string& name)
{
    try {
        loadPicture(name);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

// Width 5 makes each row need a padding byte. The file is 102 bytes: 54 of headers and three rows
// of 16.
QByteArray validBmp()
{
    return handMadeBmp(patternImage(5, 3));
}

// Takes the bytes by value, so the caller's array keeps its contents and the altered copy is
// returned.
QByteArray withU16(QByteArray bytes, int at, std::uint16_t value)
{
    putU16(bytes, at, value);
    return bytes;
}

QByteArray withU32(QByteArray bytes, int at, std::uint32_t value)
{
    putU32(bytes, at, value);
    return bytes;
}

// An 8-bit bitmap has a palette between its headers and its pixels, which the palette cases need
// and validBmp lacks.
QByteArray indexedBmp()
{
    return bmpBytes(patternImage(16, 16).convertToFormat(QImage::Format_Indexed8));
}

struct FailingLoad {
    const char* name;
    std::string file;  // as the game names it
    // Run in a fresh folder just before the load.
    std::function<void(const WorkFolder&)> prepare;
    std::string message;
};

// Test names and failure messages show the row by its name.
void PrintTo(const FailingLoad& row, std::ostream* out)
{
    *out << row.name;
}

// For names refused before any file is needed, and for the case where the file's absence is the
// point.
void nothing(const WorkFolder&) {}

std::function<void(const WorkFolder&)> writes(const QString& path, const QByteArray& bytes)
{
    // Captures by value, because the function runs in the test body, long after the arguments
    // passed here are gone.
    return [=](const WorkFolder& folder) { folder.write(path, bytes); };
}

// A real PNG, used twice: under its own extension, where the name is refused, and as the contents
// of x.bmp, where the bytes are.
const QByteArray kPng = [] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    patternImage(4, 4).save(&buffer, "PNG");
    return bytes;
}();

// x.bmp holding these bytes, which are no whole bitmap.
FailingLoad broken(const char* name, const QByteArray& bytes)
{
    return {name, "x.bmp", writes("x.bmp", bytes), "Bitmap image is not valid"};
}

class FailingLoadTest : public ::testing::TestWithParam<FailingLoad> {};

TEST_P(FailingLoadTest, ThrowsItsMessage)
{
    const FailingLoad& row = GetParam();
    WorkFolder folder;
    row.prepare(folder);
    EXPECT_EQ(errorOf(row.file), row.message);
}

// The name rows show that only a dot after the last slash or backslash starts an extension, and
// that the extension is judged before the file is opened. The size rows contradict the 48 pixel
// bytes present: width 6 needs rows of 20 bytes, 60 in all, and height 4 needs 64. 257 colours is
// one more than 8 bits can index. The closing lambda turns each row's name into its test name, so
// names must be unique and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Loader, FailingLoadTest,
    ::testing::Values(
        FailingLoad{"EmptyName", "", nothing, "Unknown picture file extension (.)"},
        FailingLoad{"NoExtension", "paveiksliukai\\knopka", nothing, "Unknown picture file extension (.)"},
        FailingLoad{"DotInFolderOnly", "pav.eiksliukai\\knopka", nothing, "Unknown picture file extension (.)"},
        FailingLoad{"DotInSlashFolderOnly", "pav.eiksliukai/knopka", nothing, "Unknown picture file extension (.)"},
        FailingLoad{"TrailingDot", "knopka.", nothing, "Unknown picture file extension (.)"},
        FailingLoad{"Png", "knopka.png", writes("knopka.png", kPng), "Unknown picture file extension (.png)"},
        FailingLoad{"CaseKept", "paveiksliukai\\knopka.PnG", nothing, "Unknown picture file extension (.PnG)"},
        FailingLoad{"LastDotCounts", "knopka.bmp.old", writes("knopka.bmp.old", validBmp()),
                    "Unknown picture file extension (.old)"},
        FailingLoad{"MissingFile", "paveiksliukai\\knopka.bmp", nothing, "Cannot open file paveiksliukai\\knopka.bmp"},
        FailingLoad{"Directory", "x.bmp", [](const WorkFolder& folder) { folder.makeFolder("x.bmp"); },
                    "Cannot open file x.bmp"},
        broken("EmptyFile", {}), broken("Text", "not a picture at all"), broken("PngBytes", kPng),
        broken("TruncatedByOneByte", validBmp().chopped(1)), broken("HeadersOnly", validBmp().left(54)),
        broken("TruncatedQtBmp", bmpBytes(patternImage(16, 16)).chopped(40)),
        broken("TruncatedPalette", indexedBmp().left(14 + 40 + 100)),
        broken("BadSignature", validBmp().replace(0, 2, "BA")),
        broken("UnknownHeaderSize", withU32(validBmp(), bmp::kHeaderSize, 64)),
        broken("ZeroWidth", withU32(validBmp(), bmp::kWidth, 0)),
        broken("NegativeWidth", withU32(validBmp(), bmp::kWidth, static_cast<std::uint32_t>(-5))),
        broken("HugeWidth", withU32(validBmp(), bmp::kWidth, 0x7fffffff)),
        broken("WiderThanHeld", withU32(validBmp(), bmp::kWidth, 6)),
        broken("ZeroHeight", withU32(validBmp(), bmp::kHeight, 0)),
        broken("MoreRowsThanHeld", withU32(validBmp(), bmp::kHeight, 4)),
        broken("PixelsPastTheEnd", withU32(validBmp(), bmp::kPixelsAt, 0xffffff00u)),
        broken("PixelsInsideHeader", withU32(validBmp(), bmp::kPixelsAt, 20)),
        broken("UnknownBitCount", withU16(validBmp(), bmp::kBitCount, 7)),
        broken("RunLengthCompressed", withU32(validBmp(), bmp::kCompression, 1)),
        broken("TooManyColours", withU32(indexedBmp(), bmp::kColoursUsed, 257))),
    [](const auto& row) { return std::string(row.param.name); });

// sameImage ignores the format, so it is checked separately.
void expectSamePixels(const QImage& actual, const QImage& expected)
{
    EXPECT_EQ(actual.format(), QImage::Format_RGB32);
    EXPECT_TRUE(sameImage(actual, expected));
}

// A file read again, unchanged, gives the picture decoded before, pixels
// shared; a changed one is decoded again; either way the file is looked at.
TEST(Loader, DecodesAnUnchangedFileOnce)
{
    WorkFolder folder;
    const QImage picture = patternImage(40, 30);
    folder.write("paveiksliukai/a.bmp", bmpBytes(picture));
    // The count carries over from earlier loads, so only the difference means anything.
    const auto before = pictureDecodes();
    const QImage first = loadPicture("paveiksliukai\\a.bmp");
    const QImage again = loadPicture("paveiksliukai\\a.bmp");
    EXPECT_EQ(pictureDecodes() - before, 1u);
    EXPECT_TRUE(sameImage(again, picture));
    // Equal addresses prove the pixels are shared. constBits does not detach the image, as bits
    // would.
    EXPECT_EQ(again.constBits(), first.constBits());

    // With the file gone, the picture decoded earlier must not be handed out in its place.
    QFile::remove(folder.filePath("paveiksliukai/a.bmp"));
    EXPECT_EQ(errorOf("paveiksliukai\\a.bmp"), "Cannot open file paveiksliukai\\a.bmp");
}

struct Change {
    const char* name;
    // Must leave a.bmp holding kAfter, except in the spoiled row, which the test recognises by its
    // name.
    std::function<void(const WorkFolder&, const QString& path)> apply;
};

void PrintTo(const Change& row, std::ostream* out)
{
    *out << row.name;
}

class AChangedFile : public ::testing::TestWithParam<Change> {};

const QImage kBefore = patternImage(40, 30);
// Mirrored left to right, so the dimensions and the BMP's length match kBefore while the pixels
// differ.
const QImage kAfter = patternImage(40, 30).mirrored(true, false);

// Each change keeps the name; all but the spoiled one keep the size in pixels.
TEST_P(AChangedFile, IsDecodedAgain)
{
    WorkFolder folder;
    const QString path = folder.filePath("a.bmp");
    folder.write("a.bmp", bmpBytes(kBefore));
    // This load must come before the change: it gives the loader an earlier picture that it could
    // wrongly return.
    EXPECT_TRUE(sameImage(loadPicture("a.bmp"), kBefore));
    const auto before = pictureDecodes();
    GetParam().apply(folder, path);
    // One side is a std::string so that the text is compared, not two pointers.
    if (GetParam().name == std::string("spoiled")) {
        EXPECT_EQ(errorOf("a.bmp"), "Bitmap image is not valid");
        return;
    }
    EXPECT_TRUE(sameImage(loadPicture("a.bmp"), kAfter));
    EXPECT_EQ(pictureDecodes() - before, 1u);
}

// Rewritten in place within the same clock tick: only the nanoseconds of the
// modification time tell the two apart.
void rewrittenWithinATick(const WorkFolder& folder, const QString& path)
{
    struct stat status {};
    // The times are read before the rewrite, which would otherwise replace them.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    folder.write("a.bmp", bmpBytes(kAfter));
    timespec times[2] = {status.st_atim, status.st_mtim};
    // One nanosecond later than the old time. The remainder keeps the field in range: 999999999
    // becomes 0.
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loader, AChangedFile,
    ::testing::Values(Change{"rewrittenWithinATick", rewrittenWithinATick},
                      Change{"replacedByAnother",
                             [](const WorkFolder& folder, const QString& path) {
                                 folder.write("b.bmp", bmpBytes(kAfter));
                                 // The rename puts a different file under the old name; a.bmp
                                 // itself is not written to.
                                 ASSERT_EQ(::rename(QFile::encodeName(folder.filePath("b.bmp")).constData(),
                                                    QFile::encodeName(path).constData()),
                                           0);
                             }},
                      Change{"grown",
                             [](const WorkFolder& folder, const QString&) {
                                 QByteArray bytes = bmpBytes(kAfter);
                                 // Eight bytes after the pixels make the file longer, yet it must
                                 // still load as kAfter.
                                 folder.write("a.bmp", bytes + QByteArray(8, '\0'));
                             }},
                      Change{"spoiled", [](const WorkFolder& folder,
                                           const QString&) { folder.write("a.bmp", "not a picture at all"); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Loader, ResolvesTheBackslashPathAgainstTheCurrentFolder)
{
    WorkFolder folder;
    const QImage picture = patternImage(16, 16);
    folder.write("paveiksliukai/knopka.bmp", bmpBytes(picture));
    expectSamePixels(loadPicture("paveiksliukai\\knopka.bmp"), picture);
}

TEST(Loader, TakesTheExtensionInAnyCase)
{
    WorkFolder folder;
    const QImage picture = patternImage(3, 2);
    // Each file is loaded by the exact spelling it was written with, so only the extension's case
    // is tested, not a search for similar names.
    folder.write("KNOPKA.BMP", bmpBytes(picture));
    folder.write("knopka.Bmp", bmpBytes(picture));
    expectSamePixels(loadPicture("KNOPKA.BMP"), picture);
    expectSamePixels(loadPicture("knopka.Bmp"), picture);
}

// The hand-made file the failing cases break one field of is itself whole.
TEST(Loader, ReadsTheHandMadeBitmapAndItsTopDownTwin)
{
    WorkFolder folder;
    const QImage picture = patternImage(5, 3);
    folder.write("bottom_up.bmp", validBmp());
    expectSamePixels(loadPicture("bottom_up.bmp"), picture);

    QByteArray topDown = validBmp();
    const int rowBytes = 16;
    // A copy of the original rows, needed because the loop overwrites topDown: row 0 receives old
    // row 2, and row 2 must still find old row 0.
    const QByteArray rows = topDown.mid(54);
    for (int row = 0; row < 3; ++row)
        topDown.replace(54 + row * rowBytes, rowBytes, rows.mid((2 - row) * rowBytes, rowBytes));
    // A negative height marks the rows as stored top first.
    putU32(topDown, bmp::kHeight, static_cast<std::uint32_t>(-3));
    folder.write("top_down.bmp", topDown);
    expectSamePixels(loadPicture("top_down.bmp"), picture);
}

// The old 12-byte header keeps width, height and bit count in 16 bits.
TEST(Loader, ReadsABitmapWithTheOldCoreHeader)
{
    WorkFolder folder;
    const QImage picture = patternImage(5, 3);
    const QByteArray info = validBmp();
    // Keeps the 14-byte file header and room for the 12-byte one. The file size field still says
    // 102 although the result has 26 + 48 = 74 bytes, and the load must succeed all the same.
    QByteArray core = info.left(14 + 12);
    putU32(core, bmp::kPixelsAt, 14 + 12);
    putU32(core, bmp::kHeaderSize, 12);
    putU16(core, 18, 5);
    putU16(core, 20, 3);
    putU16(core, 22, 1);   // planes
    putU16(core, 24, 24);  // bit count
    core += info.mid(54);
    folder.write("core.bmp", core);
    expectSamePixels(loadPicture("core.bmp"), picture);
    // One byte short of the last row, so the length check has to hold for this header too.
    folder.write("cut.bmp", core.chopped(1));
    EXPECT_EQ(errorOf("cut.bmp"), "Bitmap image is not valid");
}

TEST(Loader, ReadsPalettedAndAlphaBitmapsAsQtWritesThem)
{
    WorkFolder folder;
    // Conversion may change colours, so the loaded picture is compared with the converted image
    // and not with the pattern.
    const QImage indexed = patternImage(7, 5).convertToFormat(QImage::Format_Indexed8);
    folder.write("indexed.bmp", bmpBytes(indexed));
    expectSamePixels(loadPicture("indexed.bmp"), indexed);

    // At one bit per pixel, nine pixels spill one bit into a second byte, which tests the end of a
    // row.
    const QImage mono = patternImage(9, 4).convertToFormat(QImage::Format_Mono);
    folder.write("mono.bmp", bmpBytes(mono));
    expectSamePixels(loadPicture("mono.bmp"), mono);

    // The pattern is opaque, so its alpha equals the full alpha that an RGB32 picture reports and
    // the pixels can match.
    const QImage opaqueArgb = patternImage(6, 6).convertToFormat(QImage::Format_ARGB32);
    folder.write("argb.bmp", bmpBytes(opaqueArgb));
    expectSamePixels(loadPicture("argb.bmp"), opaqueArgb);
}

}  // namespace
}  // namespace vinkora::testing
