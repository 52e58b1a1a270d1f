// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/names.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include "results/result_row.h"

namespace vinkora {

namespace {

constexpr const char* kCodePage = "windows-1257";

// The code page's byte for one character, checked both ways: the converter
// would give a character it lacks as 1A, which ends a text file. A fresh
// converter each time, as one keeps failing after the first lacking character.
char byteOf(char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    QStringEncoder encoder(kCodePage);
    const QByteArray encoded = encoder.encode(text);
    if (encoder.hasError() || encoded.size() != 1)
        return '?';
    QStringDecoder decoder(kCodePage);
    const QString back = decoder.decode(encoded);
    return back == text ? encoded[0] : '?';
}

}  // namespace

std::string NameBytes(const QString& typed)
{
    std::string bytes;
    for (const char32_t character : typed.toUcs4()) {
        if (bytes.size() == kNameCapacity)
            break;
        if (QChar::category(character) == QChar::Other_Control)
            continue;  // CR, LF, tab and the rest would break the file's lines
        bytes.push_back(byteOf(character));
    }
    return bytes;
}

QString NameText(const std::string& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace vinkora
