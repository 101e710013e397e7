// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xdisplayprobe.h"

#include <xcb/xcb.h>

#include <cstdlib>

// Opens a short-lived connection and tries to read one pixel of the first screen's root window, so
// the answer comes from the server itself. Both results stay false without a display.
XDisplayProbe ProbeXDisplay()
{
    XDisplayProbe probe;
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
        return probe;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns an object even on failure, and it must still be released.
        xcb_disconnect(c);
        return probe;
    }
    probe.answers = true;
    if (const xcb_setup_t* setup = xcb_get_setup(c)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        xcb_generic_error_t* error = nullptr;
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, 1, 1, ~0u), &error);
        // A refused read gives a null image and sets error.
        probe.rootReadable = image && !error;
        std::free(image);
        std::free(error);
    }
    xcb_disconnect(c);
    return probe;
}
