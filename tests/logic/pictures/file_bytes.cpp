// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include <QDir>
#include <QFile>

namespace vinkora::testing {

// A failed open leaves read false and bytes empty, so callers check read to tell an unreadable
// file from an empty one.
FileBytes::FileBytes(const QString& path)
{
    QFile file(path);
    read = file.open(QIODevice::ReadOnly);
    if (read)
        bytes = file.readAll();
}

// Past the end it gives 0, so a short file shows up as wrong fields. The cast stops a byte of 0x80
// or more from being sign-extended. The offset must not be negative.
std::uint32_t FileBytes::u8(qsizetype at) const
{
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0u;
}

// The low byte comes first: 0x28 then 0x01 gives 0x128.
std::uint32_t FileBytes::u16(qsizetype at) const
{
    return u8(at) | u8(at + 1) << 8;
}

std::uint32_t FileBytes::u32(qsizetype at) const
{
    return u16(at) | u16(at + 2) << 16;
}

QString stagedPath(std::string_view gameName)
{
    QString relative = QString::fromUtf8(gameName.data(), static_cast<qsizetype>(gameName.size()));
    // The game's names use backslashes; the path needs forward slashes to reach into the
    // subfolder.
    relative.replace('\\', '/');
    return QDir(VINKORA_STAGE_DIR).filePath(relative);
}

QString embeddedPath(const QString& fileName)
{
    return QDir(VINKORA_EMBEDDED_DIR).filePath(fileName);
}

QString bmpHeaderFault(const FileBytes& file, int width, int height)
{
    if (!file.read)
        return "the file cannot be read";
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // Rounds a row up to a multiple of 4: a width of 16 gives 48 bytes, a width of 5 gives 16
    // rather than 15.
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    const auto size = static_cast<std::uint32_t>(file.bytes.size());
    return wrongField({
        {"bfType", file.u16(0), 'B' | 'M' << 8},
        {"bfSize", file.u32(2), size},
        {"bfOffBits", file.u32(10), 54},
        {"biSize", file.u32(14), 40},
        {"biWidth", file.u32(18), w},
        {"biHeight (positive: bottom-up)", file.u32(22), h},
        {"biPlanes", file.u16(26), 1},
        {"biBitCount", file.u16(28), 24},
        {"biCompression", file.u32(30), 0},
        {"biSizeImage", file.u32(34), stride * h},
        {"file size", size, 54 + stride * h},
    });
}

QString wrongField(std::initializer_list<Field> fields)
{
    // Order matters, since only the first mismatch is reported.
    for (const Field& f : fields)
        if (f.actual != f.expected)
            return QString("%1 is %2, not %3").arg(f.name).arg(f.actual).arg(f.expected);
    return {};
}

QRgb rgbAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    // qRgb sets alpha to 255, so pixels that differ only in alpha compare equal.
    return qRgb(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace vinkora::testing
