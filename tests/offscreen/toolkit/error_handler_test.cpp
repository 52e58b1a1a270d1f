// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "errors/error.h"
#include "support/error_recorder.h"
#include "ui/toolkit/error_box.h"
#include "ui/toolkit/error_handler.h"

namespace vinkora::testing {
namespace {

// Checks the way of an error from a throw to the user: guarded catches what a step throws, the
// current presenter receives the message, and the default presenter shows it in a modal box. Most
// tests install an ErrorRecorder as the presenter and compare the messages it collected. The
// presenter outlasts a single test, so each test that changes it puts the earlier one back,
// through the recorder's lifetime or by hand.
struct FullStop {
    const char* message;
    const char* shown;
};

class WithFullStopTest : public ::testing::TestWithParam<FullStop> {};

TEST_P(WithFullStopTest, AddsAFullStopAfterWhatSortsAfterIt)
{
    // The rows fit a comparison of the last character with '.', code 46: '!' is 33 and gets
    // nothing, 'c' is 99 and gets a stop, as does 'ą' at 261. A message already ending in a stop
    // gets no second one, and an empty message stays empty.
    EXPECT_EQ(withFullStop(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(ErrorHandler, WithFullStopTest,
                         ::testing::Values(FullStop{"abc", "abc."}, FullStop{"abc.", "abc."},
                                           FullStop{"x-", "x-"},   // '-' sorts before '.'
                                           FullStop{"x/", "x/."},  // '/' sorts after it
                                           FullStop{"x!", "x!"}, FullStop{"", ""}, FullStop{"Klaida ą", "Klaida ą."},
                                           FullStop{"Cannot open file paveiksliukai\\knopka.bmp",
                                                    "Cannot open file paveiksliukai\\knopka.bmp."}));

TEST(ErrorHandler, ReportsTheRawMessageInUtf8)
{
    ErrorRecorder errors;
    reportError(Error("Nepavyko atidaryti failo žaidimas"));
    // The presenter gets the markup unescaped and no full stop added; the stop appears only in the
    // box's text.
    reportError(std::runtime_error("<b>plain</b>"));
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"Nepavyko atidaryti failo žaidimas", "<b>plain</b>"}));
}

TEST(ErrorHandler, GuardReportsWhatTheStepThrowsAndReturns)
{
    ErrorRecorder errors;
    bool ran = false;
    guarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(errors.messages().empty());

    guarded([] { throw Error("Cannot open file a.bmp"); });
    guarded([] { throw std::bad_alloc(); });
    // An int has no what() to quote, so the check below asks only for some text.
    guarded([] { throw 42; });
    // Fatal, because the lines below index the three messages.
    ASSERT_EQ(errors.messages().size(), 3u);
    EXPECT_EQ(errors.messages()[0], "Cannot open file a.bmp");
    EXPECT_EQ(errors.messages()[1], std::bad_alloc().what());
    EXPECT_FALSE(errors.messages()[2].empty());
}

// Steps that must not stop the steps after them: each failure in its own
// box, in the order the steps failed, and a later failure that does stop
// the rest shown after them.
TEST(ErrorHandler, ShowsEachCarriedFailureInTurn)
{
    ErrorRecorder errors;
    std::vector<std::string> ran;
    guarded([&] {
        CarriedFailures failures;
        // carryOn keeps the failure and returns, so the step after it still runs.
        failures.carryOn([] { throw Error("Cannot open file a.bmp"); });
        failures.then([&] {
            ran.push_back("rest");
            // Called on the same object while then() is running, so this failure joins the list
            // behind the one for a.bmp.
            failures.carryOn([] { throw std::runtime_error("No audio device"); });
            ran.push_back("after the sound");
            // Not wrapped in carryOn, so it ends the step at once, and it is reported after the
            // two kept failures.
            throw Error("Disk full");
        });
        // Not reached, because then() leaves by an exception here.
        ran.push_back("never");
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"rest", "after the sound"}));
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"Cannot open file a.bmp", "No audio device", "Disk full"}));

    errors.clear();
    // With nothing kept and a step that succeeds, nothing is reported. The single message expected
    // below covers this call too.
    guarded([] { CarriedFailures().then([] {}); });
    guarded([] {
        CarriedFailures failures;
        failures.carryOn([] { throw Error("Cannot open file b.bmp"); });
        // A later step that succeeds does not wipe out the failure kept before it.
        failures.then([] {});
    });
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"Cannot open file b.bmp"});
}

TEST(ErrorHandler, GuardSurvivesAPresenterThatFails)
{
    // Its messages are not read; its destructor takes away the throwing presenter set below.
    ErrorRecorder restoresAfterwards;
    setErrorPresenter([](const QString&) { throw std::runtime_error("no screen"); });
    guarded([] { throw Error("first"); });
    // The presenter must also be allowed to fail when the thrown value is no std::exception. An
    // exception escaping from either call would fail the test.
    guarded([] { throw 1; });
    SUCCEED() << "still running";
}

TEST(ErrorHandler, PresentersStackAndAnEmptyOneIsNotCalled)
{
    std::vector<std::string> first;
    const ErrorPresenter before = setErrorPresenter([&](const QString& m) { first.push_back(m.toStdString()); });
    {
        // Takes over as presenter until the end of this block, then gives the place back to the
        // lambda.
        ErrorRecorder inner;
        reportError(Error("to the inner"));
        EXPECT_EQ(inner.messages(), std::vector<std::string>{"to the inner"});
    }
    reportError(Error("to the first again"));
    EXPECT_EQ(first, std::vector<std::string>{"to the first again"});
    // The lambda refers to first, so it must be out of its place before that vector is destroyed.
    // The call returns the presenter it replaces, which can still be called by hand.
    const ErrorPresenter replaced = setErrorPresenter(before);
    ASSERT_TRUE(replaced);
    replaced(QStringLiteral("handed back"));
    EXPECT_EQ(first.back(), "handed back");
}

// What the error box showed, seen from inside its event loop.
struct SeenBox {
    bool found = false;
    QString title, text;
    bool icon = false;
    QString button;
    int buttonCount = 0;
};

// Runs show, which is expected to block in a modal box, and returns what the box held. The look is
// queued beforehand with a zero timer, which fires once the box's own event loop runs.
SeenBox showAndClose(const std::function<void()>& show)
{
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<ErrorBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Some other modal widget is closed so that show() can return; found stays false and
            // the caller's check fails instead of hanging.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = !box->icon().isNull();
        seen.button = box->okButton()->text();
        seen.buttonCount = static_cast<int>(box->findChildren<QPushButton*>().size());
        // Clicked last, after the values are copied out, because this closes the box and lets
        // show() return.
        box->okButton()->click();
    });
    show();
    return seen;
}

TEST(ErrorHandler, DefaultPresenterShowsAModalErrorBox)
{
    const QString title = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vinkora"));
    // An empty presenter selects the default one, the error box.
    const ErrorPresenter before = setErrorPresenter({});

    const SeenBox seen = showAndClose([] { reportError(Error("Cannot open file <b>x</b>.bmp")); });

    // The presenter and the name are restored before the checks, since a failed ASSERT_TRUE leaves
    // the test at once.
    setErrorPresenter(before);
    QGuiApplication::setApplicationDisplayName(title);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, "Vinkora");
    // The tags come through as plain characters, and the full stop is added after "bmp".
    EXPECT_EQ(seen.text, "Cannot open file <b>x</b>.bmp.");
    EXPECT_TRUE(seen.icon);
    EXPECT_EQ(seen.button, "OK");
    EXPECT_EQ(seen.buttonCount, 1);
}

}  // namespace
}  // namespace vinkora::testing
