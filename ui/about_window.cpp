/*
 * Sets up a dialog that carries a title and no controls.
 */
#include "ui/about_window.h"

namespace vinkora {

TOKBottomDlg1::TOKBottomDlg1(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8("Apie žaidimą"));
}

}  // namespace vinkora
