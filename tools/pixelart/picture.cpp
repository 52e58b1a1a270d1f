// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

namespace pixelart {

Picture scaled(const Picture& picture, int n)
{
    if (n == 1)
        return picture;
    // Starting from a copy carries the palette over, so only size and rows are rebuilt. With n = 2
    // the row "ab" becomes "aabb", pushed twice.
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

}  // namespace pixelart
