#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "results/result_row.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace vinkora {

class AutoSizeLabel;

// The best-five window's variables: shared by every window of its kind and
// kept for the whole run. Names are the file's bytes (Windows-1257).
struct BestFiveVariables {
    std::array<std::string, kRowCount> RowNames;
    std::array<std::int32_t, kRowCount> RowPoints{};
    std::array<std::int32_t, kRowCount> RowTimes{};
    std::int32_t LastScore = 0;
    std::int32_t LastTime = 0;
    std::int32_t NewRank = 0;  // 1 to 5: the waiting result's row; 6: it stays out
};

// The one set of them for the run.
BestFiveVariables& BestFive();

// The best-five window "Geriausi". Its creation reads both result files and
// takes a waiting result into the table in memory; only OK writes it down and
// only then is the result no longer waiting. Neither button answers Enter or
// Escape; the close box closes without writing.
class TOKRightDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKRightDlg(QWidget* owner = nullptr);

    // Event handlers of the window definition.
    void forumas();       // creation
    void button1click();  // "Gerai"
    void Button2Click();  // "Panaikinti penketuką"

    // Controls, by their names in the window definition, in its order.
    QFrame* Bevel1 = nullptr;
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
    QLineEdit* Edit1 = nullptr;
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
    void SortRows();
    void showTable();
    void focusFirstInTabOrder();

    // The waiting result was ranked into the table by this window's loading,
    // so OK may take it out of the last-result file once the table is saved.
    bool resultTakenIn_ = false;
};

}  // namespace vinkora
