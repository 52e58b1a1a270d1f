// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/windows/info_window.h"

namespace vinkora {

class AutoSizeLabel;

// The help window "Kaip žaisti": the rules in six fixed lines, yellow on
// green, inside the etched frame, and "Gerai" under it.
class TOKBottomDlg : public InfoWindow {
    Q_OBJECT

public:
    explicit TOKBottomDlg(QWidget* owner = nullptr);
    static constexpr QSize kClientSize{313, 214};

    // The six text lines, top to bottom.
    AutoSizeLabel* Label1 = nullptr;
    AutoSizeLabel* Label2 = nullptr;
    AutoSizeLabel* Label3 = nullptr;
    AutoSizeLabel* Label4 = nullptr;
    AutoSizeLabel* Label5 = nullptr;
    AutoSizeLabel* Label6 = nullptr;
};

}  // namespace vinkora
