// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

// What a picking session holds: its connection, the outputs with their copies and overlays, the
// pointer and the keys. Shared by the session's start and end (pickoverlay.cpp) and its input
// (pickinput.cpp).
#include "platform/wlroots/pickoverlay.h"

#include "viewporter-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kCursorSize = 23; // the cross-hair's: odd, so that the cross has a middle pixel

// Shared memory the compositor can map: the copies and the cursor live in it.
struct ShmArea {
    int fd = -1;
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    wl_shm_pool* pool = nullptr;

    bool Make(wl_shm* shm, std::size_t bytes)
    {
        fd = memfd_create("tintwise-pick", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0)
            return false;
        void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m == MAP_FAILED)
            return false;
        data = static_cast<std::uint8_t*>(m);
        size = bytes;
        pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
        return pool != nullptr;
    }
    // The pool is the connection's: it goes before the connection does.
    void DropPool()
    {
        if (pool)
            wl_shm_pool_destroy(pool);
        pool = nullptr;
    }
    ~ShmArea()
    {
        DropPool();
        if (data)
            munmap(data, size);
        if (fd >= 0)
            close(fd);
    }
};

struct PickOverlay::Output {
    Session* session = nullptr;
    std::uint32_t name = 0; // the global's
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    ScreenRect layout; // in layout units
    std::int32_t modeWidth = 0, modeHeight = 0;
    std::int32_t scale = 1;

    zwlr_screencopy_frame_v1* frame = nullptr;
    std::uint32_t format = 0;
    std::int32_t width = 0, height = 0; // the copy's pixels
    std::uint32_t stride = 0;
    bool redFirst = false;
    bool yInvert = false;
    bool copied = false;
    bool failed = false;
    ShmArea pixels;
    wl_buffer* buffer = nullptr; // what the compositor copied into
    wl_buffer* shown = nullptr; // the same pixels with alpha, when a part is left uncovered

    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wp_viewport* viewport = nullptr;
    std::uint32_t configureSerial = 0;
    std::int32_t surfaceWidth = 0, surfaceHeight = 0;
    bool configured = false;
    bool shownOnce = false; // the first configure is answered, with a buffer

    ScreenRect uncovered; // in the copy's pixels
    ScreenRect uncoveredSurface; // in the surface's units
    std::vector<std::uint8_t> under; // the copy's pixels there, kept for reads

    ScreenPoint origin; // where the copy's top-left pixel lies among the positions

    ~Output()
    {
        if (viewport)
            wp_viewport_destroy(viewport);
        if (layer)
            zwlr_layer_surface_v1_destroy(layer);
        if (surface)
            wl_surface_destroy(surface);
        if (shown)
            wl_buffer_destroy(shown);
        if (buffer)
            wl_buffer_destroy(buffer);
        if (frame)
            zwlr_screencopy_frame_v1_destroy(frame);
        if (xdg)
            zxdg_output_v1_destroy(xdg);
        if (output)
            wl_output_destroy(output);
    }

    ScreenRect Bounds() const { return { origin.x, origin.y, width, height }; }
};

struct PickOverlay::Session {
    PickOverlay* owner = nullptr;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    std::uint32_t seatVersion = 0;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    std::uint32_t screencopyVersion = 0;
    zwlr_layer_shell_v1* layerShell = nullptr;
    std::uint32_t layerShellVersion = 0;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    wp_viewporter* viewporter = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    bool listed = false; // the first listing of globals is over: later outputs change the desktop

    ShmArea cursorPixels;
    wl_buffer* cursorBuffer = nullptr;
    wl_surface* cursorSurface = nullptr;

    ShmArea clearPixel; // one see-through pixel, stretched over each overlay before the copy
    wl_buffer* clearBuffer = nullptr;

    bool ready = false; // the copies show: clicks and keys count from now on
    Output* under = nullptr; // the overlay the pointer is over
    std::uint32_t enterSerial = 0;
    wl_fixed_t pointerX = 0, pointerY = 0; // where on it
    std::uint32_t pressed = 0; // the button pressed over an overlay, until released

    // a held arrow key steps again at the seat's repeat rate
    std::uint32_t repeatKey = 0;
    xkb_keysym_t repeatSym = 0;
    std::int32_t repeatRate = 25, repeatDelay = 600; // per second, ms
    std::chrono::steady_clock::time_point nextRepeat;

    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keys = nullptr;

    ~Session()
    {
        outputs.clear();
        if (cursorSurface)
            wl_surface_destroy(cursorSurface);
        if (cursorBuffer)
            wl_buffer_destroy(cursorBuffer);
        cursorPixels.DropPool();
        if (clearBuffer)
            wl_buffer_destroy(clearBuffer);
        clearPixel.DropPool();
        if (keys)
            xkb_state_unref(keys);
        if (keymap)
            xkb_keymap_unref(keymap);
        if (xkb)
            xkb_context_unref(xkb);
        // release came with version 3 of the seat
        if (keyboard)
            seatVersion >= 3 ? wl_keyboard_release(keyboard) : wl_keyboard_destroy(keyboard);
        if (pointer)
            seatVersion >= 3 ? wl_pointer_release(pointer) : wl_pointer_destroy(pointer);
        if (seat)
            wl_seat_destroy(seat);
        if (viewporter)
            wp_viewporter_destroy(viewporter);
        if (xdgOutputs)
            zxdg_output_manager_v1_destroy(xdgOutputs);
        // its destroy request came with version 3
        if (layerShell && layerShellVersion >= 3)
            zwlr_layer_shell_v1_destroy(layerShell);
        else if (layerShell)
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell));
        if (screencopy)
            zwlr_screencopy_manager_v1_destroy(screencopy);
        if (shm)
            wl_shm_destroy(shm);
        if (compositor)
            wl_compositor_destroy(compositor);
        if (registry)
            wl_registry_destroy(registry);
        if (display) {
            wl_display_flush(display);
            wl_display_disconnect(display);
        }
    }

    // Dispatches until done() holds, the connection fails or the time is up.
    template <class Done> bool WaitUntil(Done done, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (!Pump(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                                           .count())))
                return false;
            if (std::chrono::steady_clock::now() >= end && !done())
                return false;
        }
        return true;
    }

    // Reads what arrives within timeoutMs (none: what is there) and dispatches it.
    bool Pump(int timeoutMs);

    Output* OutputOf(wl_surface* surface)
    {
        for (const auto& o : outputs)
            if (o->surface == surface)
                return o.get();
        return nullptr;
    }

    void End(PickOverlay::State how, const std::string& why = {}) { owner->Finish(how, why); }
    void PointerAt(Output* o, wl_fixed_t sx, wl_fixed_t sy);
    void Key(std::uint32_t key);
    void Step(xkb_keysym_t sym);
    void MakeCursor();
};

// The seat's listener: it takes the pointer and the keyboard as they come.
extern const wl_seat_listener kSeatListener;
