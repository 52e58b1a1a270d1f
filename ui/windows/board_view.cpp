// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/board_view.h"

#include <QWidget>

namespace vinkora {

const BoardView* BoardView::of(const QWidget& control)
{
    // BoardView is no QWidget, so this casts across, giving null for other windows.
    return dynamic_cast<const BoardView*>(control.window());
}

}  // namespace vinkora
