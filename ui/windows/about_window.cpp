// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/about_window.h"

#include <QPainter>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/zoom.h"

// Where players may write and look: a packager sets them for the build.
#if !defined(VINKORA_CONTACT_EMAIL) || !defined(VINKORA_WEB_ADDRESS)
#error "VINKORA_CONTACT_EMAIL and VINKORA_WEB_ADDRESS come from the build settings"
#endif

namespace vinkora {

StretchedPicture::StretchedPicture(QWidget* parent) : QWidget(parent) {}

void StretchedPicture::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void StretchedPicture::paintEvent(QPaintEvent*)
{
    // Stretched to its place at 1x; the zoom enlarges that.
    PaintEnlarged(*this, [this](QPainter& painter, const QRect& plain) {
        painter.drawImage(plain.topLeft(), StretchedPlainly(picture_, plain.size()));
    });
}

namespace {

constexpr int kClientWidth = 313;
constexpr QRect kProgramIcon{16, 16, 281, 61};

enum class Face { Regular, Bold, Country };

struct Line {
    AutoSizeLabel* AboutWindow::*label;
    const char* name;
    int top;
    int height;
    Face face;
    QColor colour;     // none: the window-text colour
    const char* text;  // UTF-8
};

// In the order the window declares them.
const Line kLines[] = {
    {&AboutWindow::ProductName, "ProductName", 80, 13, Face::Bold, QColor(0, 0, 0), "Žaidimo pavadinimas: Vinkora."},
    {&AboutWindow::Version, "Version", 104, 13, Face::Bold, {}, "Versija 1.0"},
    {&AboutWindow::Author, "Author", 128, 13, Face::Bold, {}, "Autoriai: Vinkoros kūrėjų komanda"},
    {&AboutWindow::purposeLabel, "purposeLabel", 152, 13, Face::Bold, {}, "Žaidimas lavina atmintį ir dėmesį."},
    {&AboutWindow::emailLabel, "emailLabel", 176, 13, Face::Regular, QColor(255, 0, 0),
     "El. paštas: " VINKORA_CONTACT_EMAIL},
    {&AboutWindow::countryLabel, "countryLabel", 224, 19, Face::Country, {}, "Lietuva"},
    {&AboutWindow::freewareLabel, "freewareLabel", 256, 13, Face::Regular, QColor(0, 128, 0), "Freeware Version"},
    {&AboutWindow::webAddressLabel, "webAddressLabel", 200, 13, Face::Regular, QColor(0, 0, 255), VINKORA_WEB_ADDRESS},
};

QFont fontOf(Face face)
{
    if (face == Face::Country) {
        // Times New Roman, bold, 16 px: the labels' serif stand-in, smaller.
        QFont font = labelFont();
        font.setPixelSize(16);
        return font;
    }
    QFont font = windowFont();
    font.setBold(face == Face::Bold);
    return font;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner)
    : InfoWindow(owner, {"aboutWindow", "Apie žaidimą", kClientSize, {119, 292, 75, 25}, {8, 8, 297, 273}})
{
    // The system's window colour and window-text colour: those of text
    // fields (Qt's base and text), not of dialogs.
    setBackground(palette().color(QPalette::Base));
    const QColor windowText = palette().color(QPalette::Text);

    ProgramIcon = new StretchedPicture(this);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setAccessibleName(QStringLiteral("Vinkora"));  // the banner shows the game's name
    Place(*ProgramIcon, kProgramIcon);
    ProgramIcon->setPicture(QImage(QStringLiteral(":/pictures/banner.bmp")));

    for (const Line& line : kLines) {
        auto* label = new AutoSizeLabel(this);
        label->setObjectName(QString::fromLatin1(line.name));
        label->setFont(fontOf(line.face));
        label->setColours(line.colour.isValid() ? line.colour : windowText, background());
        Place(*label, {0, line.top, 0, line.height});
        label->setCaption(QString::fromUtf8(line.text));
        // Centred: the left edge at half the room the text leaves, rounded down.
        MovePlace(*label, {(kClientWidth - label->textWidth()) / 2, line.top});
        this->*line.label = label;
    }
}

}  // namespace vinkora
