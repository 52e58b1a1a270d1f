/*
 * Translates a card picture's file name into a short Lithuanian name for what it shows. The lookup
 * reads a constant table from top to bottom and has no other state.
 */
#include "picture_names.h"

#include <algorithm>
#include <array>

namespace vinkora {

namespace {

// Both members point at string literals, which last for the whole run, so nothing is copied or
// freed.
struct Named {
    std::string_view file;
    const char* name;  // UTF-8
};

// What each drawing shows, in a word or two.
constexpr std::array<Named, 24> kNames = {{
    {"paveiksliukai\\tech16.bmp", "krumpliaratis"},
    {"paveiksliukai\\chem16.bmp", "kolba"},
    {"paveiksliukai\\earth16.bmp", "gaublys"},
    {"paveiksliukai\\chip16.bmp", "mikroschema"},
    {"paveiksliukai\\constr16.bmp", "kelio kūgis"},
    {"paveiksliukai\\factry16.bmp", "gamykla"},
    {"paveiksliukai\\Financ16.bmp", "monetos"},
    {"paveiksliukai\\handsh16.bmp", "rankos paspaudimas"},
    {"paveiksliukai\\ship16.bmp", "laivas"},
    {"paveiksliukai\\skylin16.bmp", "miestas"},
    {"paveiksliukai\\waves16.bmp", "bangos"},
    {"paveiksliukai\\alarm16.bmp", "žadintuvas"},
    {"paveiksliukai\\bookshut16.bmp", "knyga"},
    {"paveiksliukai\\calculat16.bmp", "skaičiuotuvas"},
    {"paveiksliukai\\comppc16.bmp", "kompiuteris"},
    {"paveiksliukai\\floppy16.bmp", "diskelis"},
    {"paveiksliukai\\ARROW3U16.bmp", "rodyklė aukštyn"},
    {"paveiksliukai\\BULBOFF16.bmp", "lemputė"},
    {"paveiksliukai\\CDDRIVE16.bmp", "kompaktinis diskas"},
    {"paveiksliukai\\FIRSTAID16.bmp", "vaistinėlė"},
    {"paveiksliukai\\HOURGLAS16.bmp", "smėlio laikrodis"},
    {"paveiksliukai\\KEY16.bmp", "raktas"},
    {"paveiksliukai\\LOCKSHUT16.bmp", "spyna"},
    {"paveiksliukai\\TRASH16.bmp", "šiukšliadėžė"},
}};

}  // namespace

// The path has to match in full, with its backslash and letter case: "paveiksliukai\KEY16.bmp"
// gives "raktas", but "key16.bmp" finds nothing.
QString PictureName(std::string_view file)
{
    const auto it = std::find_if(kNames.begin(), kNames.end(), [&](const Named& named) { return named.file == file; });
    // An unknown file gives a null QString, not an error, so callers can test for it with
    // isEmpty().
    return it == kNames.end() ? QString() : QString::fromUtf8(it->name);
}

}  // namespace vinkora
