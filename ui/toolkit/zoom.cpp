#include "ui/toolkit/zoom.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <optional>

#include "ui/toolkit/fonts.h"

namespace vinkora {

namespace {

// Qt's own controls measured by the zoom: frames, margins, indicators, icons.
class ZoomStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return QProxyStyle::pixelMetric(metric, option, widget) * Zoom::instance().factor();
    }

    // Fusion keeps a fixed gap between a menu item's text and its shortcut.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item && item->text.contains(QLatin1Char('\t')))
            result.rwidth() += kShortcutGap * (Zoom::instance().factor() - 1);
        return result;
    }

private:
    static constexpr int kShortcutGap = 24;
};

QRect unzoomed(const QRect& geometry, int factor)
{
    return {geometry.topLeft() / factor, geometry.size() / factor};
}

// Where a control stands in definition pixels; applied again at each zoom.
class Placement final : public QObject {
public:
    explicit Placement(QWidget& control) : QObject(&control), control_(control)
    {
        setObjectName(QStringLiteral("placement"));
        connect(&Zoom::instance(), &Zoom::rescaled, this, [this](int factor) {
            if (place && !placeHolds())
                place = unzoomed(control_.geometry(), previous_);
            previous_ = factor;
            apply();
        });
    }

    static Placement* find(const QWidget& control)
    {
        return control.findChild<Placement*>(QStringLiteral("placement"), Qt::FindDirectChildrenOnly);
    }
    static Placement& of(QWidget& control)
    {
        Placement* placement = find(control);
        return placement ? *placement : *new Placement(control);
    }

    std::optional<QRect> place;
    std::optional<QSize> fixed;
    std::optional<int> lineWidth;

    // Whoever set the control's geometry since we last did has the last word.
    bool placeHolds() const { return place && control_.geometry() == applied_; }

    void apply()
    {
        if (place) {
            applied_ = Zoomed(*place);
            control_.setGeometry(applied_);
        }
        if (fixed)
            control_.setFixedSize(Zoomed(*fixed));
        if (auto* frame = qobject_cast<QFrame*>(&control_); frame && lineWidth)
            frame->setLineWidth(Zoomed(*lineWidth));
    }

private:
    QWidget& control_;
    QRect applied_;
    int previous_ = Zoom::instance().factor();
};

}  // namespace

Zoom& Zoom::instance()
{
    static Zoom* zoom = new Zoom;  // lives as long as the application's widgets
    return *zoom;
}

Zoom::Zoom()
{
    applyControlsFont();
}

void Zoom::applyControlsFont()
{
    const QFont font = controlsFont(factor_, qApp->devicePixelRatio());
    QApplication::setFont(font);
    // Qt tells the widgets only once its event loop runs; windows made
    // before then, or shown modally from a test, are to follow it too.
    QEvent change(QEvent::ApplicationFontChange);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QApplication::sendEvent(widget, &change);
    // A menu measures its items in their actions' fonts, which keep the
    // application's font of when they were made.
    for (QWidget* widget : QApplication::allWidgets())
        for (QAction* action : widget->actions())
            action->setFont(font);
}

void Zoom::addWindow(QWidget& window, QSize client)
{
    for (Window& known : windows_) {
        if (known.client == client) {
            if (!known.widget)
                known.widget = &window;
            return;
        }
    }
    windows_.push_back({&window, client});
}

void Zoom::addWindow(QSize client)
{
    for (const Window& known : windows_)
        if (known.client == client)
            return;
    windows_.push_back({nullptr, client});
}

int Zoom::largest() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QSize room = screen->availableGeometry().size();
    // The title bar and borders stay as they are; what lies inside the
    // window round its client area (a menu bar) grows with the zoom.
    QSize border(0, 0);
    bool measured = false;
    for (const Window& window : windows_) {
        if (window.widget && window.widget->isVisible()) {
            border = border.expandedTo(window.widget->frameGeometry().size() - window.widget->size());
            measured = true;
        }
    }
    // Before any window shows, as at start-up: a title bar as the style has it.
    if (!measured)
        border.setHeight(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) / factor_);
    auto fits = [&](int factor) {
        if (windows_.empty())
            return factor == 1;
        for (const Window& window : windows_) {
            QSize inside(0, 0);
            if (window.widget)
                inside = (window.widget->size() - window.client * factor_).expandedTo({0, 0}) / factor_;
            const QSize needed = (window.client + inside) * factor + border;
            if (needed.width() > room.width() || needed.height() > room.height())
                return false;
        }
        return true;
    };
    int factor = 1;
    while (fits(factor + 1))
        ++factor;
    return factor;
}

bool Zoom::setFactor(int factor)
{
    if (factor < 1 || (factor > 1 && factor > largest()))
        return false;
    if (factor == factor_)
        return true;
    factor_ = factor;
    if (!dynamic_cast<ZoomStyle*>(QApplication::style()))
        QApplication::setStyle(new ZoomStyle(QApplication::style()->name()));
    applyControlsFont();
    emit rescaled(factor_);
    emit changed(factor_);
    return true;
}

int Zoomed(int length) { return length * Zoom::instance().factor(); }
QPoint Zoomed(QPoint point) { return point * Zoom::instance().factor(); }
QSize Zoomed(QSize size) { return size * Zoom::instance().factor(); }
QRect Zoomed(QRect rect) { return {Zoomed(rect.topLeft()), Zoomed(rect.size())}; }

void Place(QWidget& control, const QRect& place)
{
    Placement& placement = Placement::of(control);
    placement.place = place;
    placement.apply();
}

void MovePlace(QWidget& control, QPoint topLeft)
{
    Place(control, {topLeft, PlaceOf(control).size()});
}

void ResizePlace(QWidget& control, QSize size)
{
    Place(control, {PlaceOf(control).topLeft(), size});
}

QRect PlaceOf(const QWidget& control)
{
    const Placement* placement = Placement::find(control);
    return placement && placement->placeHolds() ? *placement->place
                                                : unzoomed(control.geometry(), Zoom::instance().factor());
}

void FixSize(QWidget& widget, QSize size)
{
    Placement& placement = Placement::of(widget);
    placement.fixed = size;
    placement.apply();
}

void SetLineWidth(QFrame& frame, int width)
{
    Placement& placement = Placement::of(frame);
    placement.lineWidth = width;
    placement.apply();
}

QStyle& PlainStyle(const QWidget& control)
{
    QStyle* style = control.style();
    if (auto* zoomed = dynamic_cast<ZoomStyle*>(style))
        return *zoomed->baseStyle();
    return *style;
}

void KeepOnScreenThroughZoom(QWidget& window)
{
    QObject::connect(&Zoom::instance(), &Zoom::changed, &window, [&window] {
        const QPoint topLeft = window.pos();
        // The new size now, not at the next turn of the event loop.
        if (QLayout* layout = window.layout())
            layout->activate();
        window.move(topLeft);
        const QScreen* screen = window.screen();
        if (!screen)
            return;
        const QRect room = screen->availableGeometry();
        const QRect frame = window.frameGeometry();
        QPoint shift(std::min(0, room.right() - frame.right()), std::min(0, room.bottom() - frame.bottom()));
        shift.setX(std::max(shift.x(), room.left() - frame.left()));
        shift.setY(std::max(shift.y(), room.top() - frame.top()));
        window.move(topLeft + shift);
    });
}

}  // namespace vinkora
