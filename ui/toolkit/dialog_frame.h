// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QWidget;

namespace vinkora {

// The game's dialogs: a fixed frame whose title bar has only the close box,
// the windows' font, and a client area of the given size.
void SetDialogFrame(QDialog& window, const QString& caption, QSize client);
// The same for a box whose size follows its text: the zoom's reach does not
// count it.
void SetBoxFrame(QDialog& window, const QString& caption, QSize client);

// Puts a window in the middle of the screen, not over its owner as Qt would.
// Called from its show event, before it is mapped, so it never shows elsewhere.
void CentreOnScreen(QWidget& window);

}  // namespace vinkora
