/*
 * Creates the shared variables on first use and runs each new window's creation handler through
 * guarded.
 */
#include "ui/best_five_window.h"

#include "ui/error_handler.h"

namespace vinkora {

BestFiveVariables& BestFive()
{
    static BestFiveVariables variables;
    return variables;
}

TOKRightDlg::TOKRightDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Geriausi");
    guarded([this] { forumas(); });
}

}  // namespace vinkora
