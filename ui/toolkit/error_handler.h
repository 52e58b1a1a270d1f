// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// The application's default error handler. Qt lets no exception through its
// event dispatch, so every way in from the toolkit (a click, a menu command, a
// timer tick, a window being made) runs its step through guarded(): a failing
// step is reported there and the event loop goes on.
namespace vinkora {

// The message with "." added when its last character sorts after "." by code.
QString withFullStop(const QString& message);

// A modal error box: the application's title, the error icon, one OK button
// and the message, as plain text, with its full stop.
void showError(const QString& message);

using ErrorPresenter = std::function<void(const QString& message)>;

// Replaces how errors are shown and returns the presenter it replaces; an
// empty one brings back the error box.
ErrorPresenter setErrorPresenter(ErrorPresenter presenter);

// Hands error.what() (UTF-8), as it stands, to the presenter.
void reportError(const std::exception& error);

namespace detail {
// Reports the exception being handled; never throws, not even when the
// presenter does.
void reportCurrentException() noexcept;
}  // namespace detail

template <typename Step>
void guarded(Step&& step) noexcept
{
    try {
        std::forward<Step>(step)();
    } catch (...) {
        detail::reportCurrentException();
    }
}

}  // namespace vinkora
