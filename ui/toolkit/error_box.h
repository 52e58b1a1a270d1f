// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QPushButton;

namespace vinkora {

// The default error handler's box: the application's title, the error icon,
// the message as plain text and one OK button. Laid out in 1x pixels like
// the game's windows, so that at a zoom it is its 1x picture enlarged: the
// message in the windows' bitmap font, the icon in whole-pixel blocks.
class ErrorBox final : public QDialog {
    Q_OBJECT

public:
    explicit ErrorBox(const QString& message, QWidget* owner = nullptr);

    QString text() const { return text_; }
    QPushButton* okButton() const { return ok_; }
    // The icon as drawn at 1x.
    const QImage& icon() const { return icon_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString text_;
    QImage icon_;
    QPushButton* ok_ = nullptr;
};

}  // namespace vinkora
