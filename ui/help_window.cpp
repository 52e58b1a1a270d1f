/*
 * Titles the help dialog, which its owner, if given, deletes.
 */
#include "ui/help_window.h"

namespace vinkora {

TOKBottomDlg::TOKBottomDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QString::fromUtf8("Kaip žaisti"));
}

}  // namespace vinkora
