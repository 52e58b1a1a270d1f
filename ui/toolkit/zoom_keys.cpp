// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/zoom_keys.h"

#include <QAction>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/toolkit/bell.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

// Turns a local table of shortcuts and commands into actions on the given window, so that a key
// press runs its row's command on the shared Zoom.
struct ZoomKey {
    const char* name;
    std::vector<QKeySequence> keys;
    std::function<void()> command;
};

}  // namespace

// Call once per window: a second call would repeat the shortcuts, and Qt triggers no action whose
// shortcut is ambiguous.
void AddZoomKeys(QWidget& window)
{
    Zoom& zoom = Zoom::instance();
    const ZoomKey keys[] = {
        {"ZoomIn",
         {QKeySequence(Qt::ControlModifier | Qt::Key_Plus), QKeySequence(Qt::ControlModifier | Qt::Key_Equal),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
         [&zoom] {
             if (!zoom.zoomIn())
                 RingBell();
         }},
        {"ZoomOut",
         {QKeySequence(Qt::ControlModifier | Qt::Key_Minus),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
         [&zoom] {
             // At factor 1 this asks for 0, which is refused.
             if (!zoom.zoomOut())
                 RingBell();
         }},
        {"ZoomReset",
         {QKeySequence(Qt::ControlModifier | Qt::Key_0),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)},
         [&zoom] { zoom.setFactor(1); }},
    };
    for (const ZoomKey& key : keys) {
        auto* action = new QAction(&window);
        action->setObjectName(QString::fromLatin1(key.name));
        action->setShortcuts(QList<QKeySequence>(key.keys.begin(), key.keys.end()));
        // The connection holds its own copy of the command, which thus outlives the table.
        QObject::connect(action, &QAction::triggered, &window, key.command);
        // Parenting alone only ties the action's lifetime to the window; its shortcuts work once
        // it is added.
        window.addAction(action);
    }
}

}  // namespace vinkora
