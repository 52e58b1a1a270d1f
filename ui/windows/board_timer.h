// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/ports.h"
#include "ui/toolkit/toolkit_timer.h"

namespace vinkora {

// A toolkit timer that the rules switch on and off: the flip-back and the
// game clock. The toolkit's timers have the rules' enable rules already.
class BoardTimer final : public ToolkitTimer, public Switchable {
public:
    using ToolkitTimer::ToolkitTimer;

    bool enabled() const override { return ToolkitTimer::enabled(); }
    void setEnabled(bool on) override { ToolkitTimer::setEnabled(on); }
};

}  // namespace vinkora
