// SPDX-License-Identifier: GPL-3.0-or-later
// A toolkit source that reaches up by a relative path.
#include "../../board/ports.h"
