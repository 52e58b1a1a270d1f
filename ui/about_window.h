#pragma once

#include <QDialog>

namespace vinkora {

// The about window "Apie žaidimą".
class TOKBottomDlg1 : public QDialog {
public:
    explicit TOKBottomDlg1(QWidget* owner = nullptr);
};

}  // namespace vinkora
