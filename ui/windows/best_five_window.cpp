// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/best_five_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <type_traits>
#include <variant>

#include "results/names.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/error_handler.h"
#include "ui/toolkit/etched_frame.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/name_box.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

constexpr int kOkLeftWithResult = 104;  // under the middle of the table
constexpr int kOkModalResult = 2;       // cancel: nobody looks at it
constexpr int kNameGap = 4;             // the least room between a name and its row's points
const QColor kTitleRed{255, 0, 0};

enum class Face { Window, Title };

// The member a control is kept in; its type is the control's kind.
using Slot = std::variant<EtchedFrame * BestFiveWindow::*, AutoSizeLabel * BestFiveWindow::*,
                          NameBox * BestFiveWindow::*, QPushButton * BestFiveWindow::*>;

struct Control {
    Slot slot;
    const char* name;
    int left, top, width, height;  // labels take the width of their text
    const char* caption;           // UTF-8
    Face face = Face::Window;
};

// The window's layout table, in its order of controls.
const Control kControls[] = {
    {&BestFiveWindow::etchedFrame, "etchedFrame", 62, 64, 197, 153, ""},
    {&BestFiveWindow::titleLabel, "titleLabel", 12, 16, 298, 32, "Geriausių Penketukas", Face::Title},
    {&BestFiveWindow::nameHeading, "nameHeading", 104, 72, 33, 13, "Vardas"},
    {&BestFiveWindow::pointsHeading, "pointsHeading", 168, 72, 32, 13, "Taškai"},
    {&BestFiveWindow::timeHeading, "timeHeading", 224, 72, 31, 13, "Laikas"},
    {&BestFiveWindow::rankHeading, "rankHeading", 72, 72, 14, 13, "Nr."},
    {&BestFiveWindow::rank1Label, "rank1Label", 72, 96, 9, 13, "1."},
    {&BestFiveWindow::rank2Label, "rank2Label", 72, 120, 9, 13, "2."},
    {&BestFiveWindow::rank3Label, "rank3Label", 72, 144, 9, 13, "3."},
    {&BestFiveWindow::rank4Label, "rank4Label", 72, 168, 9, 13, "4."},
    {&BestFiveWindow::rank5Label, "rank5Label", 72, 192, 9, 13, "5."},
    {&BestFiveWindow::nameBox, "nameBox", 104, 192, 57, 21, ""},
    {&BestFiveWindow::okButton, "okButton", 32, 232, 113, 25, "Gerai"},
    {&BestFiveWindow::name1Label, "name1Label", 107, 96, 38, 13, "vardas1"},
    {&BestFiveWindow::name2Label, "name2Label", 107, 120, 38, 13, "vardas1"},
    {&BestFiveWindow::name3Label, "name3Label", 107, 144, 38, 13, "vardas1"},
    {&BestFiveWindow::name4Label, "name4Label", 107, 168, 38, 13, "vardas1"},
    {&BestFiveWindow::name5Label, "name5Label", 107, 192, 38, 13, "vardas1"},
    {&BestFiveWindow::points1Label, "points1Label", 168, 96, 34, 13, "taskai1"},
    {&BestFiveWindow::points2Label, "points2Label", 168, 120, 34, 13, "taskai1"},
    {&BestFiveWindow::points3Label, "points3Label", 168, 144, 34, 13, "taskai1"},
    {&BestFiveWindow::points4Label, "points4Label", 168, 168, 34, 13, "taskai1"},
    {&BestFiveWindow::points5Label, "points5Label", 168, 192, 34, 13, "taskai1"},
    {&BestFiveWindow::time1Label, "time1Label", 224, 96, 33, 13, "laikas1"},
    {&BestFiveWindow::time2Label, "time2Label", 224, 120, 33, 13, "laikas1"},
    {&BestFiveWindow::time3Label, "time3Label", 224, 144, 33, 13, "laikas1"},
    {&BestFiveWindow::time4Label, "time4Label", 224, 168, 33, 13, "laikas1"},
    {&BestFiveWindow::time5Label, "time5Label", 224, 192, 33, 13, "laikas1"},
    {&BestFiveWindow::resetButton, "resetButton", 176, 232, 113, 25, "Panaikinti penketuką"},
};

using RowLabels = std::array<AutoSizeLabel * BestFiveWindow::*, kRowCount>;
constexpr RowLabels kNameLabels = {&BestFiveWindow::name1Label, &BestFiveWindow::name2Label,
                                   &BestFiveWindow::name3Label, &BestFiveWindow::name4Label,
                                   &BestFiveWindow::name5Label};
constexpr RowLabels kPointsLabels = {&BestFiveWindow::points1Label, &BestFiveWindow::points2Label,
                                     &BestFiveWindow::points3Label, &BestFiveWindow::points4Label,
                                     &BestFiveWindow::points5Label};
constexpr RowLabels kTimeLabels = {&BestFiveWindow::time1Label, &BestFiveWindow::time2Label,
                                   &BestFiveWindow::time3Label, &BestFiveWindow::time4Label,
                                   &BestFiveWindow::time5Label};

std::size_t rowIndex(int row)
{
    return static_cast<std::size_t>(row - 1);
}

// A name is one line of the file: no control character may enter it.
class NameValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (c.category() == QChar::Other_Control)
                return Invalid;
        return Acceptable;
    }
};

QFont titleFont()
{
    // MS Sans Serif has no strike this size: its stand-in draws it.
    QFont font = windowFont(27);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    return font;
}

void setUp(EtchedFrame&, const Control&) {}

void setUp(AutoSizeLabel& label, const Control& entry)
{
    if (entry.face == Face::Title) {
        label.setFont(titleFont());
        label.setColours(kTitleRed, label.palette().color(QPalette::Window));
    }
    label.setCaption(QString::fromUtf8(entry.caption));
}

void setUp(NameBox& edit, const Control&)
{
    edit.setValidator(new NameValidator(&edit));
    edit.setAccessibleName(QStringLiteral("Vardas"));  // what a screen reader calls the box, after its column
}

void setUp(QPushButton& button, const Control& entry)
{
    button.setText(QString::fromUtf8(entry.caption));
    // Neither the default nor the cancel button: Enter presses neither.
    button.setAutoDefault(false);
    button.setDefault(false);
}

bool isWindowed(const Slot& slot)
{
    return std::holds_alternative<NameBox * BestFiveWindow::*>(slot) ||
           std::holds_alternative<QPushButton * BestFiveWindow::*>(slot);
}

}  // namespace

BestFiveWindow::BestFiveWindow(WonResults& results, QWidget* owner)
    : FixedDialog(owner, QStringLiteral("Geriausi"), kClientSize), results_(results), v_(results.variables())
{
    setObjectName("bestFiveWindow");
    buildControls();
    // A name too wide for its column is drawn at its size and cut before the
    // first letter that would reach where the points begin, so it never hides
    // the score and no letter shows in part; the name itself is kept whole.
    for (int row = 1; row <= kRowCount; ++row) {
        AutoSizeLabel& name = *nameLabel(row);
        name.setRoom(PlaceOf(*pointsLabel(row)).x() - kNameGap - PlaceOf(name).x());
    }
    resetButton->hide();
    QWidget::setTabOrder(nameBox, okButton);
    QWidget::setTabOrder(okButton, resetButton);

    connect(okButton, &QPushButton::clicked, this, [this] {
        guarded([this] { OkClick(); });
        done(kOkModalResult);  // closes also when the write failed
    });
    connect(resetButton, &QPushButton::clicked, this, [this] { guarded([this] { ResetClick(); }); });

    // A failure is reported and the window is made all the same.
    guarded([this] { WindowCreated(); });
}

void BestFiveWindow::buildControls()
{
    // Windowed controls lie above the painted ones whatever their order, so
    // the name box covers the name label of the row it stands on.
    for (const bool windowed : {false, true}) {
        for (const Control& entry : kControls) {
            if (isWindowed(entry.slot) != windowed)
                continue;
            std::visit(
                [this, &entry](auto slot) {
                    using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(this->*slot)>>;
                    auto* widget = new Widget(this);
                    widget->setObjectName(QString::fromLatin1(entry.name));
                    Place(*widget, {entry.left, entry.top, entry.width, entry.height});
                    setUp(*widget, entry);
                    this->*slot = widget;
                },
                entry.slot);
        }
    }
}

AutoSizeLabel* BestFiveWindow::nameLabel(int row) const
{
    return this->*kNameLabels.at(rowIndex(row));
}
AutoSizeLabel* BestFiveWindow::pointsLabel(int row) const
{
    return this->*kPointsLabels.at(rowIndex(row));
}
AutoSizeLabel* BestFiveWindow::timeLabel(int row) const
{
    return this->*kTimeLabels.at(rowIndex(row));
}

void BestFiveWindow::WindowCreated()
{
    LoadResults();
    if (v_.LastScore < 1) {
        nameBox->hide();
        resetButton->show();
    }
    if (v_.LastScore > 0)
        MovePlace(*okButton, {kOkLeftWithResult, PlaceOf(*okButton).y()});
}

void BestFiveWindow::LoadResults()
{
    offer_ = results_.offer();
    if (offer_.takenIn) {
        MovePlace(*nameBox, {PlaceOf(*nameBox).x(), PlaceOf(*nameLabel(v_.NewRank)).y()});
        nameBox->show();
    } else {
        nameBox->hide();
    }
    showTable();
}

void BestFiveWindow::showTable()
{
    for (int row = 1; row <= kRowCount; ++row) {
        const ResultRow& shown = v_.Rows[rowIndex(row)];
        nameLabel(row)->setCaption(NameText(shown.name));
        pointsLabel(row)->setCaption(QString::number(shown.points));
        timeLabel(row)->setCaption(QString::number(shown.seconds));
    }
}

void BestFiveWindow::OkClick()
{
    results_.save(offer_, NameBytes(nameBox->text()));
}

void BestFiveWindow::ResetClick()
{
    nameBox->hide();
    try {
        results_.reset();
    } catch (...) {
        showTable();  // the reset table, also when its write failed
        throw;
    }
    showTable();
}

void BestFiveWindow::keyPressEvent(QKeyEvent* event)
{
    // No default button either: Enter does nothing here.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    FixedDialog::keyPressEvent(event);
}

void BestFiveWindow::shownByProgram()
{
    focusFirstInTabOrder();
}

void BestFiveWindow::focusFirstInTabOrder()
{
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace vinkora
