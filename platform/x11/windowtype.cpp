// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/windowtype.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace
{

// Writes a window's type list over XCB in two stages, sending the requests for three atom names
// first and then collecting the replies, so that the waits overlap.
xcb_intern_atom_cookie_t askAtom(xcb_connection_t* c, const char* name)
{
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    // The reply is allocated by xcb and is the caller's to free; a failed request gives null,
    // which becomes XCB_ATOM_NONE, and freeing null does nothing.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return a;
}

} // namespace

void MarkAsFloatingTool(xcb_connection_t* connection, std::uint32_t window)
{
    if (!connection || !window)
        return;
    // the three names asked for together: one round trip, not three
    const xcb_intern_atom_cookie_t normal = askAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    const xcb_intern_atom_cookie_t dialog = askAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG");
    const xcb_intern_atom_cookie_t type = askAtom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t types[] = { atom(connection, normal), atom(connection, dialog) };
    // Replaces any earlier list; the order NORMAL, DIALOG is kept, and 32 is the bits per atom.
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, window, atom(connection, type), XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(connection);
}
