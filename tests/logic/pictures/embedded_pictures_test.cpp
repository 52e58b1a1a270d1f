// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures built into the program: the grey cell, the smiley and the
// window icon. Linking vinkora_embedded_pictures is all it takes for the
// program to read them as :/pictures/...

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <functional>

#include "file_bytes.h"

namespace vinkora::testing {
namespace {

TEST(EmbeddedPictures, TheProgramHoldsTheFilesTheBuildDrew)
{
    for (const char* name : {"cell.bmp", "smiley.bmp", "vinkora.ico"}) {
        QFile resource(QString(":/pictures/") + name);
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly)) << name;
        const FileBytes drawn(embeddedPath(name));
        ASSERT_TRUE(drawn.read) << name;
        EXPECT_EQ(resource.readAll(), drawn.bytes) << name;
    }
    EXPECT_EQ(bmpHeaderFault(FileBytes(embeddedPath("cell.bmp")), 16, 16), "");
    EXPECT_EQ(bmpHeaderFault(FileBytes(embeddedPath("smiley.bmp")), 32, 32), "");
}

// The cell, ring by ring from the outside in (x to the right, y downwards);
// a pixel takes the first ring it is in.
TEST(EmbeddedPictures, CellIsTheGreyRaisedButtonFace)
{
    struct Ring {
        const char* where;
        std::function<bool(int x, int y)> holds;
        QRgb colour;
    };
    const QRgb black = qRgb(0, 0, 0), dark = qRgb(127, 127, 127), white = qRgb(255, 255, 255),
               light = qRgb(191, 191, 191);
    const Ring rings[] = {
        {"outer bottom and right edges", [](int x, int y) { return x == 15 || y == 15; }, black},
        {"outer top and left edges", [](int x, int y) { return x == 0 || y == 0; }, dark},
        {"inner bottom and right edges", [](int x, int y) { return x == 14 || y == 14; }, dark},
        {"inner top and left edges", [](int x, int y) { return x == 1 || y == 1; }, white},
        {"inside", [](int, int) { return true; }, light},
    };
    const QImage cell(":/pictures/cell.bmp");
    ASSERT_EQ(cell.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Ring* ring = rings;
            while (!ring->holds(x, y))
                ++ring;
            EXPECT_EQ(rgbAt(cell, x, y), ring->colour) << ring->where << " at " << x << "," << y;
        }
    }
}

// The icon file laid out the classic way: a directory with one 32 x 32
// entry of 16 colours, then a BITMAPINFOHEADER of twice the height, the
// palette, the colour bits (4 a pixel) and the 1-bit mask, rows bottom-up.
TEST(EmbeddedPictures, IconIs32By32In16ColoursWithATransparencyMask)
{
    const FileBytes icon(embeddedPath("vinkora.ico"));
    ASSERT_TRUE(icon.read);
    const std::uint32_t size = static_cast<std::uint32_t>(icon.bytes.size());
    const std::uint32_t image = icon.u32(18);
    EXPECT_EQ(wrongField({
                  {"reserved", icon.u16(0), 0},
                  {"type (1: icon)", icon.u16(2), 1},
                  {"images", icon.u16(4), 1},
                  {"entry width", icon.u8(6), 32},
                  {"entry height", icon.u8(7), 32},
                  {"entry colours", icon.u8(8), 16},
                  {"entry planes", icon.u16(10), 1},
                  {"entry bits per pixel", icon.u16(12), 4},
                  {"image offset + size", image + icon.u32(14), size},
                  {"biSize", icon.u32(image), 40},
                  {"biWidth", icon.u32(image + 4), 32},
                  {"biHeight (colours and mask)", icon.u32(image + 8), 64},
                  {"biBitCount", icon.u16(image + 14), 4},
                  {"biCompression", icon.u32(image + 16), 0},
                  {"image size", size - image, 40 + 16 * 4 + 32 * 16 + 32 * 4},
              }),
              "");

    const std::uint32_t palette = image + 40, colours = palette + 16 * 4, mask = colours + 32 * 16;
    QImageReader reader(embeddedPath("vinkora.ico"));
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(read.size(), QSize(32, 32));
    ASSERT_TRUE(read.hasAlphaChannel());

    int clear = 0;
    for (int y = 0; y < 32; ++y) {
        const std::uint32_t row = static_cast<std::uint32_t>(31 - y);
        for (int x = 0; x < 32; ++x) {
            const auto ux = static_cast<std::uint32_t>(x);
            const QRgb p = read.pixel(x, y);
            if (icon.u8(mask + row * 4 + ux / 8) & (0x80u >> (ux % 8))) {
                ++clear;
                EXPECT_EQ(qAlpha(p), 0) << "masked out at " << x << "," << y;
                continue;
            }
            const std::uint32_t pair = icon.u8(colours + row * 16 + ux / 2);
            const std::uint32_t entry = palette + 4 * (ux % 2 == 0 ? pair >> 4 : pair & 0xFu);
            EXPECT_EQ(p, qRgb(static_cast<int>(icon.u8(entry + 2)), static_cast<int>(icon.u8(entry + 1)),
                              static_cast<int>(icon.u8(entry))))
                << "at " << x << "," << y;
        }
    }
    // Cards on a see-through ground: the corners show through, the middle not.
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(read.pixel(31, 0)), 0);
    EXPECT_EQ(qAlpha(read.pixel(16, 16)), 255);
    EXPECT_GE(clear, 100);
    EXPECT_LE(clear, 32 * 32 - 300);
}

}  // namespace
}  // namespace vinkora::testing
