// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/error_handler.h"

#include <QApplication>
#include <QPointer>
#include <QtGlobal>

#include "errors/error.h"
#include "ui/toolkit/error_box.h"

namespace vinkora {

namespace {

ErrorPresenter& currentPresenter()
{
    static ErrorPresenter presenter;
    return presenter;
}

void present(const QString& message)
{
    // A copy: the presenter may replace itself while it runs.
    if (const ErrorPresenter presenter = currentPresenter())
        presenter(message);
    else
        showError(message);
}

}  // namespace

QString withFullStop(const QString& message)
{
    // "Unknown error" gains a full stop; a message ending in "." or "!" stays as it is, since
    // neither sorts after ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(const QString& message)
{
    // Watched: the owner may be gone by the time the box closes.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    {
        ErrorBox box(withFullStop(message), owner);
        box.exec();
    }
    // The keyboard back to the owner: with no window manager to do it, the
    // window the box stood over would take no more keys.
    if (owner && owner->isVisible())
        owner->activateWindow();
}

ErrorPresenter setErrorPresenter(ErrorPresenter presenter)
{
    return std::exchange(currentPresenter(), std::move(presenter));
}

void reportError(const std::exception& error)
{
    present(QString::fromUtf8(error.what()));
}

void detail::reportCurrentException() noexcept
{
    try {
        // The inner handlers run the presenter, and what it throws there is caught only by the
        // outer try.
        try {
            // Needs an exception in flight: with none being handled, this ends the program.
            throw;
        } catch (const ErrorList& errors) {
            // Each in its own box, in the order the steps failed.
            for (const std::exception_ptr& error : errors.errors()) {
                try {
                    std::rethrow_exception(error);
                } catch (...) {
                    // The nested call unpacks a list inside the list, and keeps a presenter's
                    // failure on one error from stopping the rest.
                    reportCurrentException();
                }
            }
        } catch (const std::exception& error) {
            reportError(error);
        } catch (...) {
            present(QStringLiteral("Unknown error"));
        }
    } catch (const std::exception& error) {
        qCritical("The error could not be shown: %s", error.what());
    } catch (...) {
        qCritical("The error could not be shown");
    }
}

}  // namespace vinkora
