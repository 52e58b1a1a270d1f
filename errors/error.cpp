// SPDX-License-Identifier: GPL-3.0-or-later
#include "errors/error.h"

namespace vinkora {

namespace {

// Turns the kept failures of an operation into one throw, with the first failure's text as the
// message. An exception_ptr can't be read directly, so it is rethrown and caught here; an empty
// list or a foreign exception type gives the fallback text.
std::string firstMessage(const std::vector<std::exception_ptr>& errors)
{
    try {
        if (!errors.empty())
            std::rethrow_exception(errors.front());
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return "Unknown error";
}

}  // namespace

// The base is initialised first, so the message is read before the vector is moved away.
ErrorList::ErrorList(std::vector<std::exception_ptr> errors) : Error(firstMessage(errors)), errors_(std::move(errors))
{}

void CarriedFailures::throwKept()
{
    if (errors_.empty())
        return;
    // Emptied before throwing, so no failure is reported twice.
    std::vector<std::exception_ptr> errors = std::exchange(errors_, {});
    if (errors.size() == 1)
        std::rethrow_exception(errors.front());
    throw ErrorList(std::move(errors));
}

}  // namespace vinkora
