// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The tests' hands and eyes on a headless KWin, through its fake input and screen cast protocols
// (open to any client while KWIN_WAYLAND_NO_PERMISSION_CHECKS is set). Prints "ready", then reads
// commands from stdin, one a line:
//   move X Y        the pointer to (X, Y)                                   "ok"
//   button B 0|1    a button (evdev code: 272 left) released or pressed     "ok"
//   key K 0|1       a key (evdev code) released or pressed                  "ok"
//   cast X Y W H    a screen cast of that rectangle, pointer left out       "node N" or "failed ..."
//   cast-output     a screen cast of the first output, pointer left out      "node N" or "failed ..."
#include "fake-input-client-protocol.h"
#include "zkde-screencast-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <string.h>

static struct org_kde_kwin_fake_input* input;
static struct zkde_screencast_unstable_v1* screencast;
static struct wl_output* output;
static int castAnswered;

static void global(
    void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    else if (strcmp(interface, wl_output_interface.name) == 0 && !output)
        output = wl_registry_bind(registry, name, &wl_output_interface, 1);
    else if (strcmp(interface, zkde_screencast_unstable_v1_interface.name) == 0 && version >= 3)
        screencast = wl_registry_bind(registry, name, &zkde_screencast_unstable_v1_interface, 3);
}

static void stream_closed(void* data, struct zkde_screencast_stream_unstable_v1* stream)
{
    (void)data;
    (void)stream;
}

static void stream_created(void* data, struct zkde_screencast_stream_unstable_v1* stream, uint32_t node)
{
    (void)data;
    (void)stream;
    printf("node %u\n", node);
    castAnswered = 1;
}

static void stream_failed(void* data, struct zkde_screencast_stream_unstable_v1* stream, const char* error)
{
    (void)data;
    (void)stream;
    printf("failed %s\n", error);
    castAnswered = 1;
}

static const struct zkde_screencast_stream_unstable_v1_listener stream_listener
    = { stream_closed, stream_created, stream_failed };

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global, global_remove };

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        printf("no display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!input) {
        printf("no fake input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "Tintwise's tests", "to move the pointer");
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        double x = 0, y = 0;
        unsigned code = 0, state = 0, w = 0, h = 0;
        int cx = 0, cy = 0;
        const int region = sscanf(line, "cast %d %d %u %u", &cx, &cy, &w, &h) == 4;
        if (region || strncmp(line, "cast-output", 11) == 0) {
            if (!screencast || !output) {
                printf("failed no screen cast\n");
            } else {
                struct zkde_screencast_stream_unstable_v1* stream = region
                    ? zkde_screencast_unstable_v1_stream_region(screencast, cx, cy, w, h,
                        wl_fixed_from_int(1), ZKDE_SCREENCAST_UNSTABLE_V1_POINTER_HIDDEN)
                    : zkde_screencast_unstable_v1_stream_output(
                        screencast, output, ZKDE_SCREENCAST_UNSTABLE_V1_POINTER_HIDDEN);
                zkde_screencast_stream_unstable_v1_add_listener(stream, &stream_listener, NULL);
                castAnswered = 0;
                while (!castAnswered)
                    if (wl_display_dispatch(display) < 0)
                        return 1;
            }
            fflush(stdout);
            continue;
        }
        if (sscanf(line, "move %lf %lf", &x, &y) == 2)
            org_kde_kwin_fake_input_pointer_motion_absolute(
                input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        else if (sscanf(line, "button %u %u", &code, &state) == 2)
            org_kde_kwin_fake_input_button(input, code, state);
        else if (sscanf(line, "key %u %u", &code, &state) == 2)
            org_kde_kwin_fake_input_keyboard_key(input, code, state);
        if (wl_display_roundtrip(display) < 0)
            return 1;
        printf("ok\n");
        fflush(stdout);
    }
    return 0;
}
