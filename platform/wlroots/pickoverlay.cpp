// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/wlroots/pickoverlay.h"

#include "viewporter-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{

constexpr int kStartTimeoutMs = 5000;
constexpr int kHideCursorMs = 200;
constexpr int kCursorSize = 23; // odd, so that the cross has a middle pixel
constexpr int kCursorGap = 3; // pixels left clear on each side of the hot spot

// The copy formats read here: 32 bits a pixel, red last (BGRx in memory) or first.
bool readable(std::uint32_t format, bool& redFirst)
{
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
        redFirst = false;
        return true;
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
        redFirst = true;
        return true;
    default:
        return false;
    }
}

// The same layout with its fourth byte as alpha, for a copy shown with a see-through part.
std::uint32_t withAlpha(std::uint32_t format)
{
    if (format == WL_SHM_FORMAT_XRGB8888)
        return WL_SHM_FORMAT_ARGB8888;
    if (format == WL_SHM_FORMAT_XBGR8888)
        return WL_SHM_FORMAT_ABGR8888;
    return format;
}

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

} // namespace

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
    bool Pump(int timeoutMs)
    {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd p { wl_display_get_fd(display), POLLIN, 0 };
        const int polled = poll(&p, 1, std::max(timeoutMs, 0));
        if (polled > 0 && (p.revents & POLLIN)) {
            if (wl_display_read_events(display) < 0)
                return false;
        } else {
            wl_display_cancel_read(display);
            if (polled > 0 && (p.revents & (POLLERR | POLLHUP)))
                return false;
        }
        return wl_display_dispatch_pending(display) >= 0;
    }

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

namespace
{

using Output = PickOverlay::Output;
using Session = PickOverlay::Session;

// --- outputs

void outputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
    const char*, const char*, std::int32_t)
{
}
void outputMode(
    void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t)
{
    auto* o = static_cast<Output*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        o->modeWidth = width;
        o->modeHeight = height;
    }
}
void outputDone(void*, wl_output*) { }
void outputScale(void* data, wl_output*, std::int32_t factor)
{
    static_cast<Output*>(data)->scale = std::max(factor, 1);
}
void outputName(void*, wl_output*, const char*) { }
const wl_output_listener kOutputListener
    = { outputGeometry, outputMode, outputDone, outputScale, outputName, outputName };

void xdgPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y)
{
    auto* o = static_cast<Output*>(data);
    o->layout.x = x;
    o->layout.y = y;
}
void xdgSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height)
{
    auto* o = static_cast<Output*>(data);
    o->layout.width = width;
    o->layout.height = height;
}
void xdgDone(void*, zxdg_output_v1*) { }
void xdgName(void*, zxdg_output_v1*, const char*) { }
void xdgDescription(void*, zxdg_output_v1*, const char*) { }
const zxdg_output_v1_listener kXdgOutputListener = { xdgPosition, xdgSize, xdgDone, xdgName, xdgDescription };

// --- the copy of an output

void copyInto(Output* o)
{
    if (o->buffer || o->failed)
        return;
    if (!readable(o->format, o->redFirst) || o->width <= 0 || o->height <= 0
        || o->stride < static_cast<std::uint32_t>(o->width) * 4) {
        o->failed = true;
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(o->stride) * static_cast<std::size_t>(o->height);
    if (!o->pixels.Make(o->session->shm, bytes)) {
        o->failed = true;
        return;
    }
    o->buffer = wl_shm_pool_create_buffer(
        o->pixels.pool, 0, o->width, o->height, static_cast<std::int32_t>(o->stride), o->format);
    zwlr_screencopy_frame_v1_copy(o->frame, o->buffer);
}

void frameBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
    std::uint32_t height, std::uint32_t stride)
{
    auto* o = static_cast<Output*>(data);
    o->format = format;
    o->width = static_cast<std::int32_t>(width);
    o->height = static_cast<std::int32_t>(height);
    o->stride = stride;
    // before version 3 the one buffer event is all there is
    if (o->session->screencopyVersion < 3)
        copyInto(o);
}
void frameFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags)
{
    static_cast<Output*>(data)->yInvert = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
}
void frameReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    static_cast<Output*>(data)->copied = true;
}
void frameFailed(void* data, zwlr_screencopy_frame_v1*)
{
    static_cast<Output*>(data)->failed = true;
}
void frameDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
}
void frameDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) { }
void frameBufferDone(void* data, zwlr_screencopy_frame_v1*)
{
    copyInto(static_cast<Output*>(data));
}
const zwlr_screencopy_frame_v1_listener kFrameListener
    = { frameBuffer, frameFlags, frameReady, frameFailed, frameDamage, frameDmabuf, frameBufferDone };

// --- the overlays

void layerConfigure(
    void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width, std::uint32_t height)
{
    auto* o = static_cast<Output*>(data);
    o->configureSerial = serial;
    o->surfaceWidth = static_cast<std::int32_t>(width);
    o->surfaceHeight = static_cast<std::int32_t>(height);
    if (o->shownOnce)
        zwlr_layer_surface_v1_ack_configure(o->layer, serial); // a later one changes nothing we show
    o->configured = true;
}
void layerClosed(void* data, zwlr_layer_surface_v1*)
{
    static_cast<Output*>(data)->session->End(PickOverlay::State::Cancelled);
}
const zwlr_layer_surface_v1_listener kLayerListener = { layerConfigure, layerClosed };

// --- the pointer and the keys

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
    close(fd);
}
void keyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { }
void keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*)
{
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
    if (s->keys)
        xkb_state_update_mask(s->keys, depressed, latched, locked, 0, 0, group);
}
void keyboardRepeat(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay)
{
    auto* s = static_cast<Session*>(data);
    s->repeatRate = std::max(rate, 0);
    s->repeatDelay = std::max(delay, 0);
}
const wl_keyboard_listener kKeyboardListener
    = { keyboardKeymap, keyboardEnter, keyboardLeave, keyboardKey, keyboardModifiers, keyboardRepeat };

void seatCapabilities(void* data, wl_seat* seat, std::uint32_t caps)
{
    auto* s = static_cast<Session*>(data);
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
const wl_seat_listener kSeatListener = { seatCapabilities, seatName };

// --- the globals

template <class T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
    std::uint32_t wanted, std::uint32_t* got = nullptr)
{
    const std::uint32_t version = std::min(offered, wanted);
    if (got)
        *got = version;
    return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

void registryGlobal(
    void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    auto* s = static_cast<Session*>(data);
    const std::string_view i(interface);
    if (i == wl_output_interface.name) {
        if (s->listed) {
            // a screen plugged in while picking: the copies no longer show the desktop
            s->End(PickOverlay::State::Cancelled, "the screens changed");
            return;
        }
        auto o = std::make_unique<Output>();
        o->session = s;
        o->name = name;
        o->output = bind<wl_output>(registry, name, &wl_output_interface, version, 3);
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        s->outputs.push_back(std::move(o));
    } else if (s->listed) {
        return;
    } else if (i == wl_compositor_interface.name) {
        s->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (i == wl_shm_interface.name) {
        s->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_seat_interface.name && !s->seat) {
        s->seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5, &s->seatVersion);
        wl_seat_add_listener(s->seat, &kSeatListener, s);
    } else if (i == zwlr_screencopy_manager_v1_interface.name) {
        s->screencopy = bind<zwlr_screencopy_manager_v1>(
            registry, name, &zwlr_screencopy_manager_v1_interface, version, 3, &s->screencopyVersion);
    } else if (i == zwlr_layer_shell_v1_interface.name) {
        s->layerShell = bind<zwlr_layer_shell_v1>(
            registry, name, &zwlr_layer_shell_v1_interface, version, 4, &s->layerShellVersion);
    } else if (i == zxdg_output_manager_v1_interface.name) {
        s->xdgOutputs
            = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 2);
    } else if (i == wp_viewporter_interface.name) {
        s->viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    }
}
void registryRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto* s = static_cast<Session*>(data);
    for (const auto& o : s->outputs)
        if (o->name == name)
            s->End(PickOverlay::State::Cancelled, "the screens changed");
}
const wl_registry_listener kRegistryListener = { registryGlobal, registryRemove };

void drawn(void* data, wl_callback* callback, std::uint32_t)
{
    ++*static_cast<int*>(data);
    wl_callback_destroy(callback);
}
const wl_callback_listener kDrawnListener = { drawn };

// The part of r on an output, in its surface's units (empty when none).
ScreenRect intersect(const ScreenRect& r, const ScreenRect& layout)
{
    const std::int32_t x0 = std::max(r.x, layout.x), y0 = std::max(r.y, layout.y);
    const std::int32_t x1 = std::min(r.x + r.width, layout.x + layout.width);
    const std::int32_t y1 = std::min(r.y + r.height, layout.y + layout.height);
    if (r.width <= 0 || r.height <= 0 || x1 <= x0 || y1 <= y0)
        return {};
    return { x0 - layout.x, y0 - layout.y, x1 - x0, y1 - y0 };
}

// The pointer over the part left uncovered belongs to what lies below.
void SetInputRegion(Session& s, Output& o)
{
    const ScreenRect& u = o.uncoveredSurface;
    if (u.width <= 0 || u.height <= 0)
        return;
    wl_region* input = wl_compositor_create_region(s.compositor);
    wl_region_add(input, 0, 0, o.surfaceWidth, o.surfaceHeight);
    wl_region_subtract(input, u.x, u.y, u.width, u.height);
    wl_surface_set_input_region(o.surface, input);
    wl_region_destroy(input);
}

// Where the copies lie: each at its layout place times its pixels per layout unit.
ScreenPoint originOf(const Output& o)
{
    if (o.layout.width <= 0 || o.layout.height <= 0)
        return { o.layout.x, o.layout.y };
    return { static_cast<std::int32_t>(std::int64_t { o.layout.x } * o.width / o.layout.width),
        static_cast<std::int32_t>(std::int64_t { o.layout.y } * o.height / o.layout.height) };
}

} // namespace

void Session::PointerAt(Output* o, wl_fixed_t sx, wl_fixed_t sy)
{
    pointerX = sx;
    pointerY = sy;
    if (!o || o->surfaceWidth <= 0 || o->surfaceHeight <= 0 || o->width <= 0 || o->height <= 0)
        return;
    // the pixel of the copy under the pointer: the surface spans the whole copy
    const double x = wl_fixed_to_double(sx) * o->width / o->surfaceWidth;
    const double y = wl_fixed_to_double(sy) * o->height / o->surfaceHeight;
    const ScreenPoint p { o->origin.x + std::clamp(static_cast<std::int32_t>(std::floor(x)), 0, o->width - 1),
        o->origin.y + std::clamp(static_cast<std::int32_t>(std::floor(y)), 0, o->height - 1) };
    const ScreenPoint before = owner->probe_.At();
    owner->probe_.PointerAt(p);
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
        repeatKey = key;
        repeatSym = sym;
        nextRepeat = std::chrono::steady_clock::now() + std::chrono::milliseconds(repeatDelay);
        return;
    default:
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
    owner->MoveProbe(p);
}

// A cross-hair: black lines edged in white, clear around the hot spot so that its pixel shows.
void Session::MakeCursor()
{
    constexpr int n = kCursorSize;
    if (!compositor || !cursorPixels.Make(shm, n * n * 4))
        return;
    auto* px = reinterpret_cast<std::uint32_t*>(cursorPixels.data);
    const int c = n / 2;
    auto line = [&](int x, int y) {
        return (x == c || y == c) && std::max(std::abs(x - c), std::abs(y - c)) > kCursorGap;
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            std::uint32_t v = 0;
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

bool PickOverlay::Offered()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    struct Found {
        bool screencopy = false;
        bool layerShell = false;
    } found;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            auto* f = static_cast<Found*>(data);
            const std::string_view i(interface);
            f->screencopy |= i == zwlr_screencopy_manager_v1_interface.name;
            f->layerShell |= i == zwlr_layer_shell_v1_interface.name;
        },
        [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &found);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return found.screencopy && found.layerShell;
}

PickOverlay::PickOverlay() = default;

PickOverlay::~PickOverlay()
{
    Ended = nullptr;
    TearDown();
}

bool PickOverlay::Fail(const std::string& why)
{
    error_ = why;
    state_ = State::Failed;
    TearDown();
    return false;
}

bool PickOverlay::Start(const ScreenRect& uncovered)
{
    TearDown();
    error_.clear();
    picked_ = kOffScreenColor;
    probe_ = ProbePoint();
    state_ = State::Running;
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    s.owner = this;
    s.display = wl_display_connect(nullptr);
    if (!s.display)
        return Fail("no Wayland compositor answers");
    s.registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(s.registry, &kRegistryListener, &s);
    if (wl_display_roundtrip(s.display) < 0)
        return Fail("the Wayland compositor does not answer");
    s.listed = true;
    if (!s.compositor || !s.shm || !s.screencopy || !s.layerShell)
        return Fail("the desktop offers no screen copy and overlay (wlr-screencopy, wlr-layer-shell)");
    if (s.outputs.empty())
        return Fail("the desktop shows no screen");
    s.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    for (const auto& o : s.outputs) {
        if (s.xdgOutputs) {
            o->xdg = zxdg_output_manager_v1_get_xdg_output(s.xdgOutputs, o->output);
            zxdg_output_v1_add_listener(o->xdg, &kXdgOutputListener, o.get());
        }
    }
    if (wl_display_roundtrip(s.display) < 0)
        return Fail("the Wayland compositor does not answer");

    for (const auto& o : s.outputs) {
        if (o->layout.width <= 0 || o->layout.height <= 0) // no xdg-output: the mode at its scale
            o->layout = { 0, 0, o->modeWidth / o->scale, o->modeHeight / o->scale };
    }

    // The overlays come first, see-through and with no cursor over them: a compositor that
    // draws the pointer into the picture itself (no cursor plane) then copies it without.
    for (const auto& o : s.outputs) {
        o->surface = wl_compositor_create_surface(s.compositor);
        o->layer = zwlr_layer_shell_v1_get_layer_surface(
            s.layerShell, o->surface, o->output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tintwise-pick");
        zwlr_layer_surface_v1_add_listener(o->layer, &kLayerListener, o.get());
        zwlr_layer_surface_v1_set_anchor(o->layer,
            ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
                | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(o->layer, -1); // over panels too
        zwlr_layer_surface_v1_set_keyboard_interactivity(o->layer, 1);
        wl_surface_commit(o->surface);
    }
    const auto configured = [&s] {
        return std::all_of(s.outputs.begin(), s.outputs.end(), [](const auto& o) { return o->configured; });
    };
    if (!s.WaitUntil(configured, kStartTimeoutMs) || state_ != State::Running)
        return Fail(state_ == State::Running ? "the desktop did not show the overlay" : error_);
    if (s.viewporter && s.clearPixel.Make(s.shm, 4)) {
        s.clearBuffer = wl_shm_pool_create_buffer(s.clearPixel.pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
        int drawn = 0;
        for (const auto& o : s.outputs) {
            if (o->surfaceWidth <= 0 || o->surfaceHeight <= 0) {
                o->surfaceWidth = o->layout.width;
                o->surfaceHeight = o->layout.height;
            }
            o->uncoveredSurface = intersect(uncovered, o->layout);
            SetInputRegion(s, *o);
            zwlr_layer_surface_v1_ack_configure(o->layer, o->configureSerial);
            o->shownOnce = true;
            o->viewport = wp_viewporter_get_viewport(s.viewporter, o->surface);
            wp_viewport_set_destination(o->viewport, o->surfaceWidth, o->surfaceHeight);
            wl_surface_attach(o->surface, s.clearBuffer, 0, 0);
            wl_surface_damage(o->surface, 0, 0, o->surfaceWidth, o->surfaceHeight);
            wl_callback_add_listener(wl_surface_frame(o->surface), &kDrawnListener, &drawn);
            wl_surface_commit(o->surface);
        }
        // drawn once without the pointer (a screen that draws nothing is copied as it is)
        const int all = static_cast<int>(s.outputs.size());
        s.WaitUntil([&drawn, all] { return drawn >= all; }, kHideCursorMs);
        if (state_ != State::Running)
            return Fail(error_);
    }

    // one copy of each output, as it is now
    for (const auto& o : s.outputs) {
        o->frame = zwlr_screencopy_manager_v1_capture_output(s.screencopy, 0, o->output);
        zwlr_screencopy_frame_v1_add_listener(o->frame, &kFrameListener, o.get());
    }
    const auto copiesDone = [&s] {
        return std::all_of(
            s.outputs.begin(), s.outputs.end(), [](const auto& o) { return o->copied || o->failed; });
    };
    if (!s.WaitUntil(copiesDone, kStartTimeoutMs) || state_ != State::Running)
        return Fail(state_ == State::Running ? "the screen could not be copied in time" : error_);
    for (const auto& o : s.outputs) {
        if (o->failed)
            return Fail(readable(o->format, o->redFirst)
                    ? "the compositor could not copy the screen"
                    : "the compositor copies the screen in a pixel format "
                      "Tintwise does not read");
        if (o->yInvert) { // rows bottom first: turned the right way up once
            std::vector<std::uint8_t> row(o->stride);
            for (std::int32_t y = 0; y < o->height / 2; ++y) {
                std::uint8_t* a = o->pixels.data + static_cast<std::size_t>(y) * o->stride;
                std::uint8_t* b = o->pixels.data + static_cast<std::size_t>(o->height - 1 - y) * o->stride;
                std::memcpy(row.data(), a, o->stride);
                std::memcpy(a, b, o->stride);
                std::memcpy(b, row.data(), o->stride);
            }
        }
        o->origin = originOf(*o);
    }

    // the copies in the overlays, under a cross-hair
    s.MakeCursor();
    for (const auto& o : s.outputs) {
        if (o->surfaceWidth <= 0 || o->surfaceHeight <= 0) {
            o->surfaceWidth = o->layout.width;
            o->surfaceHeight = o->layout.height;
        }
        const ScreenRect& u = o->uncoveredSurface = intersect(uncovered, o->layout);
        wl_buffer* shown = o->buffer;
        if (u.width > 0 && u.height > 0) {
            const auto toPixelsX = [&o](std::int32_t v) {
                return static_cast<std::int32_t>(std::int64_t { v } * o->width / o->surfaceWidth);
            };
            const auto toPixelsY = [&o](std::int32_t v) {
                return static_cast<std::int32_t>(std::int64_t { v } * o->height / o->surfaceHeight);
            };
            const std::int32_t px0 = toPixelsX(u.x), px1 = std::min(toPixelsX(u.x + u.width), o->width);
            const std::int32_t py0 = toPixelsY(u.y), py1 = std::min(toPixelsY(u.y + u.height), o->height);
            o->uncovered = { px0, py0, px1 - px0, py1 - py0 };
            // the pixels there are kept for reads, and shown see-through (alpha 0, premultiplied)
            const std::size_t rowBytes = static_cast<std::size_t>(o->uncovered.width) * 4;
            o->under.resize(rowBytes * static_cast<std::size_t>(o->uncovered.height));
            for (std::int32_t y = 0; y < o->height; ++y) {
                std::uint8_t* row = o->pixels.data + static_cast<std::size_t>(y) * o->stride;
                for (std::int32_t x = 0; x < o->width; ++x)
                    row[x * 4 + 3] = 0xFF;
                if (y >= py0 && y < py1) {
                    std::uint8_t* part = row + static_cast<std::size_t>(px0) * 4;
                    std::memcpy(
                        o->under.data() + static_cast<std::size_t>(y - py0) * rowBytes, part, rowBytes);
                    std::memset(part, 0, rowBytes);
                }
            }
            o->shown = wl_shm_pool_create_buffer(o->pixels.pool, 0, o->width, o->height,
                static_cast<std::int32_t>(o->stride), withAlpha(o->format));
            shown = o->shown;
        }
        if (!o->shownOnce) {
            SetInputRegion(s, *o);
            zwlr_layer_surface_v1_ack_configure(o->layer, o->configureSerial);
            o->shownOnce = true;
        }
        // the copy fills the surface pixel for pixel: through the viewport, or the buffer's scale
        if (!o->viewport && s.viewporter && o->width != o->surfaceWidth) {
            o->viewport = wp_viewporter_get_viewport(s.viewporter, o->surface);
            wp_viewport_set_destination(o->viewport, o->surfaceWidth, o->surfaceHeight);
        } else if (!o->viewport && o->width % o->surfaceWidth == 0 && o->width / o->surfaceWidth > 1) {
            wl_surface_set_buffer_scale(o->surface, o->width / o->surfaceWidth);
        }
        wl_surface_attach(o->surface, shown, 0, 0);
        wl_surface_damage(o->surface, 0, 0, o->surfaceWidth, o->surfaceHeight);
        wl_surface_commit(o->surface);
    }
    if (s.under && s.pointer && s.cursorSurface)
        wl_pointer_set_cursor(s.pointer, s.enterSerial, s.cursorSurface, kCursorSize / 2, kCursorSize / 2);

    frames_.clear();
    for (const auto& o : s.outputs)
        frames_.push_back({ o->origin, o->width, o->height, o->pixels.data, o->stride, o->redFirst });
    for (const auto& o : s.outputs) {
        if (!o->under.empty())
            frames_.push_back({ { o->origin.x + o->uncovered.x, o->origin.y + o->uncovered.y },
                o->uncovered.width, o->uncovered.height, o->under.data(),
                static_cast<std::size_t>(o->uncovered.width) * 4, o->redFirst });
    }
    // until the pointer comes, the probe is the middle of the first output
    const Output& first = *s.outputs.front();
    probe_.PointerAt({ first.origin.x + first.width / 2, first.origin.y + first.height / 2 });
    if (s.under)
        s.PointerAt(s.under, s.pointerX, s.pointerY);
    s.ready = true;
    if (wl_display_flush(s.display) < 0 && errno != EAGAIN)
        return Fail("the Wayland compositor went away");
    return true;
}

int PickOverlay::Fd() const
{
    return session_ && state_ == State::Running ? wl_display_get_fd(session_->display) : -1;
}

void PickOverlay::Dispatch()
{
    if (!session_)
        return;
    if (!session_->Pump(0) && state_ == State::Running)
        Finish(State::Failed, "the Wayland compositor went away");
    AfterDispatch();
}

void PickOverlay::DispatchWait(int timeoutMs)
{
    if (!session_)
        return;
    if (!session_->Pump(timeoutMs) && state_ == State::Running)
        Finish(State::Failed, "the Wayland compositor went away");
    AfterDispatch();
}

int PickOverlay::NextRepeatMs() const
{
    if (!session_ || state_ != State::Running || !session_->repeatKey || session_->repeatRate <= 0)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        session_->nextRepeat - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void PickOverlay::AfterDispatch()
{
    if (session_ && state_ == State::Running && session_->repeatKey && session_->repeatRate > 0) {
        Session& s = *session_;
        const auto now = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds(1000000 / s.repeatRate);
        for (int n = 0; s.nextRepeat <= now && n < 100; ++n) {
            s.Step(s.repeatSym);
            s.nextRepeat += period;
        }
    }
    if (state_ == State::Running || !session_)
        return;
    TearDown();
    if (Ended)
        Ended();
}

void PickOverlay::Cancel()
{
    Finish(State::Cancelled);
}

void PickOverlay::Finish(State how, const std::string& why)
{
    if (state_ != State::Running)
        return;
    if (how == State::Picked) {
        const ScreenPoint p = probe_.At();
        ReadBlock(p.x, p.y, 1, 1, &picked_);
    }
    error_ = why;
    state_ = how;
}

void PickOverlay::TearDown()
{
    frames_.clear();
    session_.reset();
}

void PickOverlay::MoveProbe(ScreenPoint p)
{
    if (!session_)
        return;
    // kept on the output the probe is on
    const ScreenPoint at = probe_.At();
    for (const auto& o : session_->outputs) {
        const ScreenRect b = o->Bounds();
        if (at.x >= b.x && at.x < b.x + b.width && at.y >= b.y && at.y < b.y + b.height) {
            probe_.MoveTo(p, b);
            break;
        }
    }
    if (!(probe_.At() == at) && Moved)
        Moved();
}

void PickOverlay::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out) const
{
    CopyBlock(frames_, left, top, width, height, out);
}
