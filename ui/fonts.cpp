#include "fonts.h"

namespace vinkora {

namespace {

// Asked for by family name, not left to the system's aliases, so that every
// machine measures the labels alike.
QFont font(const QString& family, int pixelSize, QFont::Weight weight, QFont::StyleHint hint)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleHint(hint);
    // A desktop set to full hinting may round the advances away from the
    // font's own, which the labels' widths count on.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

QFont labelFont()
{
    // Liberation Serif has Times New Roman's metrics: at 36 px bold a space
    // is 9 px and a digit 18 px, which the score label's width counts on.
    return font(QStringLiteral("Liberation Serif"), 36, QFont::Bold, QFont::Serif);
}

QFont windowFont()
{
    // MS Sans Serif, a bitmap font, has no metric twin here; Liberation Sans
    // is a plain sans serif of about its size.
    return font(QStringLiteral("Liberation Sans"), 11, QFont::Normal, QFont::SansSerif);
}

}  // namespace vinkora
