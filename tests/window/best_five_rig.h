#pragma once

// The best-five window on its own: result files in a work folder, recorded
// errors, the window's variables as at the start of a run, and a driver for
// a window shown modally.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "support/error_recorder.h"
#include "support/work_folder.h"
#include "ui/best_five_window.h"

namespace vinkora::testing {

// A row as the file holds it: the name's Windows-1257 bytes.
struct FileRow {
    const char* name;
    int points;
    int seconds;
};

inline QByteArray tableBytes(std::initializer_list<FileRow> rows)
{
    QByteArray bytes;
    for (const FileRow& row : rows)
        bytes += QByteArray(row.name) + "\r\n" + QByteArray::number(row.points) + "\r\n" +
                 QByteArray::number(row.seconds) + "\r\n";
    return bytes;
}

inline constexpr const char kUnknown[] = "ne\xFEinomas";  // "nežinomas"
inline const QByteArray kResetTable = tableBytes(
    {{kUnknown, 0, 0}, {kUnknown, 0, 0}, {kUnknown, 0, 0}, {kUnknown, 0, 0}, {kUnknown, 0, 0}});
inline const QByteArray kMissing = "<no file>";

// The whole file, or kMissing.
inline QByteArray fileBytes(const char* name)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : kMissing;
}

// Types text into a widget one character at a time, as a keyboard would.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

// Result files in a fresh current folder, and the variables as a run starts.
struct BestFiveRig {
    WorkFolder folder;
    ErrorRecorder errors;

    BestFiveRig() { BestFive() = BestFiveVariables{}; }
    ~BestFiveRig() { BestFive() = BestFiveVariables{}; }

    void lastResult(const QByteArray& bytes) const { put("vinkora.dat", bytes); }
    void table(const QByteArray& bytes) const { put("vinkora.bst", bytes); }
    void put(const char* name, const QByteArray& bytes) const
    {
        if (bytes == kMissing)
            QFile::remove(folder.filePath(QString::fromLatin1(name)));
        else
            folder.write(QString::fromLatin1(name), bytes);
    }
};

// Once a best-five window is shown modally, runs the script on it. A window
// still open five seconds after the script is closed, as a failure, so a
// test never hangs.
class WhenShown {
public:
    explicit WhenShown(std::function<void(TOKRightDlg&)> script) : script_(std::move(script))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(5);
    }
    bool ran() const { return ran_; }

private:
    void look()
    {
        auto* shown = qobject_cast<TOKRightDlg*>(QApplication::activeModalWidget());
        if (!ran_ && shown) {
            ran_ = true;
            window_ = shown;
            since_.start();
            script_(*shown);
        } else if (ran_ && window_ && window_->isVisible() && since_.elapsed() > 5000) {
            ADD_FAILURE() << "the best-five window stayed open";
            window_->done(0);
        } else if (ran_ && (!window_ || !window_->isVisible())) {
            poll_.stop();
        }
    }

    std::function<void(TOKRightDlg&)> script_;
    QTimer poll_;
    bool ran_ = false;
    QPointer<TOKRightDlg> window_;
    QElapsedTimer since_;
};

// Opens a fresh window modally, as the menu command does, and runs the
// script on it while it is shown.
inline void openModally(const std::function<void(TOKRightDlg&)>& script)
{
    TOKRightDlg window;
    WhenShown driver(script);
    window.exec();
    EXPECT_TRUE(driver.ran());
}

}  // namespace vinkora::testing
