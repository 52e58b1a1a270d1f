// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "results/won_results.h"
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
class TOKRightDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKRightDlg(WonResults& results, QWidget* owner = nullptr);
    static constexpr QSize kClientSize{322, 272};

    // Event handlers of the window definition.
    void forumas();       // creation
    void button1click();  // "Gerai"
    void Button2Click();  // "Panaikinti penketuką"

    // Controls, by their names in the window definition, in its order.
    EtchedFrame* Bevel1 = nullptr;
    AutoSizeLabel* Label1 = nullptr;
    AutoSizeLabel* Label2 = nullptr;
    AutoSizeLabel* Label3 = nullptr;
    AutoSizeLabel* Label4 = nullptr;
    AutoSizeLabel* Label5 = nullptr;
    AutoSizeLabel* Label6 = nullptr;
    AutoSizeLabel* Label7 = nullptr;
    AutoSizeLabel* Label8 = nullptr;
    AutoSizeLabel* Label9 = nullptr;
    AutoSizeLabel* Label10 = nullptr;
    NameBox* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    AutoSizeLabel* vardas1 = nullptr;
    AutoSizeLabel* vardas2 = nullptr;
    AutoSizeLabel* vardas3 = nullptr;
    AutoSizeLabel* Vardas4 = nullptr;
    AutoSizeLabel* vardas5 = nullptr;
    AutoSizeLabel* taskai1 = nullptr;
    AutoSizeLabel* taskai2 = nullptr;
    AutoSizeLabel* taskai3 = nullptr;
    AutoSizeLabel* taskai4 = nullptr;
    AutoSizeLabel* taskai5 = nullptr;
    AutoSizeLabel* laikas1 = nullptr;
    AutoSizeLabel* laikas2 = nullptr;
    AutoSizeLabel* laikas3 = nullptr;
    AutoSizeLabel* laikas4 = nullptr;
    AutoSizeLabel* laikas5 = nullptr;
    QPushButton* Button2 = nullptr;

    // The three labels of row 1 to 5.
    AutoSizeLabel* nameLabel(int row) const;
    AutoSizeLabel* pointsLabel(int row) const;
    AutoSizeLabel* timeLabel(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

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
