// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QFrame;
class QImage;
class QPainter;
class QStyle;
class QWidget;

namespace vinkora {

// The whole game drawn a whole number of times its size. Qt fixes its own
// scale factor at start-up, so a change while the game runs is ours: the
// windows keep their layout in 1x pixels and place their
// controls through Place(), which maps them by the factor; our own controls
// paint their pictures and bitmap text in whole-pixel blocks, and the
// application's style draws Qt's menus and buttons as at 1x and enlarges
// them the same way. A screen that Qt already scales multiplies with it.
class Zoom : public QObject {
    Q_OBJECT

public:
    // Made on first use, after the application: from then on its style is
    // the application's, and it keeps the application's font at the zoom.
    static Zoom& instance();

    int factor() const { return factor_; }
    // The largest factor at which every window of the game fits the screen.
    int largest() const;
    // False, changing nothing, for a factor below 1 or one the screen cannot fit.
    bool setFactor(int factor);
    bool zoomIn() { return setFactor(factor_ + 1); }
    bool zoomOut() { return setFactor(factor_ - 1); }

    // A window whose every zoom must fit the screen, by its client area in
    // 1x pixels; what it has around that is measured as it stands.
    void addWindow(QWidget& window, QSize client);
    // One that is not made yet.
    void addWindow(QSize client);

signals:
    // For the controls' places, before `changed`.
    void rescaled(int factor);
    void changed(int factor);

private:
    Zoom();
    void applyControlsFont();

    int factor_ = 1;
    struct Window {
        QPointer<QWidget> widget;
        QSize client;
    };
    std::vector<Window> windows_;
};

int Zoomed(int length);
QPoint Zoomed(QPoint point);
QSize Zoomed(QSize size);
QRect Zoomed(QRect rect);

// A control's place in 1x pixels; its geometry follows the zoom.
void Place(QWidget& control, const QRect& place);
void MovePlace(QWidget& control, QPoint topLeft);
void ResizePlace(QWidget& control, QSize size);
// The place given, or for a control never placed its geometry unzoomed.
QRect PlaceOf(const QWidget& control);
// A window's or client area's fixed size in 1x pixels.
void FixSize(QWidget& widget, QSize size);
// A frame's line width in 1x pixels.
void SetLineWidth(QFrame& frame, int width);

// How a control draws its 1x picture into `plain`, its place at 1x.
using PlainDrawing = std::function<void(QPainter& painter, const QRect& plain)>;
// The control's 1x picture as `draw` paints it, on a transparent ground.
QImage PlainPicture(const QWidget& control, const PlainDrawing& draw);
// Paints a control as its 1x picture enlarged in whole pixels: the one way
// a control of ours shows at a zoom, and at 1x too, so that every zoom
// shows the same picture.
void PaintEnlarged(QWidget& control, const PlainDrawing& draw);

// A picture stretched to `size` without smoothing, each pixel the picture's
// pixel under its middle, in the format of the windows' backing store.
// A plain loop: QImage::scaled can hand a picture to Qt's thread pool and
// wait for it, for ever where the pool could make no thread (in a small
// address space).
QImage StretchedPlainly(const QImage& picture, QSize size);

// The style as it draws at 1x, for a control that draws its 1x look and
// enlarges it in whole pixels.
QStyle& PlainStyle(const QWidget& control);

// Keeps a top-level window's top-left corner through a change of zoom,
// unless the window would then leave the screen.
void KeepOnScreenThroughZoom(QWidget& window);

}  // namespace vinkora
