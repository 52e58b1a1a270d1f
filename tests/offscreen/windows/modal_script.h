// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Acts inside the modal windows that a test opens. Each modal window that is
// shown runs the next step of the script once its own event loop runs, and
// is closed after it unless the step closed it. A window for which no step
// is left is counted as unexpected and closed at once, so that a test never
// hangs on a window it did not ask for.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <typeindex>
#include <vector>

namespace vinkora::testing {

class ModalScript : public QObject {
public:
    using Step = std::function<void(QDialog& window)>;

    struct Opening {
        std::type_index kind;
        QWidget* owner;
        QPointer<QDialog> window;  // null once destroyed
    };

    ModalScript() { qApp->installEventFilter(this); }
    ~ModalScript() override { qApp->removeEventFilter(this); }

    void then(Step step) { steps_.push_back(std::move(step)); }

    const std::vector<Opening>& openings() const { return openings_; }
    int unexpected() const { return unexpected_; }
    // Windows that their step left open, for tests whose steps close them.
    int leftOpen() const { return leftOpen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && window->isModal() &&
            !event->spontaneous()) {
            openings_.push_back({typeid(*window), window->parentWidget(), window});
            QTimer::singleShot(0, this, [this, w = QPointer<QDialog>(window)] { run(w); });
        }
        return false;
    }

private:
    void run(const QPointer<QDialog>& window)
    {
        if (!window || !window->isVisible())
            return;
        if (steps_.empty()) {
            ++unexpected_;
            window->close();
            return;
        }
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*window);
        if (window && window->isVisible()) {
            ++leftOpen_;
            window->close();
        }
    }

    std::deque<Step> steps_;
    std::vector<Opening> openings_;
    int unexpected_ = 0;
    int leftOpen_ = 0;
};

}  // namespace vinkora::testing
