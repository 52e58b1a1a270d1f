// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "best_five_rig.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/face_button.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

// The main window with its own win actions: a won game writes the last
// result and opens a best-five window over the board.
struct WonGameRig : WindowRig {
    // Set before open() runs, because open() reads the flag once, when it builds the form's
    // Services: true passes no FakeWin, so the results object takes the win itself.
    WonGameRig() { ownWinActions = true; }

    // Formatted from the state at the moment of the call, so a test compares with the time the
    // game really took and not with a fixed number.
    QByteArray seconds() const { return QByteArray::number(state.ElapsedSeconds); }
    Log effects() const
    {
        Log out;
        // rfind with position 0 can match only at the start of an entry, which makes it a prefix
        // test; the order of the log is kept, so back() is the latest effect.
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [](const std::string& entry) { return entry.rfind("effect:", 0) == 0; });
        return out;
    }
};

void enterName(TOKRightDlg& window, const char* name)
{
    // The name goes in as UTF-8 key input, so letters outside ASCII reach the edit as single
    // characters.
    typeText(window.Edit1, QString::fromUtf8(name));
    QTest::mouseClick(window.Button1, Qt::LeftButton);
}

TEST(WonGame, OpensTheBestFiveWindowAfterTheWinEffectAndKeepsTheName)
{
    WonGameRig rig;
    rig.folder.write("vinkora.bst", kResetTable);
    rig.folder.write("vinkora.dat", "");
    TForm1& form = rig.open();
    ModalScript script;
    // Queued before the clicks, because the window opens inside the last click and
    // clickEveryCell() returns only after it has closed. The checks in here therefore see the
    // state while the window is still open.
    script.then(onBestFive([&](TOKRightDlg& window) {
        EXPECT_EQ(rig.effects().back(), "effect:win") << "the window opens after the win effect";
        // 97 is the 25 points a game starts with plus 3 for each of the 24 pairs found without a
        // miss: 25 + 72.
        EXPECT_EQ(fileBytes("vinkora.dat"), "97 " + rig.seconds() + "\r\n");
        // The clock has to be stopped by now, or the seconds in the file and in the state could
        // drift apart while the window waits for a name.
        EXPECT_FALSE(form.Timer2.enabled());
        EXPECT_EQ(window.parentWidget(), &form);
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(window.Edit1->y(), 96);
        EXPECT_EQ(window.focusWidget(), window.Edit1);
        enterName(window, "Laimėtojas");
    }));
    rig.clickEveryCell();
    // Also proves that the checks in the callback ran: had no window opened, they would have been
    // skipped without a failure.
    EXPECT_EQ(script.openings().size(), 1u);
    EXPECT_TRUE(rig.errors.messages().empty());
    // The ten letters typed come back as nine, and ė is stored as the single byte EB, not as its
    // two UTF-8 bytes.
    EXPECT_EQ(fileBytes("vinkora.bst"), tableBytes({{"Laim\xEBtoja", 97, rig.state.ElapsedSeconds},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0}}));
    // The file held the result while the window was open; once the name is in the table it is
    // empty again.
    EXPECT_EQ(fileBytes("vinkora.dat"), "");
    EXPECT_TRUE(form.findChildren<TOKRightDlg*>().isEmpty()) << "destroyed when it closed";
}

TEST(WonGame, TheSecondWinOfARunReadsTheTableTheFirstWrote)
{
    WonGameRig rig;
    rig.folder.write("vinkora.bst", kResetTable);
    rig.folder.write("vinkora.dat", "");
    TForm1& form = rig.open();
    ModalScript script;
    script.then(onBestFive([](TOKRightDlg& window) { enterName(window, "Pirmas"); }));
    rig.clickEveryCell();
    // Copied now because a new game sets ElapsedSeconds back to 0, and the first row of the final
    // table still needs this time.
    const int firstSeconds = rig.state.ElapsedSeconds;

    form.Naujas1Click();
    script.then(onBestFive([](TOKRightDlg& window) {
        EXPECT_EQ(window.vardas1->caption(), "Pirmas");
        // The edit stands on the row the result will take: 96 for the first place, 24 pixels
        // further down for the second.
        EXPECT_EQ(window.Edit1->y(), 120) << "equal points rank below";
        enterName(window, "Antras");
    }));
    rig.clickEveryCell();
    EXPECT_EQ(script.openings().size(), 2u);
    EXPECT_TRUE(rig.errors.messages().empty());
    EXPECT_EQ(fileBytes("vinkora.bst"), tableBytes({{"Pirmas", 97, firstSeconds},
                                                    {"Antras", 97, rig.state.ElapsedSeconds},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0}}));
    EXPECT_EQ(fileBytes("vinkora.dat"), "");
}

// The win face is only a picture: with it missing the won game is still
// saved, heard and ranked, and its box comes once the window has closed.
TEST(WonGame, WithTheWinFaceMissingTheResultIsSavedAndRanked)
{
    WonGameRig rig;
    rig.folder.write("vinkora.bst", kResetTable);
    rig.folder.write("vinkora.dat", "");
    rig.folder.remove("vinkora.bmp");
    TForm1& form = rig.open();
    // Taken before the win, to show later that the failed load left the button with the picture it
    // had.
    const QImage startFace = form.SpeedButton1->glyph();
    ModalScript script;
    script.then(onBestFive([&](TOKRightDlg& window) {
        EXPECT_EQ(fileBytes("vinkora.dat"), "97 " + rig.seconds() + "\r\n");
        EXPECT_EQ(rig.effects().back(), "effect:win");
        // Still empty here although the picture has already failed to load: the message is held
        // back until the window is gone.
        EXPECT_TRUE(rig.errors.messages().empty());
        enterName(window, "Jonas");
    }));
    rig.clickEveryCell();
    EXPECT_EQ(script.openings().size(), 1u);
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\vinkora.bmp"});
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_EQ(form.SpeedButton1->glyph(), startFace);
    EXPECT_EQ(fileBytes("vinkora.bst"), tableBytes({{"Jonas", 97, rig.state.ElapsedSeconds},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0}}));
    EXPECT_EQ(fileBytes("vinkora.dat"), "");
}

// Something in vinkora.dat's place that no result can be written to: the
// win reports it, and its window still offers the result, kept beside the
// lock or, where that cannot be written either, in memory; "Gerai" puts it
// in the table.
struct BrokenLastResult {
    const char* name;
    // Works on a relative path, so it must run after the rig has set up its game folder and before
    // the window opens.
    std::function<void()> make;
    // When false, the test puts a folder where the results' own file would go, which leaves memory
    // as the only place for the result.
    bool ourFileWritable;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const BrokenLastResult& row, std::ostream* out)
{
    *out << row.name;
}

class WonGameWithBrokenLastResult : public ::testing::TestWithParam<BrokenLastResult> {};

TEST_P(WonGameWithBrokenLastResult, StillOffersTheResultAndGeraiSavesIt)
{
    const BrokenLastResult& c = GetParam();
    WonGameRig rig;
    rig.folder.write("vinkora.bst", kResetTable);
    // No vinkora.dat is written first, unlike in the tests above: mkdir, mkfifo and symlink all
    // fail on a name that exists.
    c.make();
    if (!c.ourFileWritable)
        rig.folder.makeFolder(".vinkora.results");
    TForm1& form = rig.open();
    // Drops whatever opening the window reported, so the list compared below holds the win's own
    // message alone.
    rig.errors.clear();
    ModalScript script;
    script.then(onBestFive([&](TOKRightDlg& window) {
        EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"File access denied"}) << "the win's box, once";
        EXPECT_TRUE(window.Edit1->isVisible());
        EXPECT_EQ(window.Edit1->y(), 96);
        EXPECT_EQ(rig.results.variables().LastScore, 97);
        enterName(window, "Jonas");
    }));
    rig.clickEveryCell();
    EXPECT_EQ(script.openings().size(), 1u);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "effect:win"), 1);
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"File access denied"});
    EXPECT_EQ(fileBytes("vinkora.bst"), tableBytes({{"Jonas", 97, rig.state.ElapsedSeconds},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0},
                                                    {kUnknown, 0, 0}}));
    EXPECT_TRUE(form.findChildren<TOKRightDlg*>().isEmpty());

    // Saved once: nothing waits any more, and the next opening reports the
    // broken vinkora.dat as always.
    rig.errors.clear();
    const QByteArray saved = fileBytes("vinkora.bst");
    // Closed without pressing the button, so an unchanged table shows that the result was not
    // entered a second time.
    openModally(rig.results, [](TOKRightDlg& window) { window.close(); });
    EXPECT_EQ(rig.errors.messages(), std::vector<std::string>{"File access denied"});
    EXPECT_EQ(fileBytes("vinkora.bst"), saved);
}

// The rows fail in different ways: a folder cannot be opened for writing, a fifo without a reader
// can block the open, and /dev/null accepts every byte and loses it. All must end in the same
// message. The names become test name suffixes, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Faults, WonGameWithBrokenLastResult,
    ::testing::Values(BrokenLastResult{"folder", [] { QDir().mkdir("vinkora.dat"); }, true},
                      BrokenLastResult{"fifo", [] { ASSERT_EQ(::mkfifo("vinkora.dat", 0644), 0); }, true},
                      BrokenLastResult{"linkToADevice", [] { ASSERT_EQ(::symlink("/dev/null", "vinkora.dat"), 0); },
                                       true},
                      BrokenLastResult{"folderAndNoFileOfOurs", [] { QDir().mkdir("vinkora.dat"); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vinkora::testing
