#include <algorithm>
#include <gtest/gtest.h>

#include "ui/auto_size_label.h"
#include "ui/face_button.h"
#include "window_rig.h"

// Games that ended while a face picture failed, played through the window's
// own handlers: the board may stay open, but an ended game stays ended.
namespace vinkora::testing {
namespace {

QImage glyphOf(const TForm1& form) { return form.SpeedButton1->glyph().convertToFormat(QImage::Format_RGB32); }

TEST(EndedGame, AWinWithTheWinFaceMissingIsStillWonWhenTheClockReaches999)
{
    WindowRig rig;
    rig.folder.remove("vinkora.bmp");
    TForm1& form = rig.open();
    const QImage startFace = glyphOf(form);
    rig.clickEveryCell();
    ASSERT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\vinkora.bmp"});
    ASSERT_TRUE(rig.state.GameWon);
    ASSERT_TRUE(form.Timer2.enabled());  // the win sequence stopped before the clock

    rig.log.clear();
    for (int ticks = 0; form.Timer2.enabled() && ticks < 1000; ++ticks)
        form.Timer2Timer();

    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_EQ(rig.state.ElapsedSeconds, 999);
    EXPECT_EQ(form.Label2->caption(), "999");
    EXPECT_TRUE(rig.state.GameWon);
    EXPECT_FALSE(rig.state.GameLost);
    EXPECT_FALSE(Logs(rig.log, "effect:loss"));
    EXPECT_EQ(glyphOf(form), startFace);  // no loss face
    EXPECT_EQ(form.Label1->caption(), "97        ");
    for (int cell = 1; cell <= 48; ++cell)
        EXPECT_FALSE(form.Image(cell)->isEnabled()) << cell;
    EXPECT_EQ(rig.errors.messages().size(), 1u);
}

TEST(EndedGame, APickInAGameLostWithTheLossFaceMissingLeavesTheClockOff)
{
    WindowRig rig;
    rig.folder.remove("vinkora2.bmp");
    TForm1& form = rig.open();
    rig.state.Score = 1;
    rig.clickCell(1);
    rig.clickCell(3);  // the last point goes; the real flip-back timer loses the game
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.state.GameLost; }, 3000));
    ASSERT_EQ(rig.errors.messages(), std::vector<std::string>{"Cannot open file paveiksliukai\\vinkora2.bmp"});
    ASSERT_FALSE(form.Timer2.enabled());
    ASSERT_TRUE(form.Image(5)->isEnabled());  // the loss stopped before closing the board

    rig.clickCell(5);
    EXPECT_TRUE(rig.showsFile(5, rig.state.Board[5].c_str()));  // the card turns as ever
    EXPECT_FALSE(form.Image(5)->isEnabled());
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_TRUE(rig.state.GameLost);
    EXPECT_EQ(rig.errors.messages().size(), 1u);
}

}  // namespace
}  // namespace vinkora::testing
