// SPDX-License-Identifier: GPL-3.0-or-later
// The rule for the windows the menu opens: the game clock pauses while one
// is open and afterwards runs on, from a fresh second, only if a game is
// under way; the flip-back goes on meanwhile. The same for all three.

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <typeindex>

#include "errors/error.h"
#include "menu_windows.h"
#include "modal_script.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/help_window.h"
#include "ui/windows/modal_pause.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

const char* const kBack = "paveiksliukai\\knopka.bmp";

// A mismatch of cells 1 and 3 waits to turn back; with one point left it
// takes the last one.
void mismatch(WindowRig& rig, std::int32_t score)
{
    rig.state.Score = score;
    rig.clickCell(1);
    rig.clickCell(3);
}

struct ClockCase {
    const char* name;
    std::function<void(WindowRig&)> before;  // the game up to the (first) opening
    std::function<void(WindowRig&)> inside;  // while the window is open
    int openings;                            // one after another, kBetween apart
    bool runsAfter;                          // the clock ticks again after closing
    std::function<void(WindowRig&)> after;   // more checks once closed
};

void PrintTo(const ClockCase& row, std::ostream* out)
{
    *out << row.name;
}

constexpr int kBetween = 450;  // ms: several openings within one second
void nothing(WindowRig&) {}

const ClockCase kClockCases[] = {
    {"beforeTheFirstCard", nothing, nothing, 1, false,
     [](WindowRig& rig) { EXPECT_EQ(rig.form->clockLabel->caption(), "0    "); }},
    // With 700 ms of the second run when it opens, and open for 500 ms: a
    // clock left running, or one that kept its part second, would tick inside.
    {"duringAGame",
     [](WindowRig& rig) {
         rig.clickCell(1);
         rig.state.ElapsedSeconds = 41;
         rig.form->ClockTick();
         ASSERT_EQ(rig.form->clockLabel->caption(), "42  ");
         QTest::qWait(700);
     },
     [](WindowRig& rig) {
         QTest::qWait(500);
         EXPECT_EQ(rig.form->clockLabel->caption(), "42  ");  // frozen
     },
     1, true,
     [](WindowRig& rig) {
         QElapsedTimer sinceClosing;
         sinceClosing.start();
         ASSERT_TRUE(QTest::qWaitFor([&] { return rig.form->clockLabel->caption() != "42  "; }, 3000));
         EXPECT_GE(sinceClosing.elapsed(), 980);  // a full second after closing
         EXPECT_EQ(rig.form->clockLabel->caption(), "43  ");
     }},
    {"afterAWin",
     [](WindowRig& rig) {
         rig.clickEveryCell();
         ASSERT_TRUE(rig.state.GameWon);
     },
     nothing, 1, false, nothing},
    {"afterALoss",
     [](WindowRig& rig) {
         mismatch(rig, 1);
         rig.form->FlipBackTick();
         rig.form->FlipBackTick();
         ASSERT_TRUE(rig.state.GameLost);
     },
     nothing, 1, false, nothing},
    // The flip-back timer runs on under the window: the cards turn back there.
    {"duringAFlipBack", [](WindowRig& rig) { mismatch(rig, 25); },
     [](WindowRig& rig) {
         EXPECT_TRUE(QTest::qWaitFor([&] { return rig.showsFile(3, kBack); }, 3000));
         EXPECT_TRUE(rig.showsFile(1, kBack));
         EXPECT_FALSE(rig.state.GameLost);
     },
     1, true, nothing},
    {"duringAFlipBackThatEndsTheGame", [](WindowRig& rig) { mismatch(rig, 1); },
     [](WindowRig& rig) {
         EXPECT_TRUE(QTest::qWaitFor([&] { return rig.state.GameLost; }, 3000));  // lost while open
         EXPECT_TRUE(rig.showsFile(3, kBack));
     },
     1, false, nothing},
    // Each opening drops the part second run: 1.35 s after the first card,
    // and no second counted yet.
    {"severalOpeningsWithinASecond", [](WindowRig& rig) { rig.clickCell(1); }, nothing, 3, true,
     [](WindowRig& rig) {
         QTest::qWait(kBetween);
         EXPECT_EQ(rig.form->clockLabel->caption(), "0    ");
     }},
};

class MenuWindowClock : public ::testing::TestWithParam<std::tuple<MenuWindow, ClockCase>> {};

TEST_P(MenuWindowClock, PausesWhileOpenAndRunsOnOnlyInAGame)
{
    const auto& [menuWindow, row] = GetParam();
    WindowRig rig;
    MainWindow& form = rig.open();
    row.before(rig);
    if (::testing::Test::HasFatalFailure())
        return;
    const GameState before = rig.state;
    const QString clockBefore = form.clockLabel->caption();

    ModalScript script;
    for (int opening = 0; opening < row.openings; ++opening) {
        if (opening > 0)
            QTest::qWait(kBetween);
        script.then([&](QDialog&) {
            EXPECT_FALSE(form.clock.enabled());
            // The board takes no input meanwhile.
            const std::int32_t cell = rig.state.CurrentCell;
            rig.clickCell(47);
            EXPECT_EQ(rig.state.CurrentCell, cell);
            row.inside(rig);
        });
        (form.*menuWindow.command)->trigger();
    }

    ASSERT_EQ(script.openings().size(), static_cast<std::size_t>(row.openings));
    for (const auto& opening : script.openings()) {
        EXPECT_EQ(opening.kind, menuWindow.kind);
        EXPECT_EQ(opening.owner, &form);
        EXPECT_TRUE(opening.window.isNull());  // destroyed on closing
    }
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(form.clock.enabled(), row.runsAfter);
    EXPECT_EQ(rig.state.ElapsedSeconds, before.ElapsedSeconds);
    EXPECT_EQ(form.clockLabel->caption(), clockBefore);
    row.after(rig);
}

INSTANTIATE_TEST_SUITE_P(AllThree, MenuWindowClock,
                         ::testing::Combine(::testing::ValuesIn(kMenuWindows), ::testing::ValuesIn(kClockCases)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

// A window that cannot be made or shown: reported, destroyed when it was
// made, and the clock stays stopped although a game is under way.
class UnshowableWindow : public QDialog {
public:
    explicit UnshowableWindow(QWidget* owner, bool& destroyed) : QDialog(owner), destroyed_(destroyed) {}
    ~UnshowableWindow() override { destroyed_ = true; }
    int exec() override { throw Error("The window cannot be shown"); }

private:
    bool& destroyed_;
};

TEST(MenuWindowRule, AFailureIsReportedAndLeavesTheClockStopped)
{
    struct Case {
        const char* name;
        std::function<QDialog*(QWidget* owner, bool& destroyed)> create;
        std::string message;
    };
    const Case cases[] = {
        {"made", [](QWidget*, bool&) -> QDialog* { throw Error("The window cannot be made"); },
         "The window cannot be made"},
        {"shown", [](QWidget* owner, bool& destroyed) { return new UnshowableWindow(owner, destroyed); },
         "The window cannot be shown"},
    };
    for (const Case& c : cases) {
        WindowRig rig;
        MainWindow& form = rig.open();
        rig.clickCell(1);
        ASSERT_TRUE(form.clock.enabled());
        bool destroyed = false;
        guarded([&] { ShowWithClockPaused(form.clock, rig.state, [&] { return c.create(&form, destroyed); }); });
        EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_FALSE(form.clock.enabled()) << c.name;
        EXPECT_EQ(destroyed, c.name == std::string("shown")) << c.name;
        EXPECT_TRUE(form.findChildren<QDialog*>().isEmpty()) << c.name;
        // The next card starts the clock again.
        rig.clickCell(2);
        EXPECT_TRUE(form.clock.enabled()) << c.name;
    }
}

}  // namespace
}  // namespace vinkora::testing
