#include "ui/toolkit/error_box.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ui/toolkit/auto_size_label.h"
#include "ui/toolkit/dialog_frame.h"
#include "ui/toolkit/zoom.h"

namespace vinkora {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kLineHeight = 13;
constexpr QSize kButton{75, 23};

// The icon's 1x pixels, enlarged without smoothing.
class IconBlock final : public QWidget {
public:
    IconBlock(const QImage& icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(rect(), icon_);
    }

private:
    QImage icon_;
};

}  // namespace

ErrorBox::ErrorBox(const QString& message, QWidget* owner) : QDialog(owner), text_(message)
{
    setObjectName(QStringLiteral("ErrorBox"));
    setAccessibleName(message);
    icon_ = PlainStyle(*this)
                .standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                .pixmap(QSize(kIconSize, kIconSize), 1.0)
                .toImage();
    auto* icon = new IconBlock(icon_, this);
    icon->setObjectName(QStringLiteral("icon"));
    Place(*icon, {kMargin, kMargin, kIconSize, kIconSize});

    // One label a line, beside the icon and centred on it when they are few.
    const QStringList lines = message.split(QLatin1Char('\n'));
    const int textHeight = static_cast<int>(lines.size()) * kLineHeight;
    const int textTop = kMargin + std::max(0, (kIconSize - textHeight) / 2);
    const int textLeft = kMargin + kIconSize + kMargin;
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
    Place(*ok_, {QPoint((client.width() - kButton.width()) / 2, client.height() - kMargin - kButton.height()), kButton});
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    SetBoxFrame(*this, QGuiApplication::applicationDisplayName(), client);
    ok_->setFocus();
}

}  // namespace vinkora
