// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows the help menu opens, each with its command: the one table
// that the tests of the clock's pause, the keys and the layout tables share.

#include <QAction>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <typeindex>

#include "support/info_window_table.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/help_window.h"
#include "ui/windows/main_window.h"

namespace vinkora::testing {

struct MenuWindow {
    const char* name;
    QAction* MainWindow::*command;
    std::type_index kind;
    // The help and about windows' layout tables and a fresh window of each;
    // empty for the best five.
    std::function<ExpectedWindow()> layout;
    std::function<std::unique_ptr<InfoWindow>(QWidget* owner)> make;
};

inline void PrintTo(const MenuWindow& row, std::ostream* out)
{
    *out << row.name;
}

inline const MenuWindow kMenuWindows[] = {
    {"help", &MainWindow::howToPlayItem, typeid(HelpWindow), helpWindowLayout,
     [](QWidget* owner) { return std::make_unique<HelpWindow>(owner); }},
    {"about", &MainWindow::aboutItem, typeid(AboutWindow), aboutWindowLayout,
     [](QWidget* owner) { return std::make_unique<AboutWindow>(owner); }},
    {"bestFive", &MainWindow::bestFiveItem, typeid(BestFiveWindow), {}, {}},
};

// The help and about windows: the first two.
inline constexpr std::span<const MenuWindow> kInfoWindows(kMenuWindows, 2);

}  // namespace vinkora::testing
