// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/error_handler.h"

namespace vinkora::testing {

// While it lives, errors are collected here instead of shown, as the raw
// messages (UTF-8) in the order reported. Restores the presenter it replaced.
class ErrorRecorder {
public:
    ErrorRecorder()
        : previous_(setErrorPresenter([this](const QString& message) { messages_.push_back(message.toStdString()); }))
    {}
    ~ErrorRecorder() { setErrorPresenter(std::move(previous_)); }

    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    ErrorPresenter previous_;
};

}  // namespace vinkora::testing
