// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/won_results.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/name_box.h"

class QPushButton;

namespace vinkora {

class AutoSizeLabel;
class EtchedFrame;

// The best-five window "Geriausi". Its creation reads both result files and
// takes a waiting result into the table in memory; only OK writes it down and
// only then is the result no longer waiting. Neither button answers Enter or
// Escape; the close box closes without writing. The results and their rules
// belong to WonResults (results/won_results.h), which outlives the window;
// the window keeps only the offer its loading got.
class BestFiveWindow : public FixedDialog {
    Q_OBJECT

public:
    explicit BestFiveWindow(WonResults& results, QWidget* owner = nullptr);
    static constexpr QSize kClientSize{322, 272};

    // What the window's creation and its two buttons call.
    void WindowCreated();  // creation
    void OkClick();        // "Gerai"
    void ResetClick();     // "Panaikinti penketuką"

    // Controls, in the order of the window's layout table.
    EtchedFrame* etchedFrame = nullptr;
    AutoSizeLabel* titleLabel = nullptr;
    AutoSizeLabel* nameHeading = nullptr;
    AutoSizeLabel* pointsHeading = nullptr;
    AutoSizeLabel* timeHeading = nullptr;
    AutoSizeLabel* rankHeading = nullptr;
    AutoSizeLabel* rank1Label = nullptr;
    AutoSizeLabel* rank2Label = nullptr;
    AutoSizeLabel* rank3Label = nullptr;
    AutoSizeLabel* rank4Label = nullptr;
    AutoSizeLabel* rank5Label = nullptr;
    NameBox* nameBox = nullptr;
    QPushButton* okButton = nullptr;
    AutoSizeLabel* name1Label = nullptr;
    AutoSizeLabel* name2Label = nullptr;
    AutoSizeLabel* name3Label = nullptr;
    AutoSizeLabel* name4Label = nullptr;
    AutoSizeLabel* name5Label = nullptr;
    AutoSizeLabel* points1Label = nullptr;
    AutoSizeLabel* points2Label = nullptr;
    AutoSizeLabel* points3Label = nullptr;
    AutoSizeLabel* points4Label = nullptr;
    AutoSizeLabel* points5Label = nullptr;
    AutoSizeLabel* time1Label = nullptr;
    AutoSizeLabel* time2Label = nullptr;
    AutoSizeLabel* time3Label = nullptr;
    AutoSizeLabel* time4Label = nullptr;
    AutoSizeLabel* time5Label = nullptr;
    QPushButton* resetButton = nullptr;

    // The three labels of row 1 to 5.
    AutoSizeLabel* nameLabel(int row) const;
    AutoSizeLabel* pointsLabel(int row) const;
    AutoSizeLabel* timeLabel(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void shownByProgram() override;

private:
    void buildControls();
    void LoadResults();
    void showTable();
    void focusFirstInTabOrder();

    WonResults& results_;
    BestFiveVariables& v_;  // the results' variables, shown here
    Offer offer_;           // what OK saves
};

}  // namespace vinkora
