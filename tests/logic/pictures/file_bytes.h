// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace vinkora::testing {

// A file's bytes, with the little-endian fields of BMP and ICO headers.
struct FileBytes {
    explicit FileBytes(const QString& path);

    std::uint32_t u8(qsizetype at) const;
    std::uint32_t u16(qsizetype at) const;
    std::uint32_t u32(qsizetype at) const;

    bool read = false;
    QByteArray bytes;
};

// One header field: its name, what the file holds and what it should.
struct Field {
    const char* name;
    std::uint32_t actual;
    std::uint32_t expected;
};

// Empty when every field holds what it should; otherwise the first that
// does not, said in words.
QString wrongField(std::initializer_list<Field> fields);

// Where the build puts a staged picture, given the name the game uses for it
// ("paveiksliukai\\tech16.bmp").
QString stagedPath(std::string_view gameName);
QString embeddedPath(const QString& fileName);

// The header of a BMP as this game's pictures must have it: "BM", a
// 40-byte BITMAPINFOHEADER, 24 bits per pixel, uncompressed, bottom-up rows
// padded to 4 bytes, and sizes that agree with the file. Empty when it is;
// otherwise what is wrong.
QString bmpHeaderFault(const FileBytes& file, int width, int height);

// The colour at (x, y), made opaque, to compare with qRgb(r, g, b).
QRgb rgbAt(const QImage& image, int x, int y);

}  // namespace vinkora::testing
