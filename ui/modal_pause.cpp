/*
 * Shows a modal window with the clock stopped, then destroys the window.
 */
#include "ui/modal_pause.h"

#include <QDialog>
#include <QPointer>
#include <QScopeGuard>

namespace vinkora {

void ShowWithClockPaused(Switchable& clock, const GameState& state, const std::function<QDialog*()>& create)
{
    clock.setEnabled(false);
    // Watched: the window's owner might destroy it first.
    const QPointer<QDialog> window = create();
    {
        const auto destroy = qScopeGuard([&window] { delete window.data(); });
        window->exec();
    }
    // Judged after the window closes, so a game ended meanwhile keeps its clock stopped.
    if (state.GameStarted && !state.GameWon && !state.GameLost)
        clock.setEnabled(true);
}

}  // namespace vinkora
