// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

struct xcb_connection_t;

namespace vinkora::testing {

// A client connection to an X server that reads pixels off its root window,
// in the test's own process: a few milliseconds a grab, so a test can poll
// the screen until what it waits for shows.
class XScreen {
public:
    explicit XScreen(const QString& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool connected() const { return root_ != 0; }
    QSize size() const { return size_; }
    // The area as RGB32, null when the server did not give it.
    QImage grab(const QRect& area) const;
    QImage grab() const { return grab(QRect(QPoint(0, 0), size_)); }
    // What the title bars of the windows on the screen read: the
    // _NET_WM_NAME of every mapped top-level window that has one, sorted.
    QStringList titles() const;

    // Puts the Lithuanian letters on free keys of the server's keymap, as
    // a Lithuanian keyboard layout has them, so that xdotool types them
    // from the keymap instead of rebinding a key for each one, which a
    // client may read before or after the rebinding. False if it failed.
    bool addLithuanianKeys() const;

    // What a window manager sends when the close box in a window's title bar
    // is clicked: WM_DELETE_WINDOW. There is no window manager here.
    bool closeByCloseBox(unsigned window) const;

private:
    // The server's atom of that name, or none.
    unsigned atom(const char* name) const;

    xcb_connection_t* connection_ = nullptr;
    unsigned root_ = 0;
    QSize size_;
};

}  // namespace vinkora::testing
