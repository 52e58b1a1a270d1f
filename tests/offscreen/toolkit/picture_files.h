// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures for the toolkit tests, made here.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>

#include "support/work_folder.h"

class QWidget;

namespace vinkora::testing {

// Every pixel a different opaque colour.
QImage patternImage(int width, int height);
QImage filledImage(int width, int height, QRgb colour);

// The image as Qt writes a BMP file.
QByteArray bmpBytes(const QImage& image);

// A 24-bit bottom-up bitmap with a 40-byte info header, written by hand so a
// test can break one field of it: see the offsets below.
QByteArray handMadeBmp(const QImage& image);
namespace bmp {
constexpr int kPixelsAt = 10;
constexpr int kHeaderSize = 14;
constexpr int kWidth = 18;
constexpr int kHeight = 22;
constexpr int kBitCount = 28;
constexpr int kCompression = 30;
constexpr int kColoursUsed = 46;
}  // namespace bmp
void putU16(QByteArray& bytes, int at, std::uint16_t value);
void putU32(QByteArray& bytes, int at, std::uint32_t value);

// Equal size, format aside, and every pixel the same; else the first pixel
// that differs.
::testing::AssertionResult sameImage(const QImage& actual, const QImage& expected);

// What the widget paints, its children included, as RGB32.
QImage rendered(QWidget& widget);

}  // namespace vinkora::testing
