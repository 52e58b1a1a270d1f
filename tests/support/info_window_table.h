// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The help and about windows as their layout tables give them, for checking a
// window against: its controls, texts byte for byte, places, fonts, colours.

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <vector>

namespace vinkora::testing {

// The layouts below fill these fields by position, so a moved field must move in their rows too.
// clientAreaFault quotes name in its messages and allows text pixels only in the rectangle made of
// top, height and the measured width of text.
struct ExpectedLine {
    const char* name;
    int top;
    int height;
    const char* text;  // UTF-8
    const char* family;
    int pixelSize;
    bool bold;
    QColor colour;
};

// Rectangles are x, y, width, height within the client area, and QRect's right and bottom are
// inclusive: the help bevel {8, 8, 297, 153} ends at column 304 and row 160, which leaves 8 pixels
// on either side of 313.
struct ExpectedWindow {
    const char* name;
    const char* caption;  // UTF-8
    QSize client;
    QColor background;
    QRect okButton;
    QRect bevel;
    QRect banner;  // empty: none
    // Any negative value centres, since lineRect tests for >= 0; otherwise the lines share this
    // left edge and the centring check is left out.
    int lineLeft;  // -1: every line centred, at (313 - text width) / 2
    std::vector<ExpectedLine> lines;
};

// Both the help window's background and the ink of freewareLabel, so a change here alters both
// checks.
inline const QColor kGreen{0, 128, 0};
inline const QColor kYellow{255, 255, 0};

inline ExpectedWindow helpWindowLayout()
{
    const char* const sans = "MS Sans Serif";
    // Lines start 24 pixels apart and are 13 high: line1 takes rows 16 to 28, line2 starts at 40,
    // and no two rectangles overlap. Double spaces count, as they widen a line's rectangle. The
    // split before "aidimo" keeps the hex escape from taking in its "a".
    return {"help",
            "Kaip žaisti",
            {313, 214},
            kGreen,
            {119, 180, 75, 25},
            {8, 8, 297, 153},
            {},
            24,
            {
                {"line1", 16, 13,
                 "Kairiu pel\xC4\x97s klavi\xC5\xA1u bakstel\xC4\x97kite ant vieno i\xC5\xA1 "
                 "mygtuk\xC5\xB3, at -",
                 sans, 11, false, kYellow},
                {"line2", 40, 13, "asivers paveiksl\xC4\x97lis, tai pakartokite dar  kart\xC4\x85 ant kito myg-", sans,
                 11, false, kYellow},
                {"line3", 64, 13, "uko ir jei paveiksl\xC4\x97liai sutampa gauni tris ta\xC5\xA1kus. Jeigu  pa-", sans,
                 11, false, kYellow},
                {"line4", 88, 13,
                 "veiksl\xC4\x97liai nesutampa prarandi vien\xC4\x85 ta\xC5\xA1k\xC4\x85, ir "
                 "atversti pa-",
                 sans, 11, false, kYellow},
                {"line5", 112, 13,
                 "veiksl\xC4\x97liai u\xC5\xBEsiver\xC4\x8Dia. \xC5\xBD"
                 "aidimo tikslas "
                 "atversti visus paveik-",
                 sans, 11, false, kYellow},
                {"line6", 136, 13, "\xC4\x97lius. S\xC4\x97km\xC4\x97s!", sans, 11, false, kYellow},
            }};
}

inline ExpectedWindow aboutWindowLayout()
{
    const char* const sans = "MS Sans Serif";
    const char* const serif = "Liberation Serif";  // Times New Roman's stand-in
    // The system's window and window-text colours: a text field's.
    const QPalette system = QApplication::palette();
    // Read at each call, so the window must be drawn under the same palette.
    const QColor text = system.color(QPalette::Text);
    // The banner's 61 rows are compared one to one with the picture's; only its columns are
    // scaled, to 281.
    return {
        "about",
        "Apie žaidimą",
        {313, 322},
        system.color(QPalette::Base),
        {119, 292, 75, 25},
        {8, 8, 297, 273},
        {16, 16, 281, 61},
        -1,
        {
            {"ProductName", 80, 13,
             "\xC5\xBD"
             "aidimo pavadinimas: Vinkora.",
             sans, 11, true, QColor(0, 0, 0)},
            {"Version", 104, 13, "Versija 1.0", sans, 11, true, text},
            {"Author", 128, 13,
             "Autoriai: Vinkoros k\xC5\xAB"
             "r\xC4\x97j\xC5\xB3 komanda",
             sans, 11, true, text},
            {"purposeLabel", 152, 13,
             "\xC5\xBD"
             "aidimas lavina atmint\xC4\xAF ir d\xC4\x97mes\xC4\xAF.",
             sans, 11, true, text},
            {"emailLabel", 176, 13, "El. pa\xC5\xA1tas: " VINKORA_CONTACT_EMAIL, sans, 11, false, QColor(255, 0, 0)},
            {"webAddressLabel", 200, 13, VINKORA_WEB_ADDRESS, sans, 11, false, QColor(0, 0, 255)},
            {"countryLabel", 224, 19, "Lietuva", serif, 16, true, text},
            {"freewareLabel", 256, 13, "Freeware Version", sans, 11, false, kGreen},
        }};
}

}  // namespace vinkora::testing
