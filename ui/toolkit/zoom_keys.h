// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vinkora {

// Ctrl+plus (also Ctrl+= and the keypad's plus) zooms in, Ctrl+minus out,
// Ctrl+0 back to the 1x size, while the window is active. A zoom
// the screen cannot fit is refused and nothing changes; at the largest size
// and at 1x, zooming further in or out rings the bell.
void AddZoomKeys(QWidget& window);

}  // namespace vinkora
