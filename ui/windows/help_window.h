// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/windows/info_window.h"

namespace vinkora {

class AutoSizeLabel;

// The help window "Kaip žaisti": the rules in six fixed lines, yellow on
// green, inside the etched frame, and "Gerai" under it.
class HelpWindow : public InfoWindow {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner = nullptr);
    static constexpr QSize kClientSize{313, 214};

    // The six text lines, top to bottom.
    AutoSizeLabel* line1 = nullptr;
    AutoSizeLabel* line2 = nullptr;
    AutoSizeLabel* line3 = nullptr;
    AutoSizeLabel* line4 = nullptr;
    AutoSizeLabel* line5 = nullptr;
    AutoSizeLabel* line6 = nullptr;
};

}  // namespace vinkora
