// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The hands of the tests on a headless wlroots desktop, whose seat has no devices: a virtual
// pointer and a virtual keyboard, driven by lines on stdin, each answered "ok" once the
// compositor has taken it in.
//   move X Y          the pointer to (X, Y) of the layout (W x H, given at start)
//   button CODE 1|0   press or release an evdev button (272 left, 273 right)
//   key NAME [ctrl]   press and release the key that gives the keysym NAME (Escape, Return, g...)
//   hold NAME MS      press that key, keep it down MS milliseconds, release it
//   sweep MS X0 X1 Y  for MS milliseconds, the pointer one pixel along from X0 to X1 and back every
//                     10 ms; answers "ok N" with the number of moves
// usage: wlrinput W H
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace
{

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* g = static_cast<Globals*>(data);
    const std::string i(interface);
    if (i == wl_seat_interface.name && !g->seat)
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (i == zwlr_virtual_pointer_manager_v1_interface.name)
        g->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (i == zwp_virtual_keyboard_manager_v1_interface.name)
        g->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void globalRemove(void*, wl_registry*, std::uint32_t) { }
const wl_registry_listener kRegistry = { global, globalRemove };

// The evdev code of the key that gives `sym` with no modifier.
int keyFor(xkb_keymap* keymap, xkb_keysym_t sym)
{
    for (xkb_keycode_t k = xkb_keymap_min_keycode(keymap); k <= xkb_keymap_max_keycode(keymap); ++k) {
        const xkb_keysym_t* syms = nullptr;
        const int n = xkb_keymap_key_get_syms_by_level(keymap, k, 0, 0, &syms);
        for (int i = 0; i < n; ++i)
            if (syms[i] == sym)
                return static_cast<int>(k) - 8;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wlrinput W H\n");
        return 2;
    }
    const std::uint32_t width = static_cast<std::uint32_t>(std::atoi(argv[1]));
    const std::uint32_t height = static_cast<std::uint32_t>(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wlrinput: no Wayland display\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.pointers || !g.keyboards) {
        std::fprintf(stderr, "wlrinput: the compositor offers no virtual pointer or keyboard\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer
        = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
    zwp_virtual_keyboard_v1* keyboard
        = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);

    xkb_context* xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = { "evdev", "pc105", "us", "", "" };
    xkb_keymap* keymap = xkb_keymap_new_from_names(xkb, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        std::fprintf(stderr, "wlrinput: no keymap\n");
        return 1;
    }
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("wlrinput-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) {
        std::fprintf(stderr, "wlrinput: cannot hand over the keymap\n");
        return 1;
    }
    std::free(text);
    zwp_virtual_keyboard_v1_keymap(
        keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
    close(fd);
    const std::uint32_t ctrlMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    std::uint32_t time = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        time += 10;
        if (verb == "move") {
            std::uint32_t x = 0, y = 0;
            in >> x >> y;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, time, x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (verb == "button") {
            std::uint32_t code = 0, down = 0;
            in >> code >> down;
            zwlr_virtual_pointer_v1_button(pointer, time, code,
                down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (verb == "key" || verb == "hold") {
            std::string name, modifier;
            in >> name >> modifier;
            const int heldMs = verb == "hold" ? std::atoi(modifier.c_str()) : 0;
            const int key = keyFor(keymap, xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS));
            if (key < 0) {
                std::cout << "no key " << name << std::endl;
                continue;
            }
            const std::uint32_t mods = modifier == "ctrl" ? ctrlMask : 0;
            zwp_virtual_keyboard_v1_modifiers(keyboard, mods, 0, 0, 0);
            zwp_virtual_keyboard_v1_key(
                keyboard, time, static_cast<std::uint32_t>(key), WL_KEYBOARD_KEY_STATE_PRESSED);
            if (heldMs > 0) {
                wl_display_flush(display);
                std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
                time += static_cast<std::uint32_t>(heldMs);
            }
            zwp_virtual_keyboard_v1_key(
                keyboard, time + 1, static_cast<std::uint32_t>(key), WL_KEYBOARD_KEY_STATE_RELEASED);
            zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
        } else if (verb == "sweep") {
            int ms = 0, x0 = 0, x1 = 0, y = 0;
            in >> ms >> x0 >> x1 >> y;
            const auto start = std::chrono::steady_clock::now();
            int x = x0, dx = 1, moves = 0;
            for (auto next = start; next - start < std::chrono::milliseconds(ms);
                 next += std::chrono::milliseconds(10)) {
                std::this_thread::sleep_until(next);
                zwlr_virtual_pointer_v1_motion_absolute(pointer, time += 10, static_cast<std::uint32_t>(x),
                    static_cast<std::uint32_t>(y), width, height);
                zwlr_virtual_pointer_v1_frame(pointer);
                wl_display_flush(display);
                ++moves;
                x += dx;
                if (x >= x1 || x <= x0)
                    dx = -dx;
            }
            wl_display_roundtrip(display);
            std::cout << "ok " << moves << std::endl;
            continue;
        } else {
            std::cout << "unknown " << verb << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wlrinput: the compositor went away\n");
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_disconnect(display);
    return 0;
}
