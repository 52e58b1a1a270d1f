// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vinkora {

// The player's zoom, kept in their configuration folder
// ($XDG_CONFIG_HOME/vinkora/vinkora.conf); 1 when nothing is kept or what is
// kept is no whole factor of 1 or more.
int RememberedZoom();
void RememberZoom(int factor);

}  // namespace vinkora
