// SPDX-License-Identifier: GPL-3.0-or-later
// Wide names in the best-five window: each is cut off at its column, at a
// whole letter, and never drawn over its row's points, and the table keeps
// its bytes. The widest names are found by measuring every character of
// Windows-1257 in the font the name labels use.

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "best_five_rig.h"
#include "results/names.h"
#include "ui/toolkit/auto_size_label.h"

namespace vinkora::testing {
namespace {

struct Glyph {
    char byte;
    int width;
};

// Every printable character of the code page, widest first.
std::vector<Glyph> byWidth(const QFont& font)
{
    const QFontMetrics metrics(font);
    std::vector<Glyph> glyphs;
    for (int code = 0x21; code <= 0xFF; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const QString text = NameText(byte);
        if (text.size() != 1 || !text[0].isPrint() || text[0] == QChar::ReplacementCharacter)
            continue;  // a byte the code page leaves undefined
        glyphs.push_back({byte[0], metrics.horizontalAdvance(text)});
    }
    std::stable_sort(glyphs.begin(), glyphs.end(), [](Glyph a, Glyph b) { return a.width > b.width; });
    return glyphs;
}

QFont nameFont()
{
    BestFiveRig rig;
    rig.table(kResetTable);
    rig.lastResult("");
    const TOKRightDlg window(rig.results);
    return window.nameLabel(1)->font();
}

QImage painted(TOKRightDlg& window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage part(const QImage& image, const QRect& area)
{
    return image.copy(area);
}

// The longest start of a name, in whole letters, that the font draws within
// `width`.
std::string headWithin(const std::string& name, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    std::string head = name;
    while (!head.empty() && metrics.horizontalAdvance(NameText(head)) > width)
        head.pop_back();
    return head;
}

QByteArray tableOf(const std::array<std::string, kRowCount>& names)
{
    return tableBytes({{names[0].c_str(), 97, 100},
                       {names[1].c_str(), 90, 110},
                       {names[2].c_str(), 88, 120},
                       {names[3].c_str(), 77, 130},
                       {names[4].c_str(), 66, 140}});
}

// Cut at a whole letter: the row shows the longest start of the name that
// leaves the least room (4 px) before the points, each letter whole, and
// nothing of the letter after it.
TEST(BestFiveNames, AWideNameIsCutAtAWholeLetterAndNeverHidesTheScore)
{
    const QFont font = nameFont();
    const std::vector<Glyph> glyphs = byWidth(font);
    ASSERT_GE(glyphs.size(), 9u);
    std::string nineWidest;
    for (std::size_t i = 0; i < 9; ++i)
        nineWidest += glyphs[i].byte;
    const std::array<std::string, kRowCount> names = {std::string(9, glyphs.front().byte), nineWidest, "MMMMMMMMM",
                                                      "MARGARITA", "Ona"};

    BestFiveRig rig;
    rig.lastResult("");
    rig.table(tableOf({}));
    TOKRightDlg unnamed(rig.results);
    const QImage without = painted(unnamed);
    // Each name's start that fits its column in whole letters, drawn alone.
    std::array<std::string, kRowCount> heads;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        heads[i] = headWithin(names[i], font, unnamed.pointsLabel(row)->x() - unnamed.nameLabel(row)->x() - 4);
    }
    rig.table(tableOf(heads));
    TOKRightDlg headsOnly(rig.results);
    const QImage startsOnly = painted(headsOnly);

    // A result that stays out, so OK writes the table back as it was read.
    rig.lastResult("5 9\r\n");
    rig.table(tableOf(names));
    TOKRightDlg window(rig.results);
    const QImage with = painted(window);
    EXPECT_TRUE(rig.errors.messages().empty());

    int cut = 0;
    for (int row = 1; row <= kRowCount; ++row) {
        const std::string& bytes = names[static_cast<std::size_t>(row - 1)];
        const std::string& head = heads[static_cast<std::size_t>(row - 1)];
        SCOPED_TRACE("row " + std::to_string(row) + ": " + NameText(bytes).toStdString());
        const AutoSizeLabel& name = *window.nameLabel(row);
        const AutoSizeLabel& score = *window.pointsLabel(row);
        EXPECT_EQ(name.caption(), NameText(bytes)) << "the whole name, only drawn cut";
        // The points column and everything right of it, as with no names.
        const QRect scores(score.x(), score.y(), window.width() - score.x(), score.height());
        EXPECT_TRUE(part(with, scores) == part(without, scores)) << "the name runs into the points";
        // The whole row from the name on: the name's whole letters as its
        // head alone draws them, and not a pixel of the letter after.
        const QRect rest(name.x(), name.y(), window.width() - name.x(), name.height());
        EXPECT_FALSE(part(with, rest) == part(without, rest)) << "no name drawn";
        EXPECT_TRUE(part(with, rest) == part(startsOnly, rest))
            << "not drawn as its whole letters \"" << NameText(head).toStdString() << "\" are";
        cut += head != bytes;
    }
    EXPECT_EQ(cut, 4) << "every name but \"Ona\" too wide for its column";

    const QByteArray read = fileBytes("vinkora.bst");
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(fileBytes("vinkora.bst"), read) << "the names' bytes written back as they were";
    EXPECT_TRUE(rig.errors.messages().empty());
}

}  // namespace
}  // namespace vinkora::testing
