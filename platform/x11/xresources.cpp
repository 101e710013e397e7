// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xresources.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

std::string ReadXResources()
{
    // a connection of its own: the toolkit's does not exist yet when the scale is chosen
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return {};
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    if (screens.rem == 0)
        return {};
    std::string text;
    // read in pieces of 64 KB until nothing is left (a database is seldom more than a few KB)
    constexpr std::uint32_t kPieceWords = 16384;
    for (std::uint32_t offset = 0;; offset += kPieceWords) {
        const xcb_get_property_cookie_t cookie = xcb_get_property(
            c.get(), 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, offset, kPieceWords);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c.get(), cookie, nullptr), &std::free);
        if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8)
            break;
        text.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        if (reply->bytes_after == 0)
            break;
    }
    return text;
}
