// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vinkora {

// A failing step of the game. The message is the player's text, shown as it
// stands by the default error handler; nothing catches it on the way.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Several failures of one operation, each to be shown in its turn; what()
// is the first one's message.
class ErrorList final : public Error {
public:
    explicit ErrorList(std::vector<std::exception_ptr> errors);
    const std::vector<std::exception_ptr>& errors() const { return errors_; }

private:
    std::vector<std::exception_ptr> errors_;
};

// The failures of steps that must not stop the steps after them: a sound or
// a picture that only shows what the rules have done.
class CarriedFailures {
public:
    // Runs the step; a failure is kept for later and the caller goes on.
    template <typename Step>
    void carryOn(Step&& step)
    {
        try {
            std::forward<Step>(step)();
        } catch (...) {
            errors_.push_back(std::current_exception());
        }
    }

    // Runs the rest of the operation, whose failure ends it as usual; then
    // throws what failed, in order: nothing, the one failure as it was, or
    // an ErrorList.
    template <typename Rest>
    void then(Rest&& rest)
    {
        carryOn(std::forward<Rest>(rest));
        throwKept();
    }

private:
    void throwKept();

    std::vector<std::exception_ptr> errors_;
};

}  // namespace vinkora
