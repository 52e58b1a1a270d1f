// pixelart: turns a picture drawn as text into a Windows BMP or ICO file, or
// a PNG, so that every picture of the game lives in the repository as a
// readable, diffable text file and the build makes the binary files from it.
//
// Usage:
//   pixelart [--ico | --png] [--size WxH] [--scale N] INPUT OUTPUT
//     (default)   OUTPUT is a 24-bit uncompressed BMP
//     --ico       OUTPUT is a .ico holding one 32 x 32, 16-colour image with
//                 its transparency (AND) mask
//     --png       OUTPUT is a 32-bit PNG with its transparency (the desktop's
//                 icons)
//     --size WxH  fail unless the picture is exactly W x H pixels as drawn
//     --scale N   every drawn pixel becomes an N x N block (1..16), so that
//                 a larger picture stays as crisp as the drawing
//
// Input format (a line at a time):
//   # text          a comment (only before the rows)
//   size W H        the picture's width and height, 1..1024 pixels
//   colour C R G B  palette character C stands for the colour R G B (0..255)
//   clear C         palette character C stands for "transparent" (icons only)
//   rows            the picture follows: exactly H lines of exactly W palette
//                   characters each, the top row first; after them only
//                   blank lines may follow
// Palette characters are any printable non-space ASCII character; each one may
// be given once. Blank lines are allowed before "rows".
//
// Any mistake (a row of the wrong length, a character not in the palette, too
// few or too many rows, a size other than --size asks for, ...) is reported as
// "INPUT:LINE: what is wrong" (or "INPUT: what is wrong" when it is about the
// picture as a whole) on stderr with exit status 1, and no OUTPUT written, so
// a typo in a picture stops the build instead of producing a broken file.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>
#include <QString>

namespace {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A palette entry: a colour, or transparent when `colour` is empty.
struct Ink {
    std::optional<Rgb> colour;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::array<std::optional<Ink>, 128> palette{};  // by ASCII character
    std::vector<std::string> rows;                   // top row first

    const Ink& ink(int x, int y) const
    {
        const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        return *palette[static_cast<unsigned char>(c)];
    }
};

// An error in the input, with the line it was found on (0: the whole file).
struct InputError : std::runtime_error {
    int line;
    InputError(int at, const std::string& what) : std::runtime_error(what), line(at) {}
};

constexpr int kMaxSide = 1024;

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

int number(std::string_view word, int low, int high, int line, const char* what)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        throw InputError(line, std::string(what) + " must be a whole number from " + std::to_string(low) +
                                   " to " + std::to_string(high) + ", not \"" + std::string(word) + "\"");
    return value;
}

bool isPaletteChar(char c)
{
    return c > ' ' && c < 127;
}

void definePaletteChar(Picture& picture, std::string_view word, Ink ink, int line)
{
    if (word.size() != 1 || !isPaletteChar(word[0]))
        throw InputError(line, "a palette character must be one printable, non-space character, not \"" +
                                   std::string(word) + "\"");
    auto& slot = picture.palette[static_cast<unsigned char>(word[0])];
    if (slot)
        throw InputError(line, std::string("palette character '") + word[0] + "' is given twice");
    slot = ink;
}

std::string stripCarriageReturn(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

Picture parse(std::istream& in)
{
    Picture picture;
    std::string raw;
    int line = 0;
    bool haveSize = false;
    bool inRows = false;
    int lastRowLine = 0;

    while (std::getline(in, raw)) {
        ++line;
        const std::string text = stripCarriageReturn(raw);
        if (inRows) {
            if (static_cast<int>(picture.rows.size()) == picture.height) {
                if (!words(text).empty())
                    throw InputError(line, "more rows than the size's " + std::to_string(picture.height));
                continue;
            }
            if (static_cast<int>(text.size()) != picture.width)
                throw InputError(line, "row " + std::to_string(picture.rows.size() + 1) + " is " +
                                           std::to_string(text.size()) + " characters long, not " +
                                           std::to_string(picture.width));
            for (std::size_t x = 0; x < text.size(); ++x) {
                const unsigned char c = static_cast<unsigned char>(text[x]);
                if (c >= picture.palette.size() || !picture.palette[c])
                    throw InputError(line, "character '" + std::string(1, text[x]) + "' in column " +
                                               std::to_string(x + 1) + " is not in the palette");
            }
            picture.rows.push_back(text);
            lastRowLine = line;
            continue;
        }

        const auto w = words(text);
        if (w.empty() || w[0].front() == '#')
            continue;
        if (w[0] == "size" && w.size() == 3) {
            if (haveSize)
                throw InputError(line, "the size is given twice");
            picture.width = number(w[1], 1, kMaxSide, line, "the width");
            picture.height = number(w[2], 1, kMaxSide, line, "the height");
            haveSize = true;
        } else if (w[0] == "colour" && w.size() == 5) {
            const Rgb rgb{static_cast<std::uint8_t>(number(w[2], 0, 255, line, "red")),
                          static_cast<std::uint8_t>(number(w[3], 0, 255, line, "green")),
                          static_cast<std::uint8_t>(number(w[4], 0, 255, line, "blue"))};
            definePaletteChar(picture, w[1], Ink{rgb}, line);
        } else if (w[0] == "clear" && w.size() == 2) {
            definePaletteChar(picture, w[1], Ink{}, line);
        } else if (w[0] == "rows" && w.size() == 1) {
            if (!haveSize)
                throw InputError(line, "\"size W H\" must come before the rows");
            inRows = true;
        } else {
            throw InputError(line, "expected \"size W H\", \"colour C R G B\", \"clear C\" or \"rows\", not \"" +
                                       text + "\"");
        }
    }
    if (!inRows)
        throw InputError(line, "no \"rows\" line: the picture is missing");
    if (static_cast<int>(picture.rows.size()) != picture.height)
        throw InputError(lastRowLine, "only " + std::to_string(picture.rows.size()) + " rows, the size says " +
                                          std::to_string(picture.height));
    return picture;
}

// Little-endian writers for the Windows headers.
void put16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>((value >> 8) & 0xFFu));
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFFu);
    put16(out, value >> 16);
}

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

std::uint32_t paddedRowBytes(int width, unsigned bitsPerPixel)
{
    return (static_cast<std::uint32_t>(width) * bitsPerPixel + 31u) / 32u * 4u;
}

std::string bmp(const Picture& picture)
{
    const std::uint32_t stride = paddedRowBytes(picture.width, 24);
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    const std::uint32_t offset = 14 + 40;

    std::string out;
    out += "BM";
    put32(out, offset + imageSize);  // bfSize
    put32(out, 0);                   // bfReserved1, bfReserved2
    put32(out, offset);              // bfOffBits
    putInfoHeader(out, picture.width, picture.height, 24, imageSize, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const Ink& ink = picture.ink(x, y);
            if (!ink.colour)
                throw InputError(0, "a BMP has no transparency: the \"clear\" character is used in row " +
                                        std::to_string(y + 1));
            out.push_back(static_cast<char>(ink.colour->b));
            out.push_back(static_cast<char>(ink.colour->g));
            out.push_back(static_cast<char>(ink.colour->r));
        }
        out.resize(rowStart + stride, '\0');
    }
    return out;
}

std::string ico(const Picture& picture)
{
    constexpr int kSide = 32;
    constexpr std::size_t kColours = 16;
    if (picture.width != kSide || picture.height != kSide)
        throw InputError(0, "an icon must be 32 x 32, not " + std::to_string(picture.width) + " x " +
                                std::to_string(picture.height));

    // The colours in the order they first appear, each a palette index.
    std::vector<Rgb> colours;
    std::vector<std::uint8_t> index(static_cast<std::size_t>(kSide * kSide), 0);
    std::vector<bool> clear(index.size(), false);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kSide + x);
            const Ink& ink = picture.ink(x, y);
            if (!ink.colour) {
                clear[at] = true;
                continue;
            }
            std::size_t i = 0;
            while (i < colours.size() && !(colours[i] == *ink.colour))
                ++i;
            if (i == colours.size()) {
                if (colours.size() == kColours)
                    throw InputError(0, "an icon has at most 16 colours; row " + std::to_string(y + 1) +
                                            " brings in a 17th");
                colours.push_back(*ink.colour);
            }
            index[at] = static_cast<std::uint8_t>(i);
        }
    }
    // Transparent pixels are black in the colour bits, so that drawing them
    // the classic way (screen AND mask XOR colour) leaves the screen as it is.
    std::size_t black = 0;
    while (black < colours.size() && !(colours[black] == Rgb{}))
        ++black;
    if (black == kColours)
        throw InputError(0, "an icon with transparency and 16 colours must use black as one of them");
    for (std::size_t at = 0; at < index.size(); ++at)
        if (clear[at])
            index[at] = static_cast<std::uint8_t>(black);
    colours.resize(kColours);  // unused entries are black

    const std::uint32_t xorStride = paddedRowBytes(kSide, 4);
    const std::uint32_t andStride = paddedRowBytes(kSide, 1);
    const std::uint32_t imageSize = (xorStride + andStride) * kSide;
    const std::uint32_t resourceSize = 40 + 4 * kColours + imageSize;

    std::string out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, 1);  // one image
    out.push_back(static_cast<char>(kSide));      // width
    out.push_back(static_cast<char>(kSide));      // height
    out.push_back(static_cast<char>(kColours));   // colours in the palette
    out.push_back(0);                             // reserved
    put16(out, 1);                                // planes
    put16(out, 4);                                // bits per pixel
    put32(out, resourceSize);                     // bytes in the image
    put32(out, 6 + 16);                           // where the image starts
    // The image's header counts the colour bits and the mask: twice the height.
    putInfoHeader(out, kSide, 2 * kSide, 4, imageSize, kColours);
    for (const Rgb& c : colours) {
        out.push_back(static_cast<char>(c.b));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.r));
        out.push_back(0);
    }
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; x += 2) {
            const std::size_t at = static_cast<std::size_t>(y * kSide + x);
            out.push_back(static_cast<char>((index[at] << 4) | index[at + 1]));  // left pixel high
        }
    }
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; x += 8) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (clear[static_cast<std::size_t>(y * kSide + x + bit)])
                    bits |= 0x80u >> bit;  // leftmost pixel in the top bit
            out.push_back(static_cast<char>(bits));
        }
    }
    return out;
}

// Each pixel an n x n block: whole pixels only, no smoothing.
Picture scaled(const Picture& picture, int n)
{
    if (n == 1)
        return picture;
    Picture out = picture;
    out.width = picture.width * n;
    out.height = picture.height * n;
    out.rows.clear();
    for (const std::string& row : picture.rows) {
        std::string wide;
        for (const char c : row)
            wide.append(static_cast<std::size_t>(n), c);
        for (int i = 0; i < n; ++i)
            out.rows.push_back(wide);
    }
    return out;
}

QImage png(const Picture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Ink& ink = picture.ink(x, y);
            image.setPixel(x, y, ink.colour ? qRgb(ink.colour->r, ink.colour->g, ink.colour->b) : qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

enum class Format { Bmp, Ico, Png };

constexpr int kMaxScale = 16;
constexpr int kMaxScaledSide = 4096;

struct Options {
    Format format = Format::Bmp;
    std::optional<std::pair<int, int>> size;
    int scale = 1;
    std::string input;
    std::string output;
};

std::optional<std::pair<int, int>> parseSize(std::string_view text)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    int w = 0, h = 0;
    const std::string_view ws = text.substr(0, x), hs = text.substr(x + 1);
    const auto rw = std::from_chars(ws.data(), ws.data() + ws.size(), w);
    const auto rh = std::from_chars(hs.data(), hs.data() + hs.size(), h);
    if (rw.ec != std::errc{} || rw.ptr != ws.data() + ws.size() || rh.ec != std::errc{} ||
        rh.ptr != hs.data() + hs.size() || w < 1 || h < 1)
        return std::nullopt;
    return std::pair{w, h};
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--ico" || arg == "--png") && options.format == Format::Bmp) {
            options.format = arg == "--ico" ? Format::Ico : Format::Png;
        } else if (arg == "--scale" && i + 1 < argc) {
            const std::string_view n = argv[++i];
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), options.scale);
            if (ec != std::errc{} || end != n.data() + n.size() || options.scale < 1 || options.scale > kMaxScale)
                return std::nullopt;
        } else if (arg == "--size" && i + 1 < argc) {
            options.size = parseSize(argv[++i]);
            if (!options.size)
                return std::nullopt;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.size() != 2)
        return std::nullopt;
    options.input = files[0];
    options.output = files[1];
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: pixelart [--ico | --png] [--size WxH] [--scale N (1-16)] INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(options->input, std::ios::binary);
    if (!in) {
        std::cerr << "pixelart: cannot read " << options->input << "\n";
        return 1;
    }
    std::string bytes;
    QImage image;
    try {
        const Picture drawn = parse(in);
        if (options->size && (drawn.width != options->size->first || drawn.height != options->size->second))
            throw InputError(0, "the picture is " + std::to_string(drawn.width) + " x " +
                                    std::to_string(drawn.height) + ", it must be " +
                                    std::to_string(options->size->first) + " x " +
                                    std::to_string(options->size->second));
        if (std::max(drawn.width, drawn.height) * options->scale > kMaxScaledSide)
            throw InputError(0, "scaled by " + std::to_string(options->scale) + " the picture would be over " +
                                    std::to_string(kMaxScaledSide) + " pixels a side");
        const Picture picture = scaled(drawn, options->scale);
        switch (options->format) {
        case Format::Bmp:
            bytes = bmp(drawn);  // a fault is told by the row as drawn
            if (options->scale > 1)
                bytes = bmp(picture);
            break;
        case Format::Ico: bytes = ico(picture); break;
        case Format::Png: image = png(picture); break;
        }
    } catch (const InputError& e) {
        std::cerr << options->input;
        if (e.line > 0)
            std::cerr << ":" << e.line;
        std::cerr << ": " << e.what() << "\n";
        return 1;
    }
    // Written whole or not at all, so a failed run leaves no half file that
    // the build would take as up to date.
    const std::string temporary = options->output + ".part";
    if (options->format == Format::Png) {
        if (!image.save(QString::fromStdString(temporary), "PNG")) {
            std::cerr << "pixelart: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    } else {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "pixelart: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), options->output.c_str()) != 0) {
        std::cerr << "pixelart: cannot rename " << temporary << " to " << options->output << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
