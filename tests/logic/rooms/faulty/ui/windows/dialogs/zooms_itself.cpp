// SPDX-License-Identifier: GPL-3.0-or-later
// A window, one folder down, that scales by the zoom itself.
const int k = Zoom::instance().largest();
