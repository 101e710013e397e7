// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/wlroots/pickoverlay.h"

#include "platform/wlroots/overlaysession.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{

// Runs a picking session over a Wayland connection of its own. Start binds the globals, lays a
// see-through overlay on each output, copies the outputs and shows the copies in the overlays,
// waiting for the compositor between the steps. After that Dispatch drives it: Pump reads events,
// the listeners change the session, and AfterDispatch repeats held arrows and, once Finish has set
// an end state, frees the session and calls Ended. Listeners hold plain pointers to the Session
// and its Outputs, so they end a session by setting the state and leave the freeing to the code
// that pumped.
constexpr int kStartTimeoutMs = 5000;
constexpr int kHideCursorMs = 200;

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

} // namespace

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
    // Other modes the output can do may be listed too; the current one gives the layout when there
    // is no xdg-output.
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        o->modeWidth = width;
        o->modeHeight = height;
    }
}
void outputDone(void*, wl_output*) { }
void outputScale(void* data, wl_output*, std::int32_t factor)
{
    // At least 1, because Start divides the mode by it.
    static_cast<Output*>(data)->scale = std::max(factor, 1);
}
void outputName(void*, wl_output*, const char*) { }
// outputName stands for both the name and the description event, which take the same arguments;
// outputs are bound at version 3 at most, which sends neither.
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
    // A buffer means the copy is already asked for; a frame is copied once.
    if (o->buffer || o->failed)
        return;
    // Rows may be padded but not shorter than four bytes a pixel, since the pixels are read that
    // way: 1920 pixels need a stride of at least 7680.
    if (!readable(o->format, o->redFirst) || o->width <= 0 || o->height <= 0
        || o->stride < static_cast<std::uint32_t>(o->width) * 4) {
        o->failed = true;
        return;
    }
    // Multiplied as size_t, so that a large screen does not overflow 32 bits.
    const std::size_t bytes = static_cast<std::size_t>(o->stride) * static_cast<std::size_t>(o->height);
    if (!o->pixels.Make(o->session->shm, bytes)) {
        o->failed = true;
        return;
    }
    o->buffer = wl_shm_pool_create_buffer(
        o->pixels.pool, 0, o->width, o->height, static_cast<std::int32_t>(o->stride), o->format);
    // The answer comes later, as frameReady or frameFailed, while Start waits for the copies.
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
    // From version 3 on, this event says that all buffer kinds have been offered, so the
    // shared-memory one is known by now.
    copyInto(static_cast<Output*>(data));
}
const zwlr_screencopy_frame_v1_listener kFrameListener
    = { frameBuffer, frameFlags, frameReady, frameFailed, frameDamage, frameDmabuf, frameBufferDone };

// --- the overlays

void layerConfigure(
    void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width, std::uint32_t height)
{
    auto* o = static_cast<Output*>(data);
    // Before the first buffer the serial is just kept: Start acknowledges it right before the
    // commit that shows something.
    o->configureSerial = serial;
    o->surfaceWidth = static_cast<std::int32_t>(width);
    o->surfaceHeight = static_cast<std::int32_t>(height);
    if (o->shownOnce)
        zwlr_layer_surface_v1_ack_configure(o->layer, serial); // a later one changes nothing we show
    o->configured = true;
}
void layerClosed(void* data, zwlr_layer_surface_v1*)
{
    // Called from inside the session's own dispatch, so the session must outlive this call; End
    // just sets the state.
    static_cast<Output*>(data)->session->End(PickOverlay::State::Cancelled);
}
const zwlr_layer_surface_v1_listener kLayerListener = { layerConfigure, layerClosed };

// --- the globals

template <class T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
    std::uint32_t wanted, std::uint32_t* got = nullptr)
{
    // Binding more than the compositor offers is a protocol error, and more than wanted could
    // bring events the listeners have no entry for. Offered 9 and wanted 5 gives 5.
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
        // The Output lives on the heap, so this pointer stays good when the vector grows and moves
        // its owners.
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        s->outputs.push_back(std::move(o));
    } else if (s->listed) {
        return;
    } else if (i == wl_compositor_interface.name) {
        s->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (i == wl_shm_interface.name) {
        s->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_seat_interface.name && !s->seat) {
        // The first seat is the one used. Its version later decides in ~Session whether the
        // devices are released or merely destroyed.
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
    // Globals other than the outputs held here may go without ending the session.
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
    const ScreenRect part = r.Intersected(layout);
    if (part.Empty())
        return {};
    // A part starting at 2000 on an output whose layout starts at 1920 begins at 80 on its
    // surface.
    return { part.x - layout.x, part.y - layout.y, part.width, part.height };
}

// The pointer over the part left uncovered belongs to what lies below.
void SetInputRegion(Session& s, Output& o)
{
    // With nothing uncovered no region is set, and a surface takes the pointer all over by
    // default.
    const ScreenRect& u = o.uncoveredSurface;
    if (u.width <= 0 || u.height <= 0)
        return;
    wl_region* input = wl_compositor_create_region(s.compositor);
    wl_region_add(input, 0, 0, o.surfaceWidth, o.surfaceHeight);
    wl_region_subtract(input, u.x, u.y, u.width, u.height);
    wl_surface_set_input_region(o.surface, input);
    // The surface took its own copy of the region, which applies from its next commit.
    wl_region_destroy(input);
}

// Where the copies lie: each at its layout place times its pixels per layout unit.
ScreenPoint originOf(const Output& o)
{
    if (o.layout.width <= 0 || o.layout.height <= 0)
        return { o.layout.x, o.layout.y };
    // An output at layout 1920, 1920 units wide with a copy of 3840 pixels, starts at 3840. The
    // product is taken in 64 bits, so it cannot overflow.
    return { static_cast<std::int32_t>(std::int64_t { o.layout.x } * o.width / o.layout.width),
        static_cast<std::int32_t>(std::int64_t { o.layout.y } * o.height / o.layout.height) };
}

} // namespace

// Reads what arrives within timeoutMs (none: what is there) and dispatches it.
bool Session::Pump(int timeoutMs)
{
    // Reading can be prepared when no events are queued, so those waiting are dispatched first.
    // Once prepared, each path below must either read or cancel, or the next reader would hang.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    }
    // EAGAIN means that the socket is full for now; the rest of the requests stay queued for a
    // later flush.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd p { wl_display_get_fd(display), POLLIN, 0 };
    // WaitUntil can pass a time that has just run out, and poll would take a negative one as no
    // limit at all.
    const int polled = poll(&p, 1, std::max(timeoutMs, 0));
    // Data is read first even if the other side has hung up, so that its last events still count.
    if (polled > 0 && (p.revents & POLLIN)) {
        if (wl_display_read_events(display) < 0)
            return false;
    } else {
        // Nothing to read, or poll was interrupted; that alone is no failure, and WaitUntil comes
        // round again.
        wl_display_cancel_read(display);
        if (polled > 0 && (p.revents & (POLLERR | POLLHUP)))
            return false;
    }
    // The listeners run here, so the session's state may have changed when this returns.
    return wl_display_dispatch_pending(display) >= 0;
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
    // One roundtrip is enough: the compositor lists its globals before it answers the sync.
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
    // why can be error_ itself, when Start passes on the reason a listener gave; assigning it to
    // itself keeps it.
    error_ = why;
    state_ = State::Failed;
    // Ended is not called on this path; the false that Start returns is the answer.
    TearDown();
    return false;
}

bool PickOverlay::Start(const ScreenRect& uncovered)
{
    TearDown();
    error_.clear();
    picked_ = kOffScreenColor;
    probe_ = ProbePoint();
    // Set before any event can arrive, because Finish ignores an end unless the state is Running.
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
    // The viewporter, xdg-output and the seat are not demanded: the steps below go on without
    // them.
    if (!s.compositor || !s.shm || !s.screencopy || !s.layerShell)
        return Fail("the desktop offers no screen copy and overlay (wlr-screencopy, wlr-layer-shell)");
    if (s.outputs.empty())
        return Fail("the desktop shows no screen");
    // Needed before the next roundtrip, in which the keymap can arrive: keyboardKeymap compiles it
    // with this context.
    s.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    for (const auto& o : s.outputs) {
        if (s.xdgOutputs) {
            o->xdg = zxdg_output_manager_v1_get_xdg_output(s.xdgOutputs, o->output);
            zxdg_output_v1_add_listener(o->xdg, &kXdgOutputListener, o.get());
        }
    }
    // Brings the modes, scales and layout places asked for so far.
    if (wl_display_roundtrip(s.display) < 0)
        return Fail("the Wayland compositor does not answer");

    for (const auto& o : s.outputs) {
        // A mode of 3840 by 2160 at scale 2 counts as 1920 by 1080.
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
        // Held to all four edges and given no size of its own, the surface gets the output's full
        // size in its configure event.
        zwlr_layer_surface_v1_set_anchor(o->layer,
            ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
                | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(o->layer, -1); // over panels too
        // Asks for the keyboard, without which Escape and the arrows would go to another window.
        zwlr_layer_surface_v1_set_keyboard_interactivity(o->layer, 1);
        // The first commit must carry no buffer; the compositor answers it with the configure
        // event awaited below.
        wl_surface_commit(o->surface);
    }
    const auto configured = [&s] {
        return std::all_of(s.outputs.begin(), s.outputs.end(), [](const auto& o) { return o->configured; });
    };
    // The wait can fail by itself, or a listener can have ended the session meanwhile; in the
    // second case error_ already holds what it said.
    if (!s.WaitUntil(configured, kStartTimeoutMs) || state_ != State::Running)
        return Fail(state_ == State::Running ? "the desktop did not show the overlay" : error_);
    // New shared memory is all zeros, which makes this one pixel fully see-through. Without a
    // viewporter it could not be stretched, so the step is left out and the overlays get their
    // first buffer further down.
    if (s.viewporter && s.clearPixel.Make(s.shm, 4)) {
        s.clearBuffer = wl_shm_pool_create_buffer(s.clearPixel.pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
        int drawn = 0;
        for (const auto& o : s.outputs) {
            // A size of 0 in the configure event leaves the choice to the client, which takes the
            // layout's.
            if (o->surfaceWidth <= 0 || o->surfaceHeight <= 0) {
                o->surfaceWidth = o->layout.width;
                o->surfaceHeight = o->layout.height;
            }
            o->uncoveredSurface = intersect(uncovered, o->layout);
            SetInputRegion(s, *o);
            // The protocol wants the configure acknowledged before a buffer is committed.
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
        // Events were dispatched during the wait, so a screen may have gone or an overlay been
        // closed.
        if (state_ != State::Running)
            return Fail(error_);
    }

    // one copy of each output, as it is now
    for (const auto& o : s.outputs) {
        // The 0 asks for a copy without the pointer.
        o->frame = zwlr_screencopy_manager_v1_capture_output(s.screencopy, 0, o->output);
        zwlr_screencopy_frame_v1_add_listener(o->frame, &kFrameListener, o.get());
    }
    // A failed copy counts as finished, so that the wait does not run to its limit; the loop below
    // reports it.
    const auto copiesDone = [&s] {
        return std::all_of(
            s.outputs.begin(), s.outputs.end(), [](const auto& o) { return o->copied || o->failed; });
    };
    if (!s.WaitUntil(copiesDone, kStartTimeoutMs) || state_ != State::Running)
        return Fail(state_ == State::Running ? "the screen could not be copied in time" : error_);
    for (const auto& o : s.outputs) {
        // copyInto marks an unknown format as failed too, so the format is looked at again to give
        // the right reason.
        if (o->failed)
            return Fail(readable(o->format, o->redFirst)
                    ? "the compositor could not copy the screen"
                    : "the compositor copies the screen in a pixel format "
                      "Tintwise does not read");
        if (o->yInvert) { // rows bottom first: turned the right way up once
            std::vector<std::uint8_t> row(o->stride);
            // Swaps rows from both ends inwards. Of 5 rows, 0 and 4 change places, then 1 and 3,
            // and row 2 stays.
            for (std::int32_t y = 0; y < o->height / 2; ++y) {
                std::uint8_t* a = o->pixels.data + static_cast<std::size_t>(y) * o->stride;
                std::uint8_t* b = o->pixels.data + static_cast<std::size_t>(o->height - 1 - y) * o->stride;
                std::memcpy(row.data(), a, o->stride);
                std::memcpy(a, b, o->stride);
                std::memcpy(b, row.data(), o->stride);
            }
        }
        // Depends on the copy's size, so it cannot be worked out before the copies are in.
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
            // From surface units to the copy's pixels, rounded down: with 2880 pixels over 1920
            // units, 101 gives 151.
            const auto toPixelsX = [&o](std::int32_t v) {
                return static_cast<std::int32_t>(std::int64_t { v } * o->width / o->surfaceWidth);
            };
            const auto toPixelsY = [&o](std::int32_t v) {
                return static_cast<std::int32_t>(std::int64_t { v } * o->height / o->surfaceHeight);
            };
            // Both ends are converted, not a start and a width, so that rounding does not move the
            // far edge. At 2880 over 1920, a part from 101 to 202 covers pixels 151 up to 303; its
            // width alone would give 151 pixels and end at 302.
            const std::int32_t px0 = toPixelsX(u.x), px1 = std::min(toPixelsX(u.x + u.width), o->width);
            const std::int32_t py0 = toPixelsY(u.y), py1 = std::min(toPixelsY(u.y + u.height), o->height);
            o->uncovered = { px0, py0, px1 - px0, py1 - py0 };
            // the pixels there are kept for reads, and shown see-through (alpha 0, premultiplied)
            const std::size_t rowBytes = static_cast<std::size_t>(o->uncovered.width) * 4;
            // Packed without the copy's row padding, so its stride is the part's width times 4, as
            // frames_ is told below.
            o->under.resize(rowBytes * static_cast<std::size_t>(o->uncovered.height));
            for (std::int32_t y = 0; y < o->height; ++y) {
                std::uint8_t* row = o->pixels.data + static_cast<std::size_t>(y) * o->stride;
                // In the formats without alpha the fourth byte can hold anything; shown with alpha
                // it would make the copy partly see-through, so it is made opaque.
                for (std::int32_t x = 0; x < o->width; ++x)
                    row[x * 4 + 3] = 0xFF;
                if (y >= py0 && y < py1) {
                    std::uint8_t* part = row + static_cast<std::size_t>(px0) * 4;
                    std::memcpy(
                        o->under.data() + static_cast<std::size_t>(y - py0) * rowBytes, part, rowBytes);
                    std::memset(part, 0, rowBytes);
                }
            }
            // A second buffer over the same bytes, differing just in format; the Output owns both.
            o->shown = wl_shm_pool_create_buffer(o->pixels.pool, 0, o->width, o->height,
                static_cast<std::int32_t>(o->stride), withAlpha(o->format));
            shown = o->shown;
        }
        // True when the clear pixel was not put up: this is then the overlay's first buffer, and
        // the configure still waits for its answer.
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
    // The pointer may have entered before the cross-hair existed and been hidden then. The
    // compositor wants the serial of that enter event to change it now.
    if (s.under && s.pointer && s.cursorSurface)
        wl_pointer_set_cursor(s.pointer, s.enterSerial, s.cursorSurface, kCursorSize / 2, kCursorSize / 2);

    // The frames point into the session's memory and own nothing, so they must go before the
    // session does.
    frames_.clear();
    for (const auto& o : s.outputs)
        frames_.push_back({ o->origin, o->width, o->height, o->pixels.data, o->stride, o->redFirst });
    // Where a part was left uncovered the copy now holds zeros, so the kept pixels are added as
    // frames of their own, at the copy's origin plus the part's offset.
    for (const auto& o : s.outputs) {
        if (!o->under.empty())
            frames_.push_back({ { o->origin.x + o->uncovered.x, o->origin.y + o->uncovered.y },
                o->uncovered.width, o->uncovered.height, o->under.data(),
                static_cast<std::size_t>(o->uncovered.width) * 4, o->redFirst });
    }
    // until the pointer comes, the probe is the middle of the first output
    const Output& first = *s.outputs.front();
    probe_.PointerAt({ first.origin.x + first.width / 2, first.origin.y + first.height / 2 });
    // An enter event that came before the copies had a size could not place the probe; its stored
    // position can be used now.
    if (s.under)
        s.PointerAt(s.under, s.pointerX, s.pointerY);
    // Set after frames_ is filled, because a pick reads its color from there.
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
    // Pump returns false when the connection is lost. If a listener has already ended the session,
    // its state and reason stand.
    if (!session_->Pump(0) && state_ == State::Running)
        Finish(State::Failed, "the Wayland compositor went away");
    // Comes last, since it may free the session.
    AfterDispatch();
}

void PickOverlay::DispatchWait(int timeoutMs)
{
    if (!session_)
        return;
    // Like Dispatch, but rests up to timeoutMs for the first events.
    if (!session_->Pump(timeoutMs) && state_ == State::Running)
        Finish(State::Failed, "the Wayland compositor went away");
    AfterDispatch();
}

int PickOverlay::NextRepeatMs() const
{
    // -1 means that there is no step to wait for; 0 means that one is due now.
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
        // In microseconds, to keep the rate closer: 30 a second gives 33333, where whole
        // milliseconds would give 33.
        const auto period = std::chrono::microseconds(1000000 / s.repeatRate);
        // Makes up for steps missed while the loop was busy: at 25 a second, with the next step
        // due 130 ms ago, it steps 4 times. The limit of 100 keeps one call from running on after
        // a long stall or at a tiny period.
        for (int n = 0; s.nextRepeat <= now && n < 100; ++n) {
            s.Step(s.repeatSym);
            s.nextRepeat += period;
        }
    }
    // The check of session_ makes Ended come once per session, because TearDown empties it.
    if (state_ == State::Running || !session_)
        return;
    // Closed before Ended is called; the state, the error and the picked color outlive the
    // session, so Ended can still ask for them.
    TearDown();
    if (Ended)
        Ended();
}

void PickOverlay::Cancel()
{
    // Sets the state; the session stays until the next Dispatch or DispatchWait.
    Finish(State::Cancelled);
}

void PickOverlay::Finish(State how, const std::string& why)
{
    // The first end wins: a click that arrives after Escape in the same batch of events changes
    // nothing.
    if (state_ != State::Running)
        return;
    if (how == State::Picked) {
        const ScreenPoint p = probe_.At();
        // Read at once, while the frames exist; TearDown clears them before anyone is told.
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
        // The far edges are outside, so neighbours do not share a pixel: with one output from 0,
        // 1920 wide, and the next from 1920, x 1920 belongs to the second.
        if (at.x >= b.x && at.x < b.x + b.width && at.y >= b.y && at.y < b.y + b.height) {
            probe_.MoveTo(p, b);
            break;
        }
    }
    // Moved is called for a real change, so an arrow held against the edge does not cause more
    // work.
    if (!(probe_.At() == at) && Moved)
        Moved();
}

void PickOverlay::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out) const
{
    // Works on the still copies, so it gives the desktop as it was at Start, not as it is now.
    CopyBlock(frames_, left, top, width, height, out);
}
