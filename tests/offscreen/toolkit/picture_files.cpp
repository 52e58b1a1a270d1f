// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <stdexcept>

namespace vinkora::testing {

// Makes pictures in memory, turns them into BMP bytes and compares the results, so the tests need
// no picture files of their own. One path lets Qt encode the BMP; the other lays out each header
// field and pixel row by hand through the little-endian writers. Pictures read back or painted by
// a widget can then be compared pixel by pixel.
QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 + 7 * x, 200 - 5 * y, (x * y) % 256));
    return image;
}

QImage filledImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw std::runtime_error("cannot make a BMP");
    return bytes;
}

// Low byte first, as BMP stores numbers: 0x0102 becomes 02 01. Overwrites two bytes in place, so a
// field can be changed without moving what follows it.
void putU16(QByteArray& bytes, int at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The low half goes first: 0x01020304 becomes 04 03 02 01.
void putU32(QByteArray& bytes, int at, std::uint32_t value)
{
    putU16(bytes, at, static_cast<std::uint16_t>(value & 0xffff));
    putU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

QByteArray handMadeBmp(const QImage& image)
{
    // Rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) / 4 * 4 gives
    // 16.
    const int rowBytes = (image.width() * 3 + 3) / 4 * 4;
    const int pixelsAt = 14 + 40;
    // The zero fill also supplies the row padding and the header fields not set below, compression
    // and colours used among them.
    QByteArray bytes(pixelsAt + rowBytes * image.height(), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    putU32(bytes, bmp::kPixelsAt, pixelsAt);
    putU32(bytes, bmp::kHeaderSize, 40);
    putU32(bytes, bmp::kWidth, static_cast<std::uint32_t>(image.width()));
    putU32(bytes, bmp::kHeight, static_cast<std::uint32_t>(image.height()));
    putU16(bytes, 26, 1);  // planes
    putU16(bytes, bmp::kBitCount, 24);
    for (int y = 0; y < image.height(); ++y) {
        // The top row is stored last: with three rows of 16 bytes, y = 0 starts at 54 + 2 * 16 =
        // 86.
        int at = pixelsAt + (image.height() - 1 - y) * rowBytes;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            bytes[at++] = static_cast<char>(qBlue(pixel));
            bytes[at++] = static_cast<char>(qGreen(pixel));
            bytes[at++] = static_cast<char>(qRed(pixel));
        }
    }
    return bytes;
}

namespace {
std::string hex(QRgb pixel)
{
    return QString::number(pixel, 16).toStdString();
}
}  // namespace

::testing::AssertionResult sameImage(const QImage& actual, const QImage& expected)
{
    // Sizes come first so that the loop never asks expected for a pixel outside it.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                             << expected.width() << "x" << expected.height();
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": #" << hex(actual.pixel(x, y))
                                                     << ", expected #" << hex(expected.pixel(x, y));
        }
    }
    return ::testing::AssertionSuccess();
}

QImage rendered(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace vinkora::testing
