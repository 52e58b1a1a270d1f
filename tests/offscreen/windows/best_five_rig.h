#pragma once

// The best-five window on its own: result files in a work folder, recorded
// errors, the window's variables as at the start of a run, and steps for a
// window shown modally.

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "modal_script.h"
#include "results/ranking.h"
#include "results/result_text.h"
#include "support/error_recorder.h"
#include "support/work_folder.h"
#include "ui/windows/best_five_window.h"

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
inline const QByteArray kResetTable = QByteArray::fromStdString(BestFiveBytes(ResetTable()));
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
    BestFiveVariables variables;

    // The table was written before the game was won, the result saved a
    // while before the window reads it.
    void lastResult(const QByteArray& bytes) const { put("vinkora.dat", bytes, 60); }
    void table(const QByteArray& bytes) const { put("vinkora.bst", bytes, 120); }
    void put(const char* name, const QByteArray& bytes, int writtenAgo) const
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (bytes == kMissing) {
            QFile::remove(path);
            return;
        }
        folder.write(QString::fromLatin1(name), bytes);
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime::currentDateTime().addSecs(-writtenAgo), QFileDevice::FileModificationTime))
            throw std::runtime_error("cannot date " + path.toStdString());
    }
};

// A step of a ModalScript for the best-five window.
inline ModalScript::Step onBestFive(std::function<void(TOKRightDlg&)> step)
{
    return [step = std::move(step)](QDialog& window) {
        auto* bestFive = qobject_cast<TOKRightDlg*>(&window);
        ASSERT_NE(bestFive, nullptr) << "another window opened";
        step(*bestFive);
    };
}

// Opens a fresh window modally, as the menu command does, and runs the step
// on it while it is shown.
inline void openModally(BestFiveVariables& variables, std::function<void(TOKRightDlg&)> step)
{
    ModalScript script;
    script.then(onBestFive(std::move(step)));
    TOKRightDlg window(variables);
    window.exec();
    EXPECT_EQ(script.openings().size(), 1u);
}

}  // namespace vinkora::testing
