// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbpick.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{

// Waits for one click anywhere on the X screen and turns the pixel under it into a colour.
// PickColorOnce connects, takes the pointer and the keyboard, loops over events until a click, a
// cancel or a lost connection, lets the grabs go and then reads a one-pixel image of the root
// window. The helpers manage replies, find the Escape keys and scale a masked channel to eight
// bits. The result starts out as Failed, so an early return needs to set just the message, and the
// connection closes itself on whichever path is taken.
constexpr std::uint16_t kCrosshairGlyph = 34; // the cursor font's thin cross
constexpr xcb_keysym_t kEscapeKeysym = 0xFF1B;

// xcb hands over replies from malloc, so they go back through free; reply() supplies the function
// pointer this deleter type needs.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// The channel of a pixel under a visual's mask, scaled to 0..255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    // Without this the search for the lowest set bit would not end.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    // The largest value the channel can hold. With mask 0xF800 the shift is 11 and bits is 31, so
    // a channel value of 16 gives 16 * 255 / 31 = 131.
    const std::uint32_t bits = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / bits;
}

// The keycodes that give Escape in the current keyboard mapping.
std::vector<xcb_keycode_t> escapeKeycodes(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Keycodes lie in 8..255, so the count is at most 248 and fits the request's single byte.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = reply(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
    std::vector<xcb_keycode_t> codes;
    if (!map)
        return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    // The keysyms lie in one flat array, keysyms_per_keycode for each keycode. With 7 of them and
    // a lowest keycode of 8, index 7 belongs to keycode 9. A key with Escape in two columns is
    // listed twice, which just sets the same outcome again.
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < map->keysyms_per_keycode; ++i)
            if (syms[k * map->keysyms_per_keycode + i] == kEscapeKeysym)
                codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + k));
    return codes;
}

} // namespace

TPickResult PickColorOnce()
{
    TPickResult result;
    int screenNumber = 0;
    // xcb_connect answers an object even when it fails, and that object too must be disconnected;
    // the error is asked for separately.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c)) {
        result.message = "cannot open the X display; picking needs one";
        return result;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    const xcb_window_t root = screen->root;

    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 6, "cursor");
    const xcb_cursor_t cursor = xcb_generate_id(c);
    // In the cursor font a shape's mask is the glyph after it, hence the + 1. The cross is black
    // with a white edge.
    xcb_create_glyph_cursor(
        c, cursor, font, font, kCrosshairGlyph, kCrosshairGlyph + 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);

    // A shortcut that starts the pick may still hold the keyboard or the pointer for a moment.
    bool grabbed = false;
    // At most 50 tries with 20 ms between them, so about a second before giving up.
    for (int attempt = 0; attempt < 50 && !grabbed; ++attempt) {
        auto pointer = reply(xcb_grab_pointer_reply(c,
            xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor, XCB_CURRENT_TIME),
            nullptr));
        auto keyboard = reply(xcb_grab_keyboard_reply(c,
            xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        grabbed = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS && keyboard
            && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
        if (!grabbed) {
            // Lets go of whichever grab did succeed, so that input is not held during the sleep;
            // the flush is needed because the requests would otherwise wait in the buffer.
            xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
            xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
            xcb_flush(c);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (!grabbed) {
        result.message = "another program holds the pointer or the keyboard";
        return result;
    }
    const std::vector<xcb_keycode_t> escape = escapeKeycodes(c);

    std::int16_t x = 0;
    std::int16_t y = 0;
    result.outcome = TPickResult::Outcome::Failed;
    bool done = false;
    while (!done) {
        auto event = reply(xcb_wait_for_event(c));
        if (!event) {
            result.message = "the X connection was lost";
            return result;
        }
        // The top bit marks events sent by another client. Errors arrive here with type 0 and fall
        // through to the default.
        switch (event->response_type & 0x7F) {
        case XCB_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
            // Button 1 picks and 3 cancels; the middle button and the wheel leave the loop
            // running.
            if (press->detail == 1) {
                x = press->root_x;
                y = press->root_y;
                result.outcome = TPickResult::Outcome::Picked;
                done = true;
            } else if (press->detail == 3) {
                result.outcome = TPickResult::Outcome::Cancelled;
                done = true;
            }
            break;
        }
        case XCB_KEY_PRESS: {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
            for (xcb_keycode_t code : escape)
                if (key->detail == code) {
                    result.outcome = TPickResult::Outcome::Cancelled;
                    done = true;
                }
            break;
        }
        default:
            break;
        }
    }
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_free_cursor(c, cursor);
    xcb_close_font(c, font);
    if (result.outcome != TPickResult::Outcome::Picked)
        return result;

    // the clicked pixel of the root window, through the root visual's masks
    auto image = reply(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, 1, 1, ~0u), nullptr));
    const xcb_visualtype_t* visual = nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                visual = v.data;
    // Stays 0 when there is no image or no matching format, which the check below turns into a
    // failure.
    int bytesPerPixel = 0;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (image && f.data->depth == image->depth)
            bytesPerPixel = f.data->bits_per_pixel / 8;
    if (!image || !visual || bytesPerPixel < 1 || bytesPerPixel > 4
        || xcb_get_image_data_length(image.get()) < bytesPerPixel) {
        result.outcome = TPickResult::Outcome::Failed;
        result.message = "the screen's pixel could not be read";
        return result;
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    std::uint32_t pixel = 0;
    for (int i = 0; i < bytesPerPixel; ++i) {
        // Bytes are gathered from the least significant up: with 4 bytes on an MSB-first server, i
        // = 0 takes index 3.
        const int index = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST ? i : bytesPerPixel - 1 - i;
        pixel |= static_cast<std::uint32_t>(data[index]) << (8 * i);
    }
    // Red goes in the low byte: red 0x12, green 0x34 and blue 0x56 make 0x563412.
    result.color = channel(pixel, visual->red_mask) | channel(pixel, visual->green_mask) << 8
        | channel(pixel, visual->blue_mask) << 16;
    return result;
}
