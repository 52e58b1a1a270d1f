// SPDX-License-Identifier: GPL-3.0-or-later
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
//
// The input format is described in picture_text.h.
//
// Any mistake (a row of the wrong length, a character not in the palette, too
// few or too many rows, a size other than --size asks for, ...) is reported as
// "INPUT:LINE: what is wrong" (or "INPUT: what is wrong" when it is about the
// picture as a whole) on stderr with exit status 1, and no OUTPUT written, so
// a typo in a picture stops the build instead of producing a broken file.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>
#include <QString>

#include "picture.h"
#include "picture_text.h"
#include "windows_bitmaps.h"

namespace {

using namespace pixelart;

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
            throw InputError(0, "the picture is " + std::to_string(drawn.width) + " x " + std::to_string(drawn.height) +
                                    ", it must be " + std::to_string(options->size->first) + " x " +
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
