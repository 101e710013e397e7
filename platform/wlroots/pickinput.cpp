// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The pointer and the keys over the overlays, and the cross-hair.
#include "platform/wlroots/overlaysession.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

using Output = PickOverlay::Output;
using Session = PickOverlay::Session;

// Turns the seat's events into moves of the probe and into the end of the session. The seat
// listener takes the pointer and the keyboard; their listeners keep what is pressed and where in
// the Session, and pass positions to PointerAt and keys to Key. A pick or a cancel goes through
// End, which records the state while the session itself lives on until the events are dispatched.
// Clicks and keys are ignored until Start sets ready.
constexpr int kCursorGap = 3; // pixels left clear on each side of the hot spot

void pointerEnter(
    void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t sx, wl_fixed_t sy)
{
    auto* s = static_cast<Session*>(data);
    // no cursor until the copy shows: it would be in the copy
    wl_pointer_set_cursor(pointer, serial, s->cursorSurface, kCursorSize / 2, kCursorSize / 2);
    s->enterSerial = serial;
    s->under = s->OutputOf(surface);
    s->PointerAt(s->under, sx, sy);
}
void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*)
{
    auto* s = static_cast<Session*>(data);
    s->under = nullptr;
    // A press is forgotten when the pointer leaves, so its later release does not pick.
    s->pressed = 0;
}
void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t sx, wl_fixed_t sy)
{
    auto* s = static_cast<Session*>(data);
    s->PointerAt(s->under, sx, sy);
}
void pointerButton(
    void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state)
{
    auto* s = static_cast<Session*>(data);
    if (!s->under || !s->ready)
        return;
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        // The first button held is the one that counts. With left down, then right down and up,
        // nothing happens; letting go of left picks.
        if (!s->pressed)
            s->pressed = button;
        return;
    }
    // the release ends it, so that no half of a click reaches what lies below
    if (button != s->pressed)
        return;
    s->pressed = 0;
    if (button == BTN_LEFT)
        s->End(PickOverlay::State::Picked);
    else if (button == BTN_RIGHT)
        s->End(PickOverlay::State::Cancelled);
}
void pointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) { }
void pointerFrame(void*, wl_pointer*) { }
void pointerAxisSource(void*, wl_pointer*, std::uint32_t) { }
void pointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) { }
void pointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) { }
// The order is the protocol's. pointerAxisDiscrete stands twice because the value120 event takes
// the same arguments; a seat bound at version 5 at most does not send it.
const wl_pointer_listener kPointerListener = { pointerEnter, pointerLeave, pointerMotion, pointerButton,
    pointerAxis, pointerFrame, pointerAxisSource, pointerAxisStop, pointerAxisDiscrete, pointerAxisDiscrete };

void keyboardKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size)
{
    auto* s = static_cast<Session*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            xkb_keymap* keymap = xkb_keymap_new_from_buffer(s->xkb, static_cast<const char*>(map),
                strnlen(static_cast<const char*>(map), size), XKB_KEYMAP_FORMAT_TEXT_V1,
                XKB_KEYMAP_COMPILE_NO_FLAGS);
            munmap(map, size);
            // The old keymap is dropped once the new one has compiled, so a broken one leaves the
            // keys working as before.
            if (keymap) {
                if (s->keys)
                    xkb_state_unref(s->keys);
                if (s->keymap)
                    xkb_keymap_unref(s->keymap);
                s->keymap = keymap;
                s->keys = xkb_state_new(keymap);
            }
        }
    }
    // The descriptor came with the event and is ours to close, whether or not the keymap was used.
    close(fd);
}
void keyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { }
void keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*)
{
    // The release goes elsewhere once the focus is gone, and without this the probe would run on.
    static_cast<Session*>(data)->repeatKey = 0;
}
void keyboardKey(
    void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state)
{
    auto* s = static_cast<Session*>(data);
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
        s->Key(key);
    else if (key == s->repeatKey)
        s->repeatKey = 0;
}
void keyboardModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
    std::uint32_t latched, std::uint32_t locked, std::uint32_t group)
{
    auto* s = static_cast<Session*>(data);
    // Null until a keymap has arrived.
    if (s->keys)
        xkb_state_update_mask(s->keys, depressed, latched, locked, 0, 0, group);
}
void keyboardRepeat(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay)
{
    auto* s = static_cast<Session*>(data);
    // A rate of 0 turns repeating off: NextRepeatMs then gives -1, and AfterDispatch does not
    // divide by it.
    s->repeatRate = std::max(rate, 0);
    s->repeatDelay = std::max(delay, 0);
}
const wl_keyboard_listener kKeyboardListener
    = { keyboardKeymap, keyboardEnter, keyboardLeave, keyboardKey, keyboardModifiers, keyboardRepeat };

void seatCapabilities(void* data, wl_seat* seat, std::uint32_t caps)
{
    auto* s = static_cast<Session*>(data);
    // The seat may announce its capabilities again; a device already taken is kept, not taken
    // twice.
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !s->pointer) {
        s->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s->pointer, &kPointerListener, s);
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !s->keyboard) {
        s->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(s->keyboard, &kKeyboardListener, s);
    }
}
void seatName(void*, wl_seat*, const char*) { }

} // namespace

const wl_seat_listener kSeatListener = { seatCapabilities, seatName };

void Session::PointerAt(Output* o, wl_fixed_t sx, wl_fixed_t sy)
{
    // Kept even when the copy has no size yet: Start calls this again with them once the copies
    // are in.
    pointerX = sx;
    pointerY = sy;
    if (!o || o->surfaceWidth <= 0 || o->surfaceHeight <= 0 || o->width <= 0 || o->height <= 0)
        return;
    // the pixel of the copy under the pointer: the surface spans the whole copy
    const double x = wl_fixed_to_double(sx) * o->width / o->surfaceWidth;
    const double y = wl_fixed_to_double(sy) * o->height / o->surfaceHeight;
    // A copy 3840 wide on a surface 1920 wide puts 100.5 at pixel 201. The far edge, 1920, would
    // give 3840, which is outside, and is held to 3839.
    const ScreenPoint p { o->origin.x + std::clamp(static_cast<std::int32_t>(std::floor(x)), 0, o->width - 1),
        o->origin.y + std::clamp(static_cast<std::int32_t>(std::floor(y)), 0, o->height - 1) };
    const ScreenPoint before = owner->probe_.At();
    owner->probe_.PointerAt(p);
    // Several motions within one pixel of the copy cause no further call.
    if (!(owner->probe_.At() == before) && owner->Moved)
        owner->Moved();
}

void Session::Key(std::uint32_t key)
{
    if (!keys || !ready)
        return;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(keys, key + 8); // evdev codes to XKB's
    const bool ctrl = xkb_state_mod_name_is_active(keys, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    switch (sym) {
    case XKB_KEY_Escape:
        End(PickOverlay::State::Cancelled);
        return;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        End(PickOverlay::State::Picked);
        return;
    case XKB_KEY_g:
    case XKB_KEY_G:
        if (ctrl)
            End(PickOverlay::State::Picked);
        return;
    case XKB_KEY_Left:
    case XKB_KEY_Right:
    case XKB_KEY_Up:
    case XKB_KEY_Down:
        Step(sym);
        // The key code is kept to recognise the release, the symbol to repeat the step. A second
        // arrow takes over from the first. With the initial values the next step comes after 600
        // ms, then every 40 ms.
        repeatKey = key;
        repeatSym = sym;
        nextRepeat = std::chrono::steady_clock::now() + std::chrono::milliseconds(repeatDelay);
        return;
    default:
        // The symbols F1 to F16 are consecutive, so F1 gives 1 and F16 gives 16.
        if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F16 && owner->ChipKey)
            owner->ChipKey(static_cast<int>(sym - XKB_KEY_F1) + 1);
        return;
    }
}

void Session::Step(xkb_keysym_t sym)
{
    ScreenPoint p = owner->probe_.At();
    p.x += sym == XKB_KEY_Left ? -1 : sym == XKB_KEY_Right ? 1 : 0;
    p.y += sym == XKB_KEY_Up ? -1 : sym == XKB_KEY_Down ? 1 : 0;
    // MoveProbe does the limiting to the output and the call of Moved.
    owner->MoveProbe(p);
}

// A cross-hair: black lines edged in white, clear around the hot spot so that its pixel shows.
void Session::MakeCursor()
{
    constexpr int n = kCursorSize;
    // Without the memory cursorSurface stays null, which hides the pointer; picking still works.
    if (!compositor || !cursorPixels.Make(shm, n * n * 4))
        return;
    auto* px = reinterpret_cast<std::uint32_t*>(cursorPixels.data);
    const int c = n / 2;
    auto line = [&](int x, int y) {
        // With 23 pixels the middle is 11, so on the middle row the black runs over 0 to 7 and 15
        // to 22.
        return (x == c || y == c) && std::max(std::abs(x - c), std::abs(y - c)) > kCursorGap;
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            std::uint32_t v = 0;
            // Black is tested first, so the white edge does not eat into the lines. It also caps
            // their inner ends: on the middle row 8 and 14 are white, and 9 to 13 stay clear.
            if (line(x, y))
                v = 0xFF000000u;
            else if ((x > 0 && line(x - 1, y)) || (x + 1 < n && line(x + 1, y)) || (y > 0 && line(x, y - 1))
                || (y + 1 < n && line(x, y + 1)))
                v = 0xFFFFFFFFu;
            px[y * n + x] = v;
        }
    }
    cursorBuffer = wl_shm_pool_create_buffer(cursorPixels.pool, 0, n, n, n * 4, WL_SHM_FORMAT_ARGB8888);
    cursorSurface = wl_compositor_create_surface(compositor);
    wl_surface_attach(cursorSurface, cursorBuffer, 0, 0);
    wl_surface_damage(cursorSurface, 0, 0, n, n);
    wl_surface_commit(cursorSurface);
}
