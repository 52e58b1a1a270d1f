// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_text.h"

#include <charconv>
#include <string_view>

#include "common/words.h"

namespace pixelart {
namespace {

// The whole word must be used up: "12x" parses as 12 but leaves end short of the word's end, so it
// is refused. A value too big for int is reported through ec and gets the same message.
int number(std::string_view word, int low, int high, int line, const char* what)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        throw InputError(line, std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                                   std::to_string(high) + ", not \"" + std::string(word) + "\"");
    return value;
}

bool isPaletteChar(char c)
{
    // Bytes from 128 up fail whether char is signed (negative, so below the blank) or unsigned
    // (over 126). What passes is therefore a valid index into the 128-entry palette.
    return c > ' ' && c < 127;
}

void definePaletteChar(Picture& picture, std::string_view word, Ink ink, int line)
{
    if (word.size() != 1 || !isPaletteChar(word[0]))
        throw InputError(
            line, "a palette character must be one printable, non-space character, not \"" + std::string(word) + "\"");
    auto& slot = picture.palette[static_cast<unsigned char>(word[0])];
    // A clear character also fills its slot, with an Ink that has no colour, so repeating it is
    // caught too.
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

}  // namespace

// Reads in two phases: definitions until "rows", then picture lines. The line counter runs through
// both, so an error can name its line.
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
        // A carriage return left from a CRLF ending would count as one more character in the row's
        // width.
        const std::string text = stripCarriageReturn(raw);
        if (inRows) {
            // Tested before the width, so that blank lines after the last row are not taken for
            // rows of the wrong length.
            if (static_cast<int>(picture.rows.size()) == picture.height) {
                if (!tools::Words(text).empty())
                    throw InputError(line, "more rows than the size's " + std::to_string(picture.height));
                continue;
            }
            if (static_cast<int>(text.size()) != picture.width)
                throw InputError(line, "row " + std::to_string(picture.rows.size() + 1) + " is " +
                                           std::to_string(text.size()) + " characters long, not " +
                                           std::to_string(picture.width));
            for (std::size_t x = 0; x < text.size(); ++x) {
                const unsigned char c = static_cast<unsigned char>(text[x]);
                // Picture::ink looks characters up without a check, so each one must be known to
                // have a palette entry before its row is stored.
                if (c >= picture.palette.size() || !picture.palette[c])
                    throw InputError(line, "character '" + std::string(1, text[x]) + "' in column " +
                                               std::to_string(x + 1) + " is not in the palette");
            }
            picture.rows.push_back(text);
            lastRowLine = line;
            continue;
        }

        const auto w = tools::Words(text);
        // In the rows this test is not reached, so '#' can be a palette character there.
        if (w.empty() || w[0].front() == '#')
            continue;
        // The word count is part of the match: "size 3" falls through to the general error below.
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
            throw InputError(
                line, "expected \"size W H\", \"colour C R G B\", \"clear C\" or \"rows\", not \"" + text + "\"");
        }
    }
    if (!inRows)
        throw InputError(line, "no \"rows\" line: the picture is missing");
    if (static_cast<int>(picture.rows.size()) != picture.height)
        throw InputError(lastRowLine, "only " + std::to_string(picture.rows.size()) + " rows, the size says " +
                                          std::to_string(picture.height));
    return picture;
}

}  // namespace pixelart
