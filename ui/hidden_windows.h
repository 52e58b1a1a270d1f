#pragma once

#include <QDialog>

namespace vinkora {

// The best-five, help and about windows. Start-up creates one of each, hidden;
// the menu commands and a won game show fresh ones.
class TOKRightDlg : public QDialog {
public:
    explicit TOKRightDlg(QWidget* owner = nullptr);
    void forumas() {}  // reads the result files once they exist
};

class TOKBottomDlg : public QDialog {
public:
    explicit TOKBottomDlg(QWidget* owner = nullptr);
};

class TOKBottomDlg1 : public QDialog {
public:
    explicit TOKBottomDlg1(QWidget* owner = nullptr);
};

}  // namespace vinkora
