/*
 * Builds three titled dialogs; the best-five one also runs its creation handler, through guarded,
 * before its constructor returns.
 */
#include "ui/hidden_windows.h"

#include "ui/error_handler.h"

namespace vinkora {

TOKRightDlg::TOKRightDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Geriausi");
    guarded([this] { forumas(); });
}

TOKBottomDlg::TOKBottomDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8("Kaip žaisti"));
}

TOKBottomDlg1::TOKBottomDlg1(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8("Apie žaidimą"));
}

}  // namespace vinkora
