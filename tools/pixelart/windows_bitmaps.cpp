// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_bitmaps.h"

#include <cstdint>

namespace pixelart {
namespace {

// Little-endian writers for the Windows headers.
void put16(std::string& out, unsigned value)
{
    // The masks keep just the low 16 bits, the lower byte first, whatever the machine's own byte
    // order: 0x1234 goes out as 34 12.
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>((value >> 8) & 0xFFu));
}

// Low half before high half, so that the four bytes end up in rising order: 54 becomes 36 00 00 00
// in hex.
void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

// Appends exactly 40 bytes, the count that bmp() and ico() build into their offsets and sizes. The
// height goes out positive, so callers must write their rows from the bottom up.
void putInfoHeader(std::string& out, int width, int height, unsigned bitsPerPixel, std::uint32_t imageSize,
                   std::uint32_t coloursUsed)
{
    put32(out, 40);                                  // biSize
    put32(out, static_cast<std::uint32_t>(width));   // biWidth
    put32(out, static_cast<std::uint32_t>(height));  // biHeight (positive: bottom-up)
    put16(out, 1);                                   // biPlanes
    put16(out, bitsPerPixel);                        // biBitCount
    put32(out, 0);                                   // biCompression: BI_RGB
    put32(out, imageSize);                           // biSizeImage
    put32(out, 0);                                   // biXPelsPerMeter
    put32(out, 0);                                   // biYPelsPerMeter
    put32(out, coloursUsed);                         // biClrUsed
    put32(out, 0);                                   // biClrImportant
}

// Rounds a row up to whole 32-bit units, as these formats require. Three pixels at 24 bits are 72
// bits: (72 + 31) / 32 = 3 units, so 12 bytes, of which 9 hold pixels.
std::uint32_t paddedRowBytes(int width, unsigned bitsPerPixel)
{
    return (static_cast<std::uint32_t>(width) * bitsPerPixel + 31u) / 32u * 4u;
}

}  // namespace

std::string bmp(const Picture& picture)
{
    const std::uint32_t stride = paddedRowBytes(picture.width, 24);
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    // The 14-byte file header and the 40-byte info header. A 24-bit picture has no colour table,
    // so its pixels start right after them, at byte 54.
    const std::uint32_t offset = 14 + 40;

    std::string out;
    out += "BM";
    // For a 2 x 2 picture the stride is 8 and the image 16 bytes, so the file is 70 bytes long.
    put32(out, offset + imageSize);  // bfSize
    put32(out, 0);                   // bfReserved1, bfReserved2
    put32(out, offset);              // bfOffBits
    putInfoHeader(out, picture.width, picture.height, 24, imageSize, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const Ink& ink = picture.ink(x, y);
            // Rows are walked from the bottom, so with several transparent rows the message names
            // the lowest one, counted from 1 at the top.
            if (!ink.colour)
                throw InputError(
                    0, "a BMP has no transparency: the \"clear\" character is used in row " + std::to_string(y + 1));
            // The format stores blue first and red last.
            out.push_back(static_cast<char>(ink.colour->b));
            out.push_back(static_cast<char>(ink.colour->g));
            out.push_back(static_cast<char>(ink.colour->r));
        }
        // Zero bytes fill the row up to the stride. Without them a reader would take the next row
        // from the wrong place.
        out.resize(rowStart + stride, '\0');
    }
    return out;
}

// Works in two passes: first the pixels become palette indexes and a transparency map, then the
// file is written in fixed order: 22 bytes of directory, 40 of header, 64 of palette, 512 of
// colour bits and 128 of mask, 766 in all.
std::string ico(const Picture& picture)
{
    constexpr int kSide = 32;
    constexpr std::size_t kColours = 16;
    const auto pixelAt = [](int x, int y) { return static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x); };
    if (picture.width != kSide || picture.height != kSide)
        throw InputError(0, "an icon must be 32 x 32, not " + std::to_string(picture.width) + " x " +
                                std::to_string(picture.height));

    // The colours in the order they first appear, each a palette index.
    std::vector<Rgb> colours;
    // Kept apart from the transparency map because a transparent pixel gets its index only after
    // all the colours are known.
    std::vector<std::uint8_t> index(static_cast<std::size_t>(kSide * kSide), 0);
    std::vector<bool> clear(index.size(), false);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::size_t at = pixelAt(x, y);
            const Ink& ink = picture.ink(x, y);
            if (!ink.colour) {
                clear[at] = true;
                continue;
            }
            std::size_t i = 0;
            // Repeated colours share one entry. A linear search will do, as the list never holds
            // more than 16.
            while (i < colours.size() && !(colours[i] == *ink.colour))
                ++i;
            if (i == colours.size()) {
                // Tested before the colour is added, so that an index stays within 0..15 and fits
                // the four bits it is packed into below.
                if (colours.size() == kColours)
                    throw InputError(
                        0, "an icon has at most 16 colours; row " + std::to_string(y + 1) + " brings in a 17th");
                colours.push_back(*ink.colour);
            }
            index[at] = static_cast<std::uint8_t>(i);
        }
    }
    // Transparent pixels are black in the colour bits, so that drawing them
    // the classic way (screen AND mask XOR colour) leaves the screen as it is.
    std::size_t black = 0;
    // When black is not among the colours, the search stops at the first unused slot, which the
    // resize below fills with black. Five colours without black give index 5.
    while (black < colours.size() && !(colours[black] == Rgb{}))
        ++black;
    if (black == kColours)
        throw InputError(0, "an icon with transparency and 16 colours must use black as one of them");
    for (std::size_t at = 0; at < index.size(); ++at)
        if (clear[at])
            index[at] = static_cast<std::uint8_t>(black);
    colours.resize(kColours);  // unused entries are black

    // 32 pixels take 16 bytes a row at 4 bits and 4 bytes at 1 bit, so the image is (16 + 4) * 32
    // = 640 bytes and the resource 40 + 64 + 640 = 744. Both strides come out without padding,
    // which is why the loops below add none.
    const std::uint32_t xorStride = paddedRowBytes(kSide, 4);
    const std::uint32_t andStride = paddedRowBytes(kSide, 1);
    const std::uint32_t imageSize = (xorStride + andStride) * kSide;
    const std::uint32_t resourceSize = 40 + 4 * kColours + imageSize;

    std::string out;
    put16(out, 0);                               // reserved
    put16(out, 1);                               // type: icon
    put16(out, 1);                               // one image
    out.push_back(static_cast<char>(kSide));     // width
    out.push_back(static_cast<char>(kSide));     // height
    out.push_back(static_cast<char>(kColours));  // colours in the palette
    out.push_back(0);                            // reserved
    put16(out, 1);                               // planes
    put16(out, 4);                               // bits per pixel
    put32(out, resourceSize);                    // bytes in the image
    put32(out, 6 + 16);                          // where the image starts
    // The image's header counts the colour bits and the mask: twice the height.
    putInfoHeader(out, kSide, 2 * kSide, 4, imageSize, kColours);
    // A palette entry is four bytes, blue first, with a zero last.
    for (const Rgb& c : colours) {
        out.push_back(static_cast<char>(c.b));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.r));
        out.push_back(0);
    }
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; x += 2) {
            const std::size_t at = pixelAt(x, y);
            // Indexes 3 and 10 make the byte 0x3A.
            out.push_back(static_cast<char>((index[at] << 4) | index[at + 1]));  // left pixel high
        }
    }
    // The mask follows the colour bits, also bottom row first. A set bit marks a transparent
    // pixel.
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; x += 8) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (clear[pixelAt(x + bit, y)])
                    bits |= 0x80u >> bit;  // leftmost pixel in the top bit
            out.push_back(static_cast<char>(bits));
        }
    }
    return out;
}

}  // namespace pixelart
