#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "results/result_row.h"

namespace vinkora {

// The best-five window's variables: shared by every window of its kind and
// kept for the whole run. Names are the file's bytes (Windows-1257).
struct BestFiveVariables {
    std::array<std::string, kRowCount> RowNames;
    std::array<std::int32_t, kRowCount> RowPoints{};
    std::array<std::int32_t, kRowCount> RowTimes{};
    std::int32_t LastScore = 0;
    std::int32_t LastTime = 0;
    std::int32_t NewRank = 0;
};

// The one set of them for the run.
BestFiveVariables& BestFive();

// The best-five window. Its creation reads both result files.
class TOKRightDlg : public QDialog {
public:
    explicit TOKRightDlg(QWidget* owner = nullptr);
    void forumas() {}  // reads the result files once they exist
};

}  // namespace vinkora
