// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/error_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <functional>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kLineHeight = 13;
constexpr QSize kButton{75, 23};
// A longer line is wrapped, as Qt's message box wraps its text.
constexpr int kWidestText = 500;

// The icon: a red disc with a white cross, drawn here pixel by pixel. The
// style's icon comes from the icon theme, whose loading crashed Qt when
// memory ran short, the very moment a box may have to say so.
constexpr const char* kErrorIconRows[kIconSize] = {
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~dddddddd~~~~~~~~~~~~", "~~~~~~~~~~dddrrrrrrddd~~~~~~~~~~", "~~~~~~~~dddrrrrrrrrrrddd~~~~~~~~",
    "~~~~~~~ddrrrrrrrrrrrrrrdd~~~~~~~", "~~~~~~ddrrrrrrrrrrrrrrrrdd~~~~~~", "~~~~~ddrrrrrrrrrrrrrrrrrrdd~~~~~",
    "~~~~~drrrrrwrrrrrrrrwrrrrrd~~~~~", "~~~~ddrrrrwwwrrrrrrwwwrrrrdd~~~~", "~~~~drrrrwwwwwrrrrwwwwwrrrrd~~~~",
    "~~~ddrrrrrwwwwwrrwwwwwrrrrrdd~~~", "~~~drrrrrrrwwwwwwwwwwrrrrrrrd~~~", "~~~drrrrrrrrwwwwwwwwrrrrrrrrds~~",
    "~~~drrrrrrrrrwwwwwwrrrrrrrrrds~~", "~~~drrrrrrrrrwwwwwwrrrrrrrrrds~~", "~~~drrrrrrrrwwwwwwwwrrrrrrrrds~~",
    "~~~drrrrrrrwwwwwwwwwwrrrrrrrds~~", "~~~ddrrrrrwwwwwrrwwwwwrrrrrdds~~", "~~~~drrrrwwwwwrrrrwwwwwrrrrds~~~",
    "~~~~ddrrrrwwwrrrrrrwwwrrrrdds~~~", "~~~~~drrrrrwrrrrrrrrwrrrrrds~~~~", "~~~~~ddrrrrrrrrrrrrrrrrrrdds~~~~",
    "~~~~~~ddrrrrrrrrrrrrrrrrdds~~~~~", "~~~~~~~ddrrrrrrrrrrrrrrdds~~~~~~", "~~~~~~~~dddrrrrrrrrrrddds~~~~~~~",
    "~~~~~~~~~~dddrrrrrrdddss~~~~~~~~", "~~~~~~~~~~~~ddddddddss~~~~~~~~~~", "~~~~~~~~~~~~~~ssssss~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
};

QImage errorIcon()
{
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            QRgb colour = qRgba(0, 0, 0, 0);
            switch (kErrorIconRows[y][x]) {
            case 'r': colour = qRgb(220, 30, 30); break;
            case 'd': colour = qRgb(140, 0, 0); break;
            case 'w': colour = qRgb(255, 255, 255); break;
            case 's': colour = qRgba(0, 0, 0, 70); break;
            default: break;
            }
            icon.setPixel(x, y, colour);
        }
    }
    return icon;
}

// The icon's 1x pixels, enlarged without smoothing.
class IconBlock final : public QWidget {
public:
    IconBlock(const QImage& icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        PaintEnlarged(*this, [this](QPainter& painter, const QRect& plain) { painter.drawImage(plain, icon_); });
    }

private:
    QImage icon_;
};

// Read out as Qt's message box is: an alert, which a screen reader speaks
// whole as it appears.
QAccessibleInterface* alertFor(const QString& className, QObject* object)
{
    if (className == QLatin1String(ErrorBox::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

// The line broken into lines of at most `room` pixels as `width` measures
// them: at spaces, and between letters in a word too long for a line (a path).
QStringList wrapped(const QString& line, int room, const std::function<int(const QString&)>& width)
{
    QStringList lines;
    QString current;
    QTextBoundaryFinder words(QTextBoundaryFinder::Line, line);
    for (qsizetype start = 0, end = words.toNextBoundary(); end > 0; start = end, end = words.toNextBoundary()) {
        const QString word = line.mid(start, end - start);
        if (width(current + word.trimmed()) <= room) {
            current += word;
            continue;
        }
        if (!current.isEmpty())
            lines << current.trimmed();
        current.clear();
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
        for (qsizetype from = 0, to = letters.toNextBoundary(); to > 0; from = to, to = letters.toNextBoundary()) {
            const QString letter = word.mid(from, to - from);
            if (!current.isEmpty() && width(current + letter.trimmed()) > room) {
                lines << current;
                current.clear();
            }
            current += letter;
        }
    }
    lines << current.trimmed();
    return lines;
}

}  // namespace

ErrorBox::ErrorBox(const QString& message, QWidget* owner) : QDialog(owner), text_(message)
{
    static const bool readAsAlert = (QAccessible::installFactory(alertFor), true);
    Q_UNUSED(readAsAlert);
    setObjectName(QStringLiteral("ErrorBox"));
    setAccessibleName(message);
    icon_ = errorIcon();
    auto* icon = new IconBlock(icon_, this);
    icon->setObjectName(QStringLiteral("icon"));
    Place(*icon, {kMargin, kMargin, kIconSize, kIconSize});

    // One label a line, beside the icon and centred on it when they are few.
    // The box follows its text and the zoom does not reckon with it: its
    // lines are kept to what the screen holds at the zoom.
    const int textLeft = kMargin + kIconSize + kMargin;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Right of the text a margin, and as much again for the window's borders.
    const int room = std::min(
        kWidestText, (screen ? screen->availableGeometry().width() / Zoomed(1) : kWidestText) - textLeft - 3 * kMargin);
    AutoSizeLabel measure;
    const auto width = [&measure](const QString& text) {
        measure.setCaption(text);
        return measure.textWidth();
    };
    QStringList lines;
    for (const QString& line : message.split(QLatin1Char('\n')))
        lines << wrapped(line, room, width);
    const int textHeight = static_cast<int>(lines.size()) * kLineHeight;
    const int textTop = kMargin + std::max(0, (kIconSize - textHeight) / 2);
    int textWidth = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* label = new AutoSizeLabel(this);
        label->setObjectName(QStringLiteral("line%1").arg(i + 1));
        label->setColours(palette().color(QPalette::WindowText), Qt::transparent);
        Place(*label, {textLeft, textTop + static_cast<int>(i) * kLineHeight, 0, kLineHeight});
        label->setCaption(lines[i]);
        textWidth = std::max(textWidth, label->textWidth());
    }

    const QSize client(std::max(textLeft + textWidth + kMargin, kButton.width() + 2 * kMargin),
                       std::max(kMargin + kIconSize, textTop + textHeight) + kMargin + kButton.height() + kMargin);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    ok_->setFocusPolicy(Qt::StrongFocus);
    Place(*ok_,
          {QPoint((client.width() - kButton.width()) / 2, client.height() - kMargin - kButton.height()), kButton});
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    SetBoxFrame(*this, QGuiApplication::applicationDisplayName(), client);
    ok_->setFocus();
}

void ErrorBox::showEvent(QShowEvent* event)
{
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QDialog::showEvent(event);
}

}  // namespace vinkora
