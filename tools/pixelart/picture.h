// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture as pixelart reads it: a palette of inks by ASCII character and
// the rows that use them.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pixelart {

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
    std::vector<std::string> rows;                  // top row first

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

inline constexpr int kMaxSide = 1024;

// Each pixel an n x n block: whole pixels only, no smoothing.
Picture scaled(const Picture& picture, int n);

}  // namespace pixelart
