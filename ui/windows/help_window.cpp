// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/help_window.h"

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

const QColor kGreen{0, 128, 0};
const QColor kYellow{255, 255, 0};
constexpr int kLineLeft = 24;
constexpr int kLineHeight = 13;

struct Line {
    AutoSizeLabel* HelpWindow::*label;
    const char* name;
    int top;
    const char* text;  // UTF-8
};

// Each line is its own label: the words broken across lines stay broken, and
// the double spaces after "dar" and "Jeigu" are part of the text.
const Line kLines[] = {
    {&HelpWindow::line1, "line1", 16, "Kairiu pelės klavišu bakstelėkite ant vieno iš mygtukų, at -"},
    {&HelpWindow::line2, "line2", 40, "asivers paveikslėlis, tai pakartokite dar  kartą ant kito myg-"},
    {&HelpWindow::line3, "line3", 64, "uko ir jei paveikslėliai sutampa gauni tris taškus. Jeigu  pa-"},
    {&HelpWindow::line4, "line4", 88, "veikslėliai nesutampa prarandi vieną tašką, ir atversti pa-"},
    {&HelpWindow::line5, "line5", 112, "veikslėliai užsiverčia. Žaidimo tikslas atversti visus paveik-"},
    {&HelpWindow::line6, "line6", 136, "ėlius. Sėkmės!"},
};

}  // namespace

HelpWindow::HelpWindow(QWidget* owner)
    : InfoWindow(owner, {"helpWindow", "Kaip žaisti", kClientSize, {119, 180, 75, 25}, {8, 8, 297, 153}})
{
    setBackground(kGreen);
    for (const Line& line : kLines) {
        auto* label = new AutoSizeLabel(this);
        label->setObjectName(QString::fromLatin1(line.name));
        // Drawn on the window's own green, not over it: where MS Sans Serif
        // is missing its stand-in is a little wider, and the longest lines
        // reach the frame's right edge, which is to stay whole.
        label->setColours(kYellow, Qt::transparent);
        Place(*label, {kLineLeft, line.top, 0, kLineHeight});
        label->setCaption(QString::fromUtf8(line.text));
        this->*line.label = label;
    }
}

}  // namespace vinkora
