// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/zoom.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <optional>

#include "ui/toolkit/fonts.h"

namespace vinkora {

namespace {

// Qt's own controls at a zoom: measured as at 1x and drawn as at 1x, in the
// windows' bitmap font, then enlarged in whole pixels, so that a menu, a
// button or a box is its 1x picture seen through a magnifier. Margins and
// frames that Qt lays out from the metrics grow by the factor.
class ZoomStyle final : public QProxyStyle {
public:
    // The zoom owns its factor; the style reads it, even while the zoom is
    // being made and Zoom::instance() is not yet there to ask.
    ZoomStyle(const Zoom& zoom, const QString& name)
        : QProxyStyle(name), zoom_(zoom), plain_(QStyleFactory::create(name))
    {
        // The factory hands the new style to its caller; as a child of this one it is deleted
        // along with it.
        plain_->setParent(this);
    }

    // This style stands on its own, not behind the proxy, so the metrics it asks for while it
    // measures and draws are the 1x ones and never pass through pixelMetric() below.
    QStyle& plain() const { return *plain_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return QProxyStyle::pixelMetric(metric, option, widget) * factor();
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        // The game's buttons carry their caption only.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    // Menu items and push buttons are measured afresh from their text at 1x and then multiplied,
    // because a font's widths do not grow evenly with its size. Other controls go to the base
    // style, whose metrics pixelMetric() has already enlarged.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const int k = factor();
        if (k == 1)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const QFontMetrics plainMetrics(windowFont());
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && (type == CT_MenuItem || type == CT_MenuBarItem)) {
            QStyleOptionMenuItem one = plainItem(*item, widget);
            // Without a tab, indexOf() gives -1 and left(-1) returns the whole text. The shortcut
            // after a tab is left out here, as the menu adds a column for it.
            const QString text = item->text.left(item->text.indexOf(QLatin1Char('\t')));
            QSize contents =
                type == CT_MenuBarItem
                    ? plainMetrics.size(Qt::TextShowMnemonic, text)
                    : QSize(plainMetrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width(),
                            plainMetrics.height());
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                contents = size / k;
            // A separator's size came in zoomed and was divided by k just above, so this
            // multiplication brings it back to the zoomed scale.
            QSize result = plain_->sizeFromContents(type, &one, contents, widget) * k;
            // The menu adds the widest shortcut as measured in its own font:
            // make the sum what the magnified 1x menu has.
            if (type == CT_MenuItem)
                result.rwidth() += shortcutWidth(widget, plainMetrics) * k - shortcutWidth(widget, item->fontMetrics);
            // With k 2, a widest shortcut of 30 pixels at 1x and of 64 in the item's font, the
            // correction is 60 - 64 = -4. Once the menu has added its own 64, the sum holds 60,
            // twice the 1x width.
            return result;
        }
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            button && type == CT_PushButton) {
            QStyleOptionButton one = *button;
            one.rect = shrunk(button->rect, k);
            one.fontMetrics = plainMetrics;
            one.iconSize /= k;
            // A button without a caption is measured as if it read "XXXX", so it keeps a usable
            // width and a line's height.
            QSize contents =
                plainMetrics.size(Qt::TextShowMnemonic, button->text.isEmpty() ? QStringLiteral("XXXX") : button->text);
            // The icon size was brought down to 1x above, so the sum and its gap of 4 are 1x
            // pixels, like the text, until the result is multiplied.
            if (!button->icon.isNull())
                contents = QSize(contents.width() + one.iconSize.width() + 4,
                                 std::max(contents.height(), one.iconSize.height()));
            return plain_->sizeFromContents(type, &one, contents, widget) * k;
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const int k = factor();
        if (k > 1) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && (element == CE_MenuItem || element == CE_MenuEmptyArea || element == CE_MenuBarItem ||
                         element == CE_MenuBarEmptyArea)) {
                QStyleOptionMenuItem one = plainItem(*item, widget);
                magnify(*painter, one, k, [&](QPainter& p) { plain_->drawControl(element, &one, &p, widget); });
                return;
            }
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
                button && element == CE_PushButton) {
                // The copy keeps its zoomed rectangle: magnify() shrinks it itself and needs the
                // zoomed one to start from. Shrinking it here as well would divide by k twice.
                QStyleOptionButton one = *button;
                one.fontMetrics = QFontMetrics(windowFont());
                one.iconSize /= k;
                magnify(*painter, one, k, [&](QPainter& p) { plain_->drawControl(element, &one, &p, widget); });
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const int k = factor();
        // Only the menu's panels and frames are magnified here; other primitives are drawn by the
        // base style straight at the zoomed size.
        if (k > 1 && (element == PE_PanelMenu || element == PE_FrameMenu || element == PE_PanelMenuBar)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem one = plainItem(*item, widget);
                magnify(*painter, one, k, [&](QPainter& p) { plain_->drawPrimitive(element, &one, &p, widget); });
                return;
            }
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
                QStyleOptionFrame one = *frame;
                one.lineWidth /= k;
                one.midLineWidth /= k;
                magnify(*painter, one, k, [&](QPainter& p) { plain_->drawPrimitive(element, &one, &p, widget); });
                return;
            }
            // Reached when the option is neither a menu item nor a frame. The copy carries just
            // the fields that all style options share, which include the rectangle magnify()
            // needs.
            QStyleOption one = *option;
            magnify(*painter, one, k, [&](QPainter& p) { plain_->drawPrimitive(element, &one, &p, widget); });
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // Asked anew at each call, so a change of zoom takes effect without making a new style.
    int factor() const { return zoom_.factor(); }

    // A rectangle of the zoomed layout in 1x pixels, rounded out.
    static QRect shrunk(const QRect& rect, int k)
    {
        const QPoint topLeft(rect.left() / k, rect.top() / k);
        // Sizes round up so that the enlarged picture does not fall short: a width of 20 at k 3
        // gives 22 / 3 = 7, which covers 21 pixels, where plain division would give 6 and cover
        // 18.
        return {topLeft, QSize((rect.width() + k - 1) / k, (rect.height() + k - 1) / k)};
    }

    // The widest shortcut among a menu's items, in the given font.
    static int shortcutWidth(const QWidget* menu, const QFontMetrics& metrics)
    {
        int widest = 0;
        // The style may be asked about a widget that is no menu, or about none at all; the cast
        // then yields null and no shortcut width is counted.
        if (!qobject_cast<const QMenu*>(menu))
            return 0;
        for (const QAction* action : menu->actions()) {
            const QString text = action->text();
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            // Text after a tab takes precedence over the action's own key sequence, which is used
            // only when there is no tab.
            const QString shortcut =
                tab >= 0 ? text.mid(tab + 1) : action->shortcut().toString(QKeySequence::NativeText);
            if (!action->isSeparator() && action->isVisible() && !shortcut.isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(shortcut));
        }
        return widest;
    }

    // Turns a zoomed menu item option into its 1x counterpart, except for its rectangle, which
    // stays zoomed for magnify(). The shortcut column is measured again in the 1x font rather than
    // divided, so it matches the width used in sizeFromContents().
    QStyleOptionMenuItem plainItem(const QStyleOptionMenuItem& item, const QWidget* widget) const
    {
        const int k = factor();
        QStyleOptionMenuItem one = item;
        one.font = windowFont();
        one.fontMetrics = QFontMetrics(one.font);
        one.menuRect = shrunk(item.menuRect, k);
        one.maxIconWidth = item.maxIconWidth / k;
        if (item.reservedShortcutWidth > 0)
            one.reservedShortcutWidth = shortcutWidth(widget, one.fontMetrics);
        return one;
    }

    // Draws `draw` as at 1x, the option's rectangle made 1x, and enlarges it
    // over the zoomed rectangle in whole pixels.
    template <typename Draw>
    static void magnify(QPainter& painter, QStyleOption& one, int k, Draw draw)
    {
        const QRect target = one.rect;
        one.rect = shrunk(target, k);
        if (one.rect.isEmpty())
            return;
        QImage image(one.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is drawn onto the widget. The
            // translation lets the style draw at the option's own coordinates while the
            // rectangle's corner falls on the image's origin.
            QPainter p(&image);
            p.translate(-one.rect.topLeft());
            p.setFont(windowFont());
            p.setPen(painter.pen());
            p.setBrush(painter.brush());
            draw(p);
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The corner is multiplied back from its 1x place, so the picture lies on the zoom's pixel
        // grid: a target starting at 7 with k 3 shrinks to 2 and is drawn from 6.
        painter.drawImage(QRect(one.rect.topLeft() * k, one.rect.size() * k), image);
        painter.restore();
    }

    const Zoom& zoom_;
    QStyle* plain_;
};

QRect unzoomed(const QRect& geometry, int factor)
{
    // QPoint and QSize divide by rounding to the nearest whole number, unlike the integer division
    // in shrunk(): 5 / 3 gives 2 here and 1 there.
    return {geometry.topLeft() / factor, geometry.size() / factor};
}

// Where a control stands in 1x pixels, the size it is held to and its
// frame's lines: the one owner of these, which applies them again at each
// zoom. A placed control is moved only through its place.
class Placement final : public QObject {
public:
    explicit Placement(QWidget& control) : QObject(&control), control_(control)
    {
        setObjectName(QStringLiteral("placement"));
        // Listens to rescaled, which setFactor() emits before changed, so controls already have
        // their new geometry when the listeners of changed run.
        connect(&Zoom::instance(), &Zoom::rescaled, this, &Placement::apply);
    }

    static Placement* find(const QWidget& control)
    {
        // The class has no meta-object of its own, so the object name is what tells a Placement
        // from the control's other children; no other direct child may bear it. Looking at direct
        // children only keeps a nested control's placement from being taken for this one's.
        return control.findChild<Placement*>(QStringLiteral("placement"), Qt::FindDirectChildrenOnly);
    }
    static Placement& of(QWidget& control)
    {
        Placement* placement = find(control);
        return placement ? *placement : *new Placement(control);
    }

    // All three are in 1x pixels, and one left unset is not touched by apply(). Store values here
    // unzoomed, or they would be multiplied twice.
    std::optional<QRect> place;
    std::optional<QSize> fixed;
    std::optional<int> lineWidth;

    void apply()
    {
        if (place)
            control_.setGeometry(Zoomed(*place));
        // Comes after the geometry on purpose: setGeometry() is still held to the fixed size of
        // the previous zoom, and this call then brings the control to the new one. Where both are
        // set, the fixed size decides.
        if (fixed)
            control_.setFixedSize(Zoomed(*fixed));
        if (auto* frame = qobject_cast<QFrame*>(&control_); frame && lineWidth)
            frame->setLineWidth(Zoomed(*lineWidth));
    }

private:
    QWidget& control_;
};

}  // namespace

Zoom& Zoom::instance()
{
    static Zoom* zoom = new Zoom;  // lives as long as the application's widgets
    return *zoom;
}

Zoom::Zoom()
{
    // The application object must exist before the first call of instance(). It takes ownership of
    // the style, which is built on the name of the one in use so that the look stays the same.
    QApplication::setStyle(new ZoomStyle(*this, QApplication::style()->name()));
    applyControlsFont();
}

// Reads factor_, so a new factor must be stored before this is called.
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

// Windows are told apart by client size alone. A second window of a known size adds no entry; it
// only fills in the widget where the entry has none, as after the overload below, which announces
// a size before its window exists.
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
            // The frame's size less the widget's is what the window system adds. The largest over
            // the visible windows is used for all of them.
            border = border.expandedTo(window.widget->frameGeometry().size() - window.widget->size());
            measured = true;
        }
    }
    // Before any window shows, as at start-up: a title bar as the style has it.
    if (!measured)
        border.setHeight(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) / factor_);
    // With no window known, only factor 1 fits; otherwise the loop below would find nothing to
    // stop it.
    auto fits = [&](int factor) {
        if (windows_.empty())
            return factor == 1;
        for (const Window& window : windows_) {
            QSize inside(0, 0);
            // A client of 400 x 300 in a window of 800 x 640 at factor 2 leaves 0 x 40, so 0 x 20
            // at 1x. At factor 3 the window then needs 1200 x 960 plus the border. A window
            // smaller than its zoomed client counts as having nothing extra.
            if (window.widget)
                inside = (window.widget->size() - window.client * factor_).expandedTo({0, 0}) / factor_;
            const QSize needed = (window.client + inside) * factor + border;
            if (needed.width() > room.width() || needed.height() > room.height())
                return false;
        }
        return true;
    };
    // Factor 1 is taken without a test, so the result is at least 1 even on a screen too small for
    // the windows.
    int factor = 1;
    while (fits(factor + 1))
        ++factor;
    return factor;
}

bool Zoom::setFactor(int factor)
{
    // Factor 1 is accepted whatever the screen. A larger one is checked against the screen as it
    // is now, even when it is the factor already in use.
    if (factor < 1 || (factor > 1 && factor > largest()))
        return false;
    if (factor == factor_)
        return true;
    factor_ = factor;
    applyControlsFont();
    // The order matters: the factor and font are in place before anyone is told, rescaled lets the
    // placements resize their controls, and changed then finds those sizes settled.
    emit rescaled(factor_);
    emit changed(factor_);
    return true;
}

int Zoomed(int length)
{
    return length * Zoom::instance().factor();
}
QPoint Zoomed(QPoint point)
{
    return point * Zoom::instance().factor();
}
QSize Zoomed(QSize size)
{
    return size * Zoom::instance().factor();
}
QRect Zoomed(QRect rect)
{
    // Corner and size are scaled separately because QRect's right edge is left + width - 1. Left 2
    // and width 10 at factor 3 become 6 and 30, ending at 35; scaling the right edge, 11, would
    // give 33.
    return {Zoomed(rect.topLeft()), Zoomed(rect.size())};
}

void Place(QWidget& control, const QRect& place)
{
    Placement& placement = Placement::of(control);
    placement.place = place;
    placement.apply();
}

void MovePlace(QWidget& control, QPoint topLeft)
{
    // For a control not placed before, PlaceOf() works the size out from its present geometry;
    // from this call on the place is stored and applied at each zoom.
    Place(control, {topLeft, PlaceOf(control).size()});
}

void ResizePlace(QWidget& control, QSize size)
{
    Place(control, {PlaceOf(control).topLeft(), size});
}

QRect PlaceOf(const QWidget& control)
{
    const Placement* placement = Placement::find(control);
    // The stored place comes back exactly, whatever the zoom, while one worked out from the
    // geometry is rounded.
    return placement && placement->place ? *placement->place : unzoomed(control.geometry(), Zoom::instance().factor());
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

QImage PlainPicture(const QWidget& control, const PlainDrawing& draw)
{
    QImage picture(PlaceOf(control).size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the drawing, which may leave
    // parts of it untouched.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    draw(painter, picture.rect());
    return picture;
}

void PaintEnlarged(QWidget& control, const PlainDrawing& draw)
{
    const QImage picture = PlainPicture(control, draw);
    // Qt lets a widget be painted on only during its paint event, so this is to be called from
    // there.
    QPainter painter(&control);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(control.rect(), picture);
}

QImage StretchedPlainly(const QImage& picture, QSize size)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || out.isNull())
        return out;
    const qint64 sw = source.width();
    const qint64 sh = source.height();
    for (int y = 0; y < out.height(); ++y) {
        // Takes the source row under the centre of each target row, with 64-bit products so that
        // large sizes do not overflow. Stretching 2 rows to 5 gives rows 0, 0, 1, 1, 1. The result
        // stays below sh, as 2y + 1 is less than twice the height.
        const auto row = static_cast<int>((2 * qint64{y} + 1) * sh / (2 * qint64{size.height()}));
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            to[x] = from[(2 * qint64{x} + 1) * sw / (2 * qint64{size.width()})];
    }
    return out;
}

QStyle& PlainStyle(const QWidget& control)
{
    QStyle* style = control.style();
    // A control that has been given some other style gets that style back unchanged.
    if (auto* zoomed = dynamic_cast<ZoomStyle*>(style))
        return zoomed->plain();
    return *style;
}

void KeepOnScreenThroughZoom(QWidget& window)
{
    // The window is also the connection's context, so the connection ends with it and the captured
    // reference is not used after its destruction.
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
        // First shifts left or up just enough to bring the far edges in, then limits that so the
        // near edges stay inside. In a room of 0 to 999, a frame from 100 to 1299 asks for -300
        // but gets -100: it starts at 0, and its title bar's start stays in view.
        QPoint shift(std::min(0, room.right() - frame.right()), std::min(0, room.bottom() - frame.bottom()));
        shift.setX(std::max(shift.x(), room.left() - frame.left()));
        shift.setY(std::max(shift.y(), room.top() - frame.top()));
        window.move(topLeft + shift);
    });
}

}  // namespace vinkora
