// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x_screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace vinkora::testing {

// Talks to an X server over xcb to read pixels and window titles, add keys to the keymap and ask a
// window to close. The constructor sets root_ only when the connection works and the screen has
// the expected depth; connected() rests on that, and the public calls that reach the server check
// it first. Most calls send a request, wait for its reply and free it, and a missing reply becomes
// an empty or false result.
XScreen::XScreen(const QString& display)
{
    connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error is asked for here
    // and the destructor can disconnect in either case.
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    // The copy below takes 24-bit colour held in 32-bit pixels, as Xvfb's x24 screens are.
    if (screen == nullptr || screen->root_depth != 24)
        return;
    root_ = screen->root;
    size_ = QSize(screen->width_in_pixels, screen->height_in_pixels);
}

XScreen::~XScreen()
{
    xcb_disconnect(connection_);
}

QImage XScreen::grab(const QRect& area) const
{
    // An area that is empty or reaches past the screen's edge gives a null image without asking
    // the server.
    if (!connected() || !QRect(QPoint(0, 0), size_).contains(area) || area.isEmpty())
        return {};
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(area.x()),
                      static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookie, nullptr);
    if (reply == nullptr)
        return {};
    QImage image;
    const auto bytes = static_cast<qsizetype>(xcb_get_image_data_length(reply));
    // The row copy relies on 4 bytes a pixel with no padding between rows: an area of 100 by 50
    // must come as exactly 20000 bytes. Anything else leaves the image null.
    if (reply->depth == 24 && bytes == qsizetype{area.width()} * area.height() * 4) {
        image = QImage(area.size(), QImage::Format_RGB32);
        const std::uint8_t* data = xcb_get_image_data(reply);
        for (int y = 0; y < area.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::memcpy(line, data + qsizetype{y} * area.width() * 4, static_cast<std::size_t>(area.width()) * 4);
            for (int x = 0; x < area.width(); ++x)
                line[x] |= 0xff000000u;  // the server leaves the pad byte as it likes
        }
    }
    std::free(reply);
    return image;
}

unsigned XScreen::atom(const char* name) const
{
    // The 0 tells the server to create the atom if it does not exist yet, so none comes back only
    // when the request itself fails.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

QStringList XScreen::titles() const
{
    QStringList titles;
    if (!connected())
        return titles;
    const xcb_atom_t name = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (tree == nullptr)
        return titles;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        // A window may be gone since the tree was read; the reply is then null and the window is
        // passed over as not mapped.
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
        const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!mapped)
            continue;
        // The length is counted in 4-byte units, so at most 4096 bytes of a title are read.
        xcb_get_property_reply_t* title = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, children[i], name, utf8, 0, 1024), nullptr);
        // A window without the property answers with no type, so it adds nothing to the list.
        if (title && title->type == utf8)
            titles << QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(title)),
                                        xcb_get_property_value_length(title));
        std::free(title);
    }
    std::free(tree);
    // The tree lists windows in stacking order, which changes as they are raised; sorting makes
    // the result independent of it.
    titles.sort();
    return titles;
}

bool XScreen::addLithuanianKeys() const
{
    // Small and capital: ą č ę ė į š ų ū ž.
    constexpr std::array<std::array<xcb_keysym_t, 2>, 9> letters = {{
        {0x1b1, 0x1a1},
        {0x1e8, 0x1c8},
        {0x1ea, 0x1ca},
        {0x3ec, 0x3cc},
        {0x3e7, 0x3c7},
        {0x1b9, 0x1a9},
        {0x3f9, 0x3d9},
        {0x3fe, 0x3de},
        {0x1be, 0x1ae},
    }};
    if (!connected())
        return false;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_keycode_t min = setup->min_keycode;
    // Both ends are included: keycodes 8 to 255 make 248, which still fits the 8 bits that the
    // request takes.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - min + 1);
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, min, count), nullptr);
    if (reply == nullptr)
        return false;
    const std::uint8_t perKey = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    std::size_t next = 0;
    // Each key needs two places, plain and shifted, so a keymap with fewer than 2 symbols a key
    // gets none and the result is false.
    for (int key = 0; key < count && next < letters.size() && perKey >= 2; ++key) {
        // The reply is one flat table with perKey symbols for each keycode, starting at min; key 3
        // with 7 symbols a key starts at index 21.
        const xcb_keysym_t* syms = keysyms + key * perKey;
        if (std::any_of(syms, syms + perKey, [](xcb_keysym_t sym) { return sym != 0; }))
            continue;  // the key is in use
        // The places after the first two stay 0, which means no symbol.
        std::vector<xcb_keysym_t> mapping(perKey, 0);
        mapping[0] = letters[next][0];
        mapping[1] = letters[next][1];
        xcb_change_keyboard_mapping(connection_, 1, static_cast<xcb_keycode_t>(min + key), perKey, mapping.data());
        ++next;
    }
    std::free(reply);
    // A round trip: the server has taken every change when its answer comes.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // False when the free keys ran out before all the letters were placed; those already placed
    // stay in the keymap.
    return next == letters.size();
}

bool XScreen::closeByCloseBox(unsigned window) const
{
    if (!connected())
        return false;
    // Zeroed first, so the fields not set below go out as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    if (event.type == XCB_ATOM_NONE || event.data.data32[0] == XCB_ATOM_NONE)
        return false;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // xcb holds requests back until flushed. True means that the message was sent, not that the
    // window has closed, so a caller has to wait for that itself.
    return xcb_flush(connection_) > 0;
}

}  // namespace vinkora::testing
