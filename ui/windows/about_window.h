// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include "ui/windows/info_window.h"

namespace vinkora {

class AutoSizeLabel;

// A picture stretched to fill the control, pixel for pixel without
// smoothing, as the classic image control stretched its bitmaps.
class StretchedPicture : public QWidget {
public:
    explicit StretchedPicture(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The about window "Apie žaidimą": the banner, the game's name and version,
// who made it and what for, where to write and where to look, every line
// centred in the window.
class AboutWindow : public InfoWindow {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* owner = nullptr);
    static constexpr QSize kClientSize{313, 322};

    // Controls, by what they show.
    AutoSizeLabel* ProductName = nullptr;
    AutoSizeLabel* Version = nullptr;
    StretchedPicture* ProgramIcon = nullptr;
    AutoSizeLabel* Author = nullptr;           // the author line
    AutoSizeLabel* purposeLabel = nullptr;     // what the game trains
    AutoSizeLabel* emailLabel = nullptr;       // the contact address
    AutoSizeLabel* countryLabel = nullptr;     // "Lietuva"
    AutoSizeLabel* freewareLabel = nullptr;    // "Freeware Version"
    AutoSizeLabel* webAddressLabel = nullptr;  // the web address
};

}  // namespace vinkora
