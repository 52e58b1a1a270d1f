// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The best-five window on its own: result files in a work folder (made by
// support/results_rig.h), recorded errors, the window's variables as at the
// start of a run, and steps for a window shown modally.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "modal_script.h"
#include "results/ranking.h"
#include "results/result_files.h"
#include "results/result_text.h"
#include "support/error_recorder.h"
#include "support/results_rig.h"
#include "support/work_folder.h"
#include "ui/windows/best_five_window.h"

namespace vinkora::testing {

// A row as the file holds it: the name's Windows-1257 bytes.
using FileRow = ResultRow;

// The folder helpers of support/results_rig.h, in Qt's bytes.
inline QByteArray tableBytes(std::initializer_list<FileRow> rows)
{
    return QByteArray::fromStdString(tableText(rows));
}

inline constexpr const char kUnknown[] = "ne\xFEinomas";  // "nežinomas"
inline const QByteArray kResetTable = QByteArray::fromStdString(BestFiveBytes(ResetTable()));
inline const QByteArray kMissing = kNoFile;

// The whole file, or kMissing.
inline QByteArray fileBytes(const char* name)
{
    return QByteArray::fromStdString(bytesOrNone(name));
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

// Result files in a fresh current folder, and the won results as a run starts.
struct BestFiveRig {
    WorkFolder folder;
    ErrorRecorder errors;
    WonResults results;
    BestFiveVariables& variables = results.variables();

    void lastResult(const QByteArray& bytes) const { putFile(kLastResultFile, bytes.toStdString()); }
    void table(const QByteArray& bytes) const { putFile(kBestFiveFile, bytes.toStdString()); }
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
inline void openModally(WonResults& results, std::function<void(TOKRightDlg&)> step)
{
    ModalScript script;
    script.then(onBestFive(std::move(step)));
    TOKRightDlg window(results);
    window.exec();
    EXPECT_EQ(script.openings().size(), 1u);
}

}  // namespace vinkora::testing
