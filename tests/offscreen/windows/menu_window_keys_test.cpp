// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and the menu's windows: F1 opens the help window from the board and
// nothing while a modal window or an error box is open; Enter, Space, the
// button and the close box close the help and about windows alike, Escape
// does not.

#include <QApplication>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <typeindex>

#include "menu_windows.h"
#include "modal_script.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/error_box.h"
#include "ui/toolkit/error_handler.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/help_window.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

// A key as the window system delivers it: to the window with the focus.
void press(QWindow* window, Qt::Key key)
{
    QTest::keyClick(window, key);
}

// Qt counts a dialog as active while its owner is; wait for the window
// itself to be the active one.
void activate(QWidget& window)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 3000));
}

struct Opener {
    const char* name;
    std::function<void(MainWindow&)> open;
    std::type_index kind;
};

void PrintTo(const Opener& row, std::ostream* out)
{
    *out << row.name;
}

const Opener kOpeners[] = {
    {"helpByF1", [](MainWindow& form) { press(form.windowHandle(), Qt::Key_F1); }, typeid(HelpWindow)},
    {"about", [](MainWindow& form) { form.aboutItem->trigger(); }, typeid(AboutWindow)},
    {"bestFive", [](MainWindow& form) { form.bestFiveItem->trigger(); }, typeid(BestFiveWindow)},
    {"errorBox", [](MainWindow&) { showError("Cannot open file paveiksliukai\\chem16.bmp"); }, typeid(ErrorBox)},
};

class F1UnderAModalWindow : public ::testing::TestWithParam<Opener> {};

TEST_P(F1UnderAModalWindow, OpensNothingMore)
{
    WindowRig rig;
    MainWindow& form = rig.open();
    activate(form);
    ModalScript script;
    script.then([&form](QDialog& window) {
        activate(window);
        // Typed into the open window, and even if it reached the main window.
        press(window.windowHandle(), Qt::Key_F1);
        press(form.windowHandle(), Qt::Key_F1);
        QTest::qWait(20);
        window.close();
    });
    GetParam().open(form);
    ASSERT_EQ(script.openings().size(), 1u);
    EXPECT_EQ(script.openings()[0].kind, GetParam().kind);
    EXPECT_EQ(script.unexpected() + script.leftOpen(), 0);

    // Back on the board, F1 opens the help window again.
    activate(form);
    script.then([](QDialog& window) { window.close(); });
    press(form.windowHandle(), Qt::Key_F1);
    ASSERT_EQ(script.openings().size(), 2u);
    EXPECT_EQ(script.openings()[1].kind, std::type_index(typeid(HelpWindow)));
}

INSTANTIATE_TEST_SUITE_P(Windows, F1UnderAModalWindow, ::testing::ValuesIn(kOpeners),
                         [](const auto& param) { return std::string(param.param.name); });

struct CloseWay {
    const char* name;
    std::function<void(InfoWindow&)> act;
    bool closes;
};

void PrintTo(const CloseWay& row, std::ostream* out)
{
    *out << row.name;
}

const CloseWay kCloseWays[] = {
    {"button", [](InfoWindow& w) { QTest::mouseClick(w.okButton, Qt::LeftButton); }, true},
    {"enter", [](InfoWindow& w) { press(w.windowHandle(), Qt::Key_Return); }, true},
    {"keypadEnter", [](InfoWindow& w) { press(w.windowHandle(), Qt::Key_Enter); }, true},
    {"space", [](InfoWindow& w) { press(w.windowHandle(), Qt::Key_Space); }, true},
    // As the window system closes it when its close box is clicked.
    {"closeBox", [](InfoWindow& w) { w.windowHandle()->close(); }, true},
    {"escape", [](InfoWindow& w) { press(w.windowHandle(), Qt::Key_Escape); }, false},
};

class ClosingAnInfoWindow : public ::testing::TestWithParam<std::tuple<MenuWindow, CloseWay>> {};

TEST_P(ClosingAnInfoWindow, ClosesOrNotAndEveryWayHasTheSameEffectOnTheGame)
{
    const auto& [command, way] = GetParam();
    WindowRig rig;
    MainWindow& form = rig.open();
    rig.clickCell(1);
    const GameState before = rig.state;

    ModalScript script;
    script.then([&way = way](QDialog& dialog) {
        auto& window = dynamic_cast<InfoWindow&>(dialog);
        activate(window);
        EXPECT_EQ(QApplication::focusWidget(), window.okButton);
        way.act(window);
        QTest::qWait(20);
        EXPECT_EQ(window.isVisible(), !way.closes);
        if (window.isVisible())
            window.windowHandle()->close();
    });
    (form.*command.command)->trigger();

    ASSERT_EQ(script.openings().size(), 1u);
    EXPECT_EQ(script.unexpected() + script.leftOpen(), 0);
    EXPECT_TRUE(form.clock.enabled());
    EXPECT_EQ(form.clockLabel->caption(), "0    ");
    EXPECT_EQ(rig.state.Score, before.Score);
    EXPECT_EQ(rig.state.FirstPick, before.FirstPick);
    EXPECT_EQ(rig.state.CurrentCell, before.CurrentCell);
    EXPECT_EQ(rig.state.PairsFound, before.PairsFound);
    EXPECT_TRUE(rig.errors.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingAnInfoWindow,
                         ::testing::Combine(::testing::ValuesIn(kInfoWindows), ::testing::ValuesIn(kCloseWays)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace vinkora::testing
