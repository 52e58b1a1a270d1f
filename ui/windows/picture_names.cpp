// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/picture_names.h"

#include <algorithm>
#include <array>

#include "board/deal.h"

namespace vinkora {

namespace {

// What each drawing shows, in a word or two, in the order of the card faces.
constexpr std::array<const char*, kPairCount> kNames = {
    // UTF-8
    "krumpliaratis",       // tech16
    "kolba",               // chem16
    "gaublys",             // earth16
    "mikroschema",         // chip16
    "kelio kūgis",         // constr16
    "gamykla",             // factry16
    "monetos",             // Financ16
    "rankos paspaudimas",  // handsh16
    "laivas",              // ship16
    "miestas",             // skylin16
    "bangos",              // waves16
    "žadintuvas",          // alarm16
    "knyga",               // bookshut16
    "skaičiuotuvas",       // calculat16
    "kompiuteris",         // comppc16
    "diskelis",            // floppy16
    "rodyklė aukštyn",     // ARROW3U16
    "lemputė",             // BULBOFF16
    "kompaktinis diskas",  // CDDRIVE16
    "vaistinėlė",          // FIRSTAID16
    "smėlio laikrodis",    // HOURGLAS16
    "raktas",              // KEY16
    "spyna",               // LOCKSHUT16
    "šiukšliadėžė",        // TRASH16
};

}  // namespace

QString PictureName(std::string_view file)
{
    const auto it = std::find(PictureFiles.begin(), PictureFiles.end(), file);
    if (it == PictureFiles.end())
        return {};
    return QString::fromUtf8(kNames[static_cast<std::size_t>(it - PictureFiles.begin())]);
}

}  // namespace vinkora
