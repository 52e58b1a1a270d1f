// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <cstdio>
#include <fontconfig/fontconfig.h>

namespace vinkora {

namespace {

const QString kBitmapSans = QStringLiteral("MS Sans Serif");
const QString kScalableSans = QStringLiteral("Liberation Sans");
// Where Debian's fonts-wine keeps it, outside fontconfig's folders.
constexpr const char* kBitmapSansFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
// The character height that the font's 13-pixel strike draws.
constexpr int kBitmapSansHeight = 11;

// Asked for by family name, not left to the system's aliases, so that every
// machine measures the labels alike.
QFont font(const QStringList& families, int pixelSize, QFont::Weight weight, QFont::StyleHint hint)
{
    QFont font(families.front());
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleHint(hint);
    // A desktop set to full hinting may round the advances away from the
    // font's own, which the labels' widths count on.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The file of the family's bitmap face in the folders fontconfig reads (the
// system's, $XDG_DATA_HOME/fonts); empty when none has it. Read from each
// folder's cache, not asked of fontconfig's lists: Debian's configuration
// rejects bitmap fonts from those (70-no-bitmaps.conf).
QString bitmapFontFile(const QString& family)
{
    QString file;
    FcConfig* config = FcConfigGetCurrent();
    FcStrList* folders = FcConfigGetFontDirs(config);
    const QByteArray name = family.toUtf8();
    while (const FcChar8* folder = folders && file.isEmpty() ? FcStrListNext(folders) : nullptr) {
        FcCache* cache = FcDirCacheRead(folder, FcFalse, config);
        FcFontSet* fonts = cache ? FcCacheCopySet(cache) : nullptr;
        for (int i = 0; fonts && i < fonts->nfont && file.isEmpty(); ++i) {
            FcChar8* found = nullptr;
            FcBool scalable = FcTrue;
            FcChar8* path = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &found) == FcResultMatch &&
                name == reinterpret_cast<const char*>(found) &&
                FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable &&
                FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
                file = QString::fromUtf8(reinterpret_cast<const char*>(path));
        }
        if (fonts)
            FcFontSetDestroy(fonts);
        if (cache)
            FcDirCacheUnload(cache);
    }
    if (folders)
        FcStrListDone(folders);
    return file;
}

// Found by family in fontconfig's folders, else in fonts-wine's own, and
// loaded from its file. Missing, it is said once on standard error, not in
// a box: the game plays on with Liberation Sans, only wider.
bool hasBitmapSans()
{
    static const bool found = [] {
        for (const QString& file : {bitmapFontFile(kBitmapSans), QString::fromLatin1(kBitmapSansFile)}) {
            if (!file.isEmpty() && QFontDatabase::addApplicationFont(file) >= 0 &&
                QFontDatabase::hasFamily(kBitmapSans))
                return true;
        }
        std::fputs(
            "vinkora: the font MS Sans Serif is not installed, the windows use Liberation Sans: "
            "install the package fonts-wine\n",
            stderr);
        return false;
    }();
    return found;
}

}  // namespace

QFont labelFont()
{
    // Liberation Serif has Times New Roman's metrics: at 36 px bold a space
    // is 9 px and a digit 18 px, which the score label's width counts on.
    return font({QStringLiteral("Liberation Serif")}, 36, QFont::Bold, QFont::Serif);
}

QFont windowFont(int pixelSize)
{
    if (pixelSize == kBitmapSansHeight && hasBitmapSans()) {
        QFont bitmap = font({kBitmapSans, kScalableSans}, pixelSize, QFont::Normal, QFont::SansSerif);
        // Its pixels as they are, never smoothed.
        bitmap.setStyleStrategy(QFont::NoAntialias);
        return bitmap;
    }
    return font({kScalableSans}, pixelSize, QFont::Normal, QFont::SansSerif);
}

QFont controlsFont(int scale, qreal devicePixelRatio)
{
    if (scale == 1 && devicePixelRatio == 1.0)
        return windowFont();
    return font({kScalableSans}, kBitmapSansHeight * scale, QFont::Normal, QFont::SansSerif);
}

bool isBitmapFont(const QFont& font)
{
    return !QFontDatabase::isScalable(QFontInfo(font).family());
}

}  // namespace vinkora
