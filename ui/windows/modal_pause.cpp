// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/modal_pause.h"

#include <QDialog>
#include <QPointer>
#include <QScopeGuard>

#include "board/card_board.h"

namespace vinkora {

void ShowWithClockPaused(Switchable& clock, const GameState& state, const std::function<QDialog*()>& create)
{
    clock.setEnabled(false);
    // Watched: the window's owner might destroy it first.
    const QPointer<QDialog> window = create();
    {
        const QPointer<QWidget> owner = window->parentWidget();
        const auto destroy = qScopeGuard([&window, &owner] {
            delete window.data();
            // The keyboard back to the owner: with no window manager to do
            // it, the board would take no more keys.
            if (owner)
                owner->activateWindow();
        });
        window->exec();
    }
    if (GameUnderWay(state) && !state.Paused)
        clock.setEnabled(true);
}

}  // namespace vinkora
