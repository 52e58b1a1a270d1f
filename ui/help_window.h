#pragma once

#include <QDialog>

namespace vinkora {

// The help window "Kaip žaisti".
class TOKBottomDlg : public QDialog {
public:
    explicit TOKBottomDlg(QWidget* owner = nullptr);
};

}  // namespace vinkora
