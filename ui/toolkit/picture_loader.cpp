// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/picture_loader.h"

#include <QByteArray>
#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

#include "errors/error.h"
#include "files/open_regular_file.h"

namespace vinkora {

namespace {

// The extension as written, without its dot: what follows the last '.' of the
// last path component; empty when there is none.
std::string extensionOf(const std::string& name)
{
    const auto separator = name.find_last_of("\\/");
    const auto start = separator == std::string::npos ? 0 : separator + 1;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot < start)
        return {};
    return name.substr(dot + 1);
}

bool isBitmapExtension(const std::string& extension)
{
    return QString::fromStdString(extension).compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

// The first bytes of a bitmap file, and the file's whole size.
class BitmapBytes {
public:
    BitmapBytes(const QByteArray& head, std::uint64_t fileSize) : bytes_(head), fileSize_(fileSize) {}

    std::uint64_t size() const { return fileSize_; }

    std::uint32_t u16(std::uint64_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t u32(std::uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
    std::int64_t s32(std::uint64_t at) const { return static_cast<std::int32_t>(u32(at)); }

private:
    // Callers check the size first; past the head reads as 0.
    std::uint32_t byte(std::uint64_t at) const
    {
        return at < static_cast<std::uint64_t>(bytes_.size())
                   ? static_cast<std::uint8_t>(bytes_[static_cast<qsizetype>(at)])
                   : 0u;
    }

    const QByteArray& bytes_;
    std::uint64_t fileSize_;
};

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestHeaderSize = 124;
// All the checks below look at: the file header and the largest info header.
constexpr std::uint64_t kHeadSize = kFileHeaderSize + kLargestHeaderSize;

enum Compression : std::uint32_t { kRgb = 0, kBitFields = 3 };

bool isKnownInfoHeaderSize(std::uint32_t size)
{
    switch (size) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124: return true;
    default: return false;
    }
}

// Qt's reader takes a bitmap whose pixel rows are cut short and leaves the
// missing rows as whatever memory held, so the headers are checked here: the
// file must hold every byte they promise. Run-length compressed bitmaps are
// refused, as their length cannot be told without decoding them; the game's
// pictures are all stored uncompressed.
bool isCompleteBitmap(const QByteArray& head, std::uint64_t fileSize)
{
    const BitmapBytes bytes(head, fileSize);
    if (bytes.size() < kFileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M')
        return false;
    const std::uint64_t pixelsAt = bytes.u32(10);
    const std::uint32_t headerSize = bytes.u32(kFileHeaderSize);
    if (!isKnownInfoHeaderSize(headerSize) || bytes.size() < kFileHeaderSize + headerSize)
        return false;

    const std::uint64_t at = kFileHeaderSize + 4;
    const bool core = headerSize == kCoreHeaderSize;
    const std::int64_t width = core ? bytes.u16(at) : bytes.s32(at);
    const std::int64_t height = core ? bytes.u16(at + 2) : bytes.s32(at + 4);
    const std::uint32_t bitCount = core ? bytes.u16(at + 6) : bytes.u16(at + 10);
    const std::uint32_t compression = core ? kRgb : bytes.u32(at + 12);
    const std::uint32_t coloursUsed = core ? 0 : bytes.u32(at + 28);
    if (width <= 0 || height == 0)
        return false;

    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (compression != kRgb)
            return false;
        break;
    case 16:
    case 32:
        if (compression != kRgb && compression != kBitFields)
            return false;
        break;
    default: return false;
    }

    // What lies between the headers and the pixels: the colour masks after a
    // plain info header, then the palette of a paletted bitmap.
    std::uint64_t tablesEnd = kFileHeaderSize + headerSize;
    if (headerSize == kInfoHeaderSize && compression == kBitFields)
        tablesEnd += 12;  // three 4-byte masks
    if (bitCount <= 8) {
        const std::uint64_t maxColours = 1u << bitCount;
        if (coloursUsed > maxColours)
            return false;
        tablesEnd += (coloursUsed != 0 ? coloursUsed : maxColours) * (core ? 3u : 4u);
    }

    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    return pixelsAt >= tablesEnd && pixelsAt <= bytes.size() && rowBytes * rows <= bytes.size() - pixelsAt;
}

// Who a file is. A file opened again with the same identity holds the
// picture it held before.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    time_t modifiedSeconds;
    long modifiedNanoseconds;

    bool operator==(const FileIdentity&) const = default;
};

size_t qHash(const FileIdentity& id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode, id.size, id.modifiedSeconds, id.modifiedNanoseconds);
}

// The decoded pictures of the files read last, by identity; a loaded picture
// shares its pixels with its entry. The budget, in bytes, holds the whole
// pictures of a game and one as big as a 4080 x 4080 card back beside them.
constexpr qsizetype kDecodedBudget = qsizetype{128} * 1024 * 1024;

QCache<FileIdentity, QImage>& decodedPictures()
{
    static QCache<FileIdentity, QImage> cache(kDecodedBudget);
    return cache;
}

std::uint64_t decodeCount = 0;

Error cannotOpen(const std::string& name)
{
    return Error("Cannot open file " + name);
}

}  // namespace

QImage loadPicture(const std::string& name)
{
    const std::string extension = extensionOf(name);
    if (!isBitmapExtension(extension))
        throw Error("Unknown picture file extension (." + extension + ")");

    QString path = QString::fromStdString(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only a regular file is read, and its size bounds what is read.
    RegularFileOpening opening = OpenRegularFile(QFile::encodeName(path).constData(), O_RDONLY);
    QFile file;
    if (!opening.opened() || !file.open(opening.file.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw cannotOpen(name);
    opening.file.release();  // the QFile closes it from here on
    const struct stat& status = opening.info;

    const FileIdentity identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                                status.st_mtim.tv_nsec};
    if (const QImage* decoded = decodedPictures().object(identity))
        return *decoded;

    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    const QByteArray head = file.read(static_cast<qint64>(std::min(fileSize, kHeadSize)));
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(name);
    if (!isCompleteBitmap(head, fileSize))
        throw Error("Bitmap image is not valid");

    // Decoded straight from the file, row by row: the file's bytes are never
    // all held at once. The headers promise no more than the file holds.
    if (!file.seek(0))
        throw cannotOpen(name);
    QImageReader reader(&file, "BMP");
    ++decodeCount;
    QImage image = reader.read();
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(name);
    if (image.isNull())
        throw Error("Bitmap image is not valid");
    image = image.convertToFormat(QImage::Format_RGB32);
    decodedPictures().insert(identity, new QImage(image), std::max<qsizetype>(image.sizeInBytes(), 1));
    return image;
}

std::uint64_t pictureDecodes()
{
    return decodeCount;
}

}  // namespace vinkora
