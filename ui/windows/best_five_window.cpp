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
using Slot = std::variant<EtchedFrame * TOKRightDlg::*, AutoSizeLabel * TOKRightDlg::*, NameBox * TOKRightDlg::*,
                          QPushButton * TOKRightDlg::*>;

struct Control {
    Slot slot;
    const char* name;
    int left, top, width, height;  // labels take the width of their text
    const char* caption;           // UTF-8
    Face face = Face::Window;
};

// The window definition, in its order.
const Control kControls[] = {
    {&TOKRightDlg::Bevel1, "Bevel1", 62, 64, 197, 153, ""},
    {&TOKRightDlg::Label1, "Label1", 12, 16, 298, 32, "Geriausių Penketukas", Face::Title},
    {&TOKRightDlg::Label2, "Label2", 104, 72, 33, 13, "Vardas"},
    {&TOKRightDlg::Label3, "Label3", 168, 72, 32, 13, "Taškai"},
    {&TOKRightDlg::Label4, "Label4", 224, 72, 31, 13, "Laikas"},
    {&TOKRightDlg::Label5, "Label5", 72, 72, 14, 13, "Nr."},
    {&TOKRightDlg::Label6, "Label6", 72, 96, 9, 13, "1."},
    {&TOKRightDlg::Label7, "Label7", 72, 120, 9, 13, "2."},
    {&TOKRightDlg::Label8, "Label8", 72, 144, 9, 13, "3."},
    {&TOKRightDlg::Label9, "Label9", 72, 168, 9, 13, "4."},
    {&TOKRightDlg::Label10, "Label10", 72, 192, 9, 13, "5."},
    {&TOKRightDlg::Edit1, "Edit1", 104, 192, 57, 21, ""},
    {&TOKRightDlg::Button1, "Button1", 32, 232, 113, 25, "Gerai"},
    {&TOKRightDlg::vardas1, "vardas1", 107, 96, 38, 13, "vardas1"},
    {&TOKRightDlg::vardas2, "vardas2", 107, 120, 38, 13, "vardas1"},
    {&TOKRightDlg::vardas3, "vardas3", 107, 144, 38, 13, "vardas1"},
    {&TOKRightDlg::Vardas4, "Vardas4", 107, 168, 38, 13, "vardas1"},
    {&TOKRightDlg::vardas5, "vardas5", 107, 192, 38, 13, "vardas1"},
    {&TOKRightDlg::taskai1, "taskai1", 168, 96, 34, 13, "taskai1"},
    {&TOKRightDlg::taskai2, "taskai2", 168, 120, 34, 13, "taskai1"},
    {&TOKRightDlg::taskai3, "taskai3", 168, 144, 34, 13, "taskai1"},
    {&TOKRightDlg::taskai4, "taskai4", 168, 168, 34, 13, "taskai1"},
    {&TOKRightDlg::taskai5, "taskai5", 168, 192, 34, 13, "taskai1"},
    {&TOKRightDlg::laikas1, "laikas1", 224, 96, 33, 13, "laikas1"},
    {&TOKRightDlg::laikas2, "laikas2", 224, 120, 33, 13, "laikas1"},
    {&TOKRightDlg::laikas3, "laikas3", 224, 144, 33, 13, "laikas1"},
    {&TOKRightDlg::laikas4, "laikas4", 224, 168, 33, 13, "laikas1"},
    {&TOKRightDlg::laikas5, "laikas5", 224, 192, 33, 13, "laikas1"},
    {&TOKRightDlg::Button2, "Button2", 176, 232, 113, 25, "Panaikinti penketuką"},
};

using RowLabels = std::array<AutoSizeLabel * TOKRightDlg::*, kRowCount>;
constexpr RowLabels kNameLabels = {&TOKRightDlg::vardas1, &TOKRightDlg::vardas2, &TOKRightDlg::vardas3,
                                   &TOKRightDlg::Vardas4, &TOKRightDlg::vardas5};
constexpr RowLabels kPointsLabels = {&TOKRightDlg::taskai1, &TOKRightDlg::taskai2, &TOKRightDlg::taskai3,
                                     &TOKRightDlg::taskai4, &TOKRightDlg::taskai5};
constexpr RowLabels kTimeLabels = {&TOKRightDlg::laikas1, &TOKRightDlg::laikas2, &TOKRightDlg::laikas3,
                                   &TOKRightDlg::laikas4, &TOKRightDlg::laikas5};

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
    return std::holds_alternative<NameBox * TOKRightDlg::*>(slot) ||
           std::holds_alternative<QPushButton * TOKRightDlg::*>(slot);
}

}  // namespace

TOKRightDlg::TOKRightDlg(WonResults& results, QWidget* owner)
    : QDialog(owner), results_(results), v_(results.variables())
{
    setObjectName("OKRightDlg");
    SetDialogFrame(*this, QStringLiteral("Geriausi"), kClientSize);
    buildControls();
    // A name too wide for its column is drawn at its size and cut before the
    // first letter that would reach where the points begin, so it never hides
    // the score and no letter shows in part; the name itself is kept whole.
    for (int row = 1; row <= kRowCount; ++row) {
        AutoSizeLabel& name = *nameLabel(row);
        name.setRoom(PlaceOf(*pointsLabel(row)).x() - kNameGap - PlaceOf(name).x());
    }
    Button2->hide();
    QWidget::setTabOrder(Edit1, Button1);
    QWidget::setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, [this] {
        guarded([this] { button1click(); });
        done(kOkModalResult);  // closes also when the write failed
    });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });

    // A failure is reported and the window is made all the same.
    guarded([this] { forumas(); });
}

void TOKRightDlg::buildControls()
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

AutoSizeLabel* TOKRightDlg::nameLabel(int row) const
{
    return this->*kNameLabels.at(rowIndex(row));
}
AutoSizeLabel* TOKRightDlg::pointsLabel(int row) const
{
    return this->*kPointsLabels.at(rowIndex(row));
}
AutoSizeLabel* TOKRightDlg::timeLabel(int row) const
{
    return this->*kTimeLabels.at(rowIndex(row));
}

void TOKRightDlg::forumas()
{
    LoadResults();
    if (v_.LastScore < 1) {
        Edit1->hide();
        Button2->show();
    }
    if (v_.LastScore > 0)
        MovePlace(*Button1, {kOkLeftWithResult, PlaceOf(*Button1).y()});
}

void TOKRightDlg::LoadResults()
{
    offer_ = results_.offer();
    if (offer_.takenIn) {
        MovePlace(*Edit1, {PlaceOf(*Edit1).x(), PlaceOf(*nameLabel(v_.NewRank)).y()});
        Edit1->show();
    } else {
        Edit1->hide();
    }
    showTable();
}

void TOKRightDlg::showTable()
{
    for (int row = 1; row <= kRowCount; ++row) {
        const ResultRow& shown = v_.Rows[rowIndex(row)];
        nameLabel(row)->setCaption(NameText(shown.name));
        pointsLabel(row)->setCaption(QString::number(shown.points));
        timeLabel(row)->setCaption(QString::number(shown.seconds));
    }
}

void TOKRightDlg::button1click()
{
    results_.save(offer_, NameBytes(Edit1->text()));
}

void TOKRightDlg::Button2Click()
{
    Edit1->hide();
    try {
        results_.reset();
    } catch (...) {
        showTable();  // the reset table, also when its write failed
        throw;
    }
    showTable();
}

void TOKRightDlg::keyPressEvent(QKeyEvent* event)
{
    // No default and no cancel button: Enter and Escape do nothing here.
    const int key = event->key();
    if (event->matches(QKeySequence::Cancel) || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOKRightDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CentreOnScreen(*this);
    focusFirstInTabOrder();
}

void TOKRightDlg::focusFirstInTabOrder()
{
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace vinkora
