// Wide names in the best-five window: each is cut off at its column and
// never drawn over its row's points, and the table keeps its bytes. The
// widest names are found by measuring every character of Windows-1257 in
// the font the name labels use.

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
    const TOKRightDlg window(rig.variables);
    return window.nameLabel(1)->font();
}

QImage painted(TOKRightDlg& window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage part(const QImage& image, const QRect& area) { return image.copy(area); }

// The rightmost x inside `area` where the two pictures differ; -1 if none.
int rightmostChange(const QImage& a, const QImage& b, const QRect& area)
{
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return x;
    return -1;
}

// The longest start of a name that the font draws within `width`.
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

TEST(BestFiveNames, AWideNameIsCutAtItsColumnAndNeverHidesTheScore)
{
    const QFont font = nameFont();
    const std::vector<Glyph> glyphs = byWidth(font);
    ASSERT_GE(glyphs.size(), 9u);
    std::string nineWidest;
    for (std::size_t i = 0; i < 9; ++i)
        nineWidest += glyphs[i].byte;
    const std::array<std::string, kRowCount> names = {std::string(9, glyphs.front().byte), nineWidest,
                                                      "MMMMMMMMM", "MARGARITA", "Ona"};

    BestFiveRig rig;
    rig.lastResult("");
    rig.table(tableOf({}));
    TOKRightDlg unnamed(rig.variables);
    const QImage without = painted(unnamed);
    // Each name's start that fits well inside its column, drawn alone.
    std::array<std::string, kRowCount> heads;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        heads[i] = headWithin(names[i], font, unnamed.pointsLabel(row)->x() - unnamed.nameLabel(row)->x() - 10);
    }
    rig.table(tableOf(heads));
    TOKRightDlg headsOnly(rig.variables);
    const QImage startsOnly = painted(headsOnly);

    // A result that stays out, so OK writes the table back as it was read.
    rig.lastResult("5 9\r\n");
    rig.table(tableOf(names));
    TOKRightDlg window(rig.variables);
    const QImage with = painted(window);
    EXPECT_TRUE(rig.errors.messages().empty());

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
        // The name's column: drawn at the font's size from its start, as its
        // head alone is, and a wide one up to the column's end.
        const QRect column(name.x(), name.y(), score.x() - name.x(), name.height());
        EXPECT_FALSE(part(with, column) == part(without, column)) << "no name drawn";
        const QRect start(column.topLeft(), QSize(QFontMetrics(font).horizontalAdvance(NameText(head)) - 1,
                                                  column.height()));
        EXPECT_TRUE(part(with, start) == part(startsOnly, start))
            << "not drawn as \"" << NameText(head).toStdString() << "\" is";
        if (head != bytes) {
            EXPECT_GE(rightmostChange(with, without, column), score.x() - 10) << "cut short of its column";
        }
    }

    const QByteArray read = fileBytes("vinkora.bst");
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(fileBytes("vinkora.bst"), read) << "the names' bytes written back as they were";
    EXPECT_TRUE(rig.errors.messages().empty());
}

}  // namespace
}  // namespace vinkora::testing
