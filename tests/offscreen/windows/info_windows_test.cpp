// SPDX-License-Identifier: GPL-3.0-or-later
// The help and about windows against their definitions: controls, texts byte
// for byte, places, fonts and colours, on the window itself and on what it
// draws; the banner; a fresh window in the middle of the screen each time.

#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "menu_windows.h"
#include "modal_script.h"
#include "support/info_window_pixels.h"
#include "support/pool_held.h"
#include "ui/toolkit/auto_size_label.h"
#include "ui/windows/about_window.h"
#include "ui/windows/best_five_window.h"
#include "ui/windows/help_window.h"
#include "window_rig.h"

namespace vinkora::testing {
namespace {

class InfoWindowDefinition : public ::testing::TestWithParam<MenuWindow> {};

TEST_P(InfoWindowDefinition, FrameAndButtonAsDefined)
{
    const ExpectedWindow expected = GetParam().definition();
    const auto window = GetParam().make(nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(expected.caption));
    EXPECT_EQ(window->size(), expected.client);
    EXPECT_EQ(window->minimumSize(), expected.client);  // fixed
    EXPECT_EQ(window->maximumSize(), expected.client);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(window->background(), expected.background);

    ASSERT_NE(window->OKBtn, nullptr);
    EXPECT_EQ(window->OKBtn->geometry(), expected.okButton);
    EXPECT_EQ(window->OKBtn->text(), "Gerai");
    EXPECT_TRUE(window->OKBtn->isDefault());
    EXPECT_EQ(QFontInfo(window->OKBtn->font()).family(), "MS Sans Serif");
    EXPECT_EQ(window->OKBtn->font().pixelSize(), 11);
    ASSERT_NE(window->Bevel1, nullptr);
    EXPECT_EQ(window->Bevel1->geometry(), expected.bevel);
    EXPECT_EQ(window->Bevel1->frameShape(), QFrame::Box);
    EXPECT_EQ(window->Bevel1->frameShadow(), QFrame::Sunken);

    // "Gerai" is the only control that takes the focus.
    for (const QWidget* control : window->findChildren<QWidget*>())
        EXPECT_EQ(control->focusPolicy() != Qt::NoFocus, control == window->OKBtn)
            << control->objectName().toStdString();
}

TEST_P(InfoWindowDefinition, LinesAsDefined)
{
    const ExpectedWindow expected = GetParam().definition();
    const auto window = GetParam().make(nullptr);
    EXPECT_EQ(window->findChildren<AutoSizeLabel*>().size(), expected.lines.size());
    for (const ExpectedLine& line : expected.lines) {
        const auto* label = window->findChild<AutoSizeLabel*>(line.name);
        ASSERT_NE(label, nullptr) << line.name;
        EXPECT_EQ(label->caption().toUtf8().toStdString(), line.text) << line.name;
        const QFontInfo font(label->font());
        EXPECT_EQ(font.family().toStdString(), line.family) << line.name;
        EXPECT_EQ(label->font().pixelSize(), line.pixelSize) << line.name;
        EXPECT_EQ(font.bold(), line.bold) << line.name;
        EXPECT_FALSE(font.italic()) << line.name;
        // As wide as its text, and for the about window centred by that width.
        EXPECT_EQ(label->geometry(), lineRect(expected, line)) << line.name;
        if (expected.lineLeft < 0) {
            EXPECT_EQ(label->x(), (313 - label->width()) / 2) << line.name;
        }
        // Every line ends inside the etched frame's two lines.
        EXPECT_LT(label->geometry().right(), expected.bevel.right() - 1) << line.name;
    }
}

// What the window draws: colours, text in its place, frame, banner, button.
TEST_P(InfoWindowDefinition, DrawsItsDefinition)
{
    const auto window = GetParam().make(nullptr);
    EXPECT_EQ(clientAreaFault(window->grab().toImage(), GetParam().definition()), "");
}

// Each opening from the menu: a fresh window over the main window, in the
// middle of the screen, destroyed on closing; nothing carries over.
TEST_P(InfoWindowDefinition, EachOpeningIsAFreshWindowInTheMiddleOfTheScreen)
{
    WindowRig rig;
    TForm1& form = rig.open();
    ModalScript script;
    for (int opening = 0; opening < 2; ++opening) {
        script.then([&form](QDialog& window) {
            const QPoint middle = window.screen()->geometry().center();
            EXPECT_LE((window.frameGeometry().center() - middle).manhattanLength(), 1);
            EXPECT_EQ(window.parentWidget(), &form);
            auto& info = static_cast<InfoWindow&>(window);
            EXPECT_EQ(info.OKBtn->text(), "Gerai");
            // Spoilt here; the next opening must not show it.
            info.OKBtn->setText("x");
            info.move(0, 0);
            info.close();
        });
        (form.*GetParam().command)->trigger();
    }
    ASSERT_EQ(script.openings().size(), 2u);
    for (const auto& opening : script.openings())
        EXPECT_TRUE(opening.window.isNull());  // destroyed
    EXPECT_EQ(script.unexpected() + script.leftOpen(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoWindowDefinition, ::testing::ValuesIn(kInfoWindows),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AboutWindow, TheBannerIsA180By61PictureOf24BitsStretchedTo281)
{
    QFile file(":/pictures/banner.bmp");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    auto u32 = [&bytes](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(u32(18), 180u);                                           // biWidth
    EXPECT_EQ(u32(22), 61u);                                            // biHeight
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);  // biBitCount

    const TOKBottomDlg1 window;
    EXPECT_EQ(window.ProgramIcon->geometry(), QRect(16, 16, 281, 61));
    EXPECT_EQ(window.ProgramIcon->picture().size(), QSize(180, 61));
    EXPECT_EQ(window.ProgramIcon->picture().convertToFormat(QImage::Format_RGB32),
              QImage(":/pictures/banner.bmp").convertToFormat(QImage::Format_RGB32));
}

TEST(AboutWindow, DrawsItsBannerWithoutQtsThreadPool)
{
    const TOKBottomDlg1 window;
    QImage drawn;
    const auto took = TimeWithThePoolHeld([&] { drawn = window.ProgramIcon->grab().toImage(); });
    EXPECT_LT(took, std::chrono::seconds(2));
    // Each column of the banner is the picture's column under its middle.
    const QImage banner = window.ProgramIcon->picture().convertToFormat(QImage::Format_RGB32);
    const QImage shown = drawn.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(281, 61));
    for (int x = 0; x < 281; ++x)
        ASSERT_EQ(shown.pixel(x, 30), banner.pixel((2 * x + 1) * 180 / (2 * 281), 30)) << x;
}

// Made at start-up over the main window and never shown.
TEST(InfoWindows, TheStartUpInstancesStayHidden)
{
    WindowRig rig;
    rig.form = std::make_unique<TForm1>(rig.state, TForm1::Services{rig.random, rig.results, &rig.sounds, &rig.win});
    const TOKRightDlg bestFive(rig.results, rig.form.get());
    const TOKBottomDlg help(rig.form.get());
    const TOKBottomDlg1 about(rig.form.get());
    rig.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.form.get()));
    QTest::qWait(50);
    EXPECT_FALSE(bestFive.isVisible());
    EXPECT_FALSE(help.isVisible());
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace vinkora::testing
