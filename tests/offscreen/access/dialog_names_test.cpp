// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the best-five, help and about windows as a screen reader
// reads them: every label, button and box has a name; a button's is its text.

#include <QAccessible>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "offscreen/windows/best_five_rig.h"
#include "ui/windows/about_window.h"
#include "ui/windows/help_window.h"

namespace vinkora::testing {
namespace {

// Opens the windows one after another from a parameter and checks that the labels, buttons and
// boxes found in each have a name to read aloud. A parameter carries a function and not a finished
// window, so the window is built inside the test, after the rig's table and last result are set.
// collect then flattens the accessibility tree into the list that the test checks.
struct Dialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>(BestFiveRig&)> make;
};

// GoogleTest finds this by argument lookup and prints the window's name for a parameter; it has to
// stay in the namespace of Dialog.
void PrintTo(const Dialog& dialog, std::ostream* out)
{
    *out << dialog.name;
}

class DialogNames : public ::testing::TestWithParam<Dialog> {};

// Goes down into every child, listed or not, so a label inside a plain container is found too. A
// parent comes before its children.
void collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& controls)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        const QAccessible::Role role = child->role();
        if (role == QAccessible::StaticText || role == QAccessible::Button || role == QAccessible::EditableText)
            controls.push_back(child);
        collect(child, controls);
    }
}

TEST_P(DialogNames, EveryLabelButtonAndBoxIsNamed)
{
    BestFiveRig rig;
    rig.table(kResetTable);
    rig.lastResult("");
    const std::unique_ptr<QDialog> dialog = GetParam().make(rig);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog.get());
    EXPECT_FALSE(window->text(QAccessible::Name).isEmpty());

    std::vector<QAccessibleInterface*> controls;
    collect(window, controls);
    int buttons = 0;
    for (QAccessibleInterface* control : controls) {
        const QString name = control->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << control->object()->objectName().toStdString();
        // Only push buttons must be named exactly by their text; for other controls a name that is
        // not blank will do.
        if (auto* button = qobject_cast<QPushButton*>(control->object())) {
            ++buttons;
            EXPECT_EQ(name, button->text());
        }
    }
    // Without these floors an empty tree would pass, as the loop above would check nothing.
    EXPECT_GE(buttons, 1);
    EXPECT_GE(controls.size(), 3U);
}

// The banner is a picture of the game's name; the reader says it.
TEST(DialogNames, TheAboutBannerIsNamedAfterTheGame)
{
    const TOKBottomDlg1 about;
    auto* banner = about.findChild<QWidget*>("ProgramIcon");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(banner)->text(QAccessible::Name), "Vinkora");
}

// The last function supplies the suffix of each test's name, such as Help.
INSTANTIATE_TEST_SUITE_P(
    Windows, DialogNames,
    ::testing::Values(Dialog{"BestFive", [](BestFiveRig& rig) { return std::make_unique<TOKRightDlg>(rig.results); }},
                      Dialog{"Help", [](BestFiveRig&) { return std::make_unique<TOKBottomDlg>(); }},
                      Dialog{"About", [](BestFiveRig&) { return std::make_unique<TOKBottomDlg1>(); }}),
    [](const ::testing::TestParamInfo<Dialog>& dialog) { return std::string(dialog.param.name); });

}  // namespace
}  // namespace vinkora::testing
