// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

/* The live harness's hands and eyes on the private X server: it shows a busy picture, moves the
 * pointer as a mouse does (through the XTEST extension, so the server reports the motion like a
 * device's), times a start-up to the first mapped window and a move to the caption that follows
 * it, and measures magnifier cells on the screen. bench/live.sh builds it with cc; it runs in a
 * process of its own, so its cost never counts as Tintwise's.
 *
 *   live_probe pattern X Y W H                the pattern (a new colour at every pixel) in a window
 *                                             of its own at X, Y that stays until the probe is ended
 *   live_probe startup DIR BINARY             milliseconds from exec to the first viewable window
 *                                             named "Tintwise..."
 *   live_probe move SECONDS X Y SPAN [WINDOW] a move of one pixel every 10 ms along x = X .. X+SPAN
 *                                             and back; with WINDOW, how often a second its
 *                                             caption was written meanwhile
 *   live_probe latency WINDOW N X Y SPAN MIN MAX
 *                                             "median p95 max timeouts": milliseconds from a move
 *                                             to the caption naming the colour under the pointer,
 *                                             over N moves MIN to MAX ms apart
 *   live_probe follow WINDOW N X Y SHORT LONG  "median p95 max timeouts": milliseconds from a change
 *                                             of the screen under the resting pointer at X, Y to
 *                                             the caption naming the new colour, over N changes
 *                                             after pauses of SHORT and LONG ms (and up to 99 ms
 *                                             more) in turn ("never"
 *                                             when none reached it within 1 s)
 *   live_probe cell-width X Y W               the median length of the runs of equal pixels in the
 *                                             screen row Y from X to X+W
 *   live_probe floor SECONDS                  its own CPU time in % of one core for a loop that
 *                                             wakes every 10 ms and asks where the pointer is:
 *                                             what the tick costs on this machine before any
 *                                             toolkit or program work
 */
#define _GNU_SOURCE
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static xcb_connection_t* conn;
static xcb_screen_t* screen;
static xcb_window_t root;

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void die(const char* message)
{
    fprintf(stderr, "live_probe: %s\n", message);
    exit(2);
}

static xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* r
        = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, (uint16_t)strlen(name), name), NULL);
    if (!r)
        die("cannot intern an atom");
    const xcb_atom_t a = r->atom;
    free(r);
    return a;
}

/* The desktop pattern: horizontal and vertical neighbours always differ in red, so every move by
 * one pixel changes the colour under the pointer. */
static uint32_t pattern(int x, int y)
{
    const uint32_t r = (uint32_t)((x * 37 + y * 11) & 0xFF);
    const uint32_t g = (uint32_t)((x * 5 + y * 29) & 0xFF);
    const uint32_t b = (uint32_t)(((x ^ y) * 3) & 0xFF);
    return (r << 16) | (g << 8) | b;
}

/* The root of Xvfb at depth 24 keeps 32-bit pixels, least significant byte first: B, G, R, X. */
static void require_plain_truecolor(void)
{
    if (screen->root_depth != 24 || xcb_get_setup(conn)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        die("the root is not 24-bit TrueColor in little-endian 32-bit pixels");
}

/* The pattern in a window of its own at (x0, y0), w x h, that stays until the probe is ended:
 * nothing of the desktop is changed, and no window manager moves it (override-redirect). */
static volatile sig_atomic_t ended;
static void on_end(int sig)
{
    (void)sig;
    ended = 1;
}

static int cmd_pattern(int x0, int y0, int w, int h)
{
    require_plain_truecolor();
    const xcb_pixmap_t pixmap = xcb_generate_id(conn);
    xcb_create_pixmap(conn, 24, pixmap, root, (uint16_t)w, (uint16_t)h);
    const xcb_gcontext_t gc = xcb_generate_id(conn);
    xcb_create_gc(conn, gc, pixmap, 0, NULL);
    const uint32_t max_bytes = xcb_get_maximum_request_length(conn) * 4u - 64u;
    int band = (int)(max_bytes / ((uint32_t)w * 4u));
    if (band < 1)
        die("the pattern is too wide for one request");
    uint32_t* rows = malloc((size_t)w * (size_t)band * 4);
    if (!rows)
        die("out of memory");
    for (int top = 0; top < h; top += band) {
        const int n = top + band <= h ? band : h - top;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < w; ++x)
                rows[(size_t)y * (size_t)w + (size_t)x] = pattern(x0 + x, y0 + top + y);
        xcb_put_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, (uint16_t)w, (uint16_t)n, 0, (int16_t)top,
            0, 24, (uint32_t)w * (uint32_t)n * 4u, (const uint8_t*)rows);
    }
    free(rows);
    const xcb_window_t window = xcb_generate_id(conn);
    const uint32_t values[] = { pixmap, 1 };
    xcb_create_window(conn, 24, window, root, (int16_t)x0, (int16_t)y0, (uint16_t)w, (uint16_t)h, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT,
        values);
    xcb_map_window(conn, window);
    xcb_free_gc(conn, gc);
    xcb_free_pixmap(conn, pixmap);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    printf("ready\n");
    fflush(stdout);
    signal(SIGTERM, on_end);
    signal(SIGINT, on_end);
    while (!ended && !xcb_connection_has_error(conn))
        pause();
    return 0;
}

static int name_of(xcb_window_t w, char* out, size_t size)
{
    static xcb_atom_t net_wm_name = XCB_NONE;
    static xcb_atom_t utf8 = XCB_NONE;
    if (net_wm_name == XCB_NONE) {
        net_wm_name = atom("_NET_WM_NAME");
        utf8 = atom("UTF8_STRING");
    }
    const xcb_atom_t names[2] = { net_wm_name, XCB_ATOM_WM_NAME };
    const xcb_atom_t types[2] = { utf8, XCB_ATOM_STRING };
    out[0] = '\0';
    for (int i = 0; i < 2; ++i) {
        xcb_get_property_reply_t* r
            = xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, names[i], types[i], 0, 256), NULL);
        if (!r)
            continue;
        const int length = xcb_get_property_value_length(r);
        if (r->type == types[i] && length > 0) {
            snprintf(out, size, "%.*s", length, (const char*)xcb_get_property_value(r));
            free(r);
            return 1;
        }
        free(r);
    }
    return 0;
}

static int viewable(xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* r
        = xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, w), NULL);
    const int yes = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    free(r);
    return yes;
}

static int is_tintwise(xcb_window_t w)
{
    char name[512];
    return viewable(w) && name_of(w, name, sizeof name) && strncmp(name, "Tintwise", 8) == 0;
}

/* The next X event within timeout_ms, or NULL. Errors (windows that went while we looked at
 * them) come as events too, and are passed on like any other. */
static xcb_generic_event_t* next_event(double timeout_ms)
{
    const double end = now_ms() + timeout_ms;
    for (;;) {
        xcb_generic_event_t* e = xcb_poll_for_event(conn);
        if (e)
            return e;
        if (xcb_connection_has_error(conn))
            die("the X connection broke");
        const double left = end - now_ms();
        if (left <= 0)
            return NULL;
        struct pollfd p = { xcb_get_file_descriptor(conn), POLLIN, 0 };
        poll(&p, 1, (int)(left + 1));
    }
}

static void select_events(xcb_window_t w, uint32_t mask)
{
    xcb_change_window_attributes(conn, w, XCB_CW_EVENT_MASK, &mask);
}

static int cmd_startup(const char* dir, const char* binary)
{
    select_events(root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    xcb_window_t tracked[256];
    int ntracked = 0;

    const double t0 = now_ms();
    const pid_t child = fork();
    if (child < 0)
        die("fork failed");
    if (child == 0) {
        if (chdir(dir) != 0)
            _exit(127);
        execl(binary, binary, (char*)NULL);
        _exit(127);
    }

    double t1 = -1;
    while (t1 < 0) {
        xcb_generic_event_t* e = next_event(10000 - (now_ms() - t0));
        if (!e)
            break;
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_create_notify_event_t* c = (const xcb_create_notify_event_t*)e;
            if (c->parent == root && ntracked < 256) {
                tracked[ntracked++] = c->window;
                select_events(c->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
            }
        }
        if (type == XCB_CREATE_NOTIFY || type == XCB_MAP_NOTIFY || type == XCB_REPARENT_NOTIFY
            || type == XCB_PROPERTY_NOTIFY) {
            /* a mapped frame makes its client viewable: look at every window we know */
            for (int i = 0; i < ntracked && t1 < 0; ++i)
                if (is_tintwise(tracked[i]))
                    t1 = now_ms();
        }
        free(e);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    if (t1 < 0)
        die("no Tintwise window appeared within 10 s");
    printf("%.1f\n", t1 - t0);
    return 0;
}

static void add_ms(struct timespec* t, long ms)
{
    t->tv_nsec += ms * 1000000L;
    while (t->tv_nsec >= 1000000000L) {
        t->tv_nsec -= 1000000000L;
        ++t->tv_sec;
    }
}

static void sleep_until(const struct timespec* at)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, at, NULL) == EINTR) { }
}

static void move_pointer(int x, int y)
{
    xcb_test_fake_input(conn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, (int16_t)x, (int16_t)y, 0);
    xcb_flush(conn);
}

/* With a window, its caption's writes while the pointer moves are counted and printed. */
static int cmd_move(double seconds, int x0, int y0, int span, xcb_window_t window)
{
    xcb_atom_t net_wm_name = XCB_NONE;
    if (window) {
        net_wm_name = atom("_NET_WM_NAME");
        select_events(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
        free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    }
    int writes = 0;
    const int steps = (int)(seconds * 100.0);
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    int offset = 0;
    int direction = 1;
    int late = 0;
    for (int i = 0; i < steps; ++i) {
        add_ms(&at, 10);
        sleep_until(&at);
        struct timespec woke;
        clock_gettime(CLOCK_MONOTONIC, &woke);
        if ((woke.tv_sec - at.tv_sec) * 1000000000L + (woke.tv_nsec - at.tv_nsec) > 2000000L)
            ++late;
        offset += direction;
        if (offset >= span || offset <= 0)
            direction = -direction;
        move_pointer(x0 + offset, y0);
        for (xcb_generic_event_t* e; (e = xcb_poll_for_event(conn)); free(e))
            if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY
                && ((const xcb_property_notify_event_t*)e)->atom == net_wm_name)
                ++writes;
    }
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    if (late > steps / 20)
        fprintf(stderr, "live_probe: %d of %d moves were more than 2 ms late\n", late, steps);
    if (window)
        printf("%.2f\n", writes / seconds);
    return 0;
}

static uint32_t screen_pixel(int x, int y)
{
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        conn, xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, root, (int16_t)x, (int16_t)y, 1, 1, ~0u), NULL);
    if (!r || xcb_get_image_data_length(r) < 4)
        die("cannot read the screen");
    const uint8_t* p = xcb_get_image_data(r);
    const uint32_t rgb = ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
    free(r);
    return rgb;
}

static int compare_doubles(const void* a, const void* b)
{
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

/* Drops the events that came before a measurement. */
static void drop_stale_events(void)
{
    xcb_generic_event_t* stale;
    while ((stale = xcb_poll_for_event(conn)))
        free(stale);
}

/* Waits up to 1 s after t0 for the window's caption to read `want`: the time it was seen, or -1
 * (the caption as last read stays in `caption`). */
static double wait_caption(
    xcb_window_t window, xcb_atom_t net_wm_name, const char* want, double t0, char* caption, size_t size)
{
    for (;;) {
        xcb_generic_event_t* e = next_event(1000 - (now_ms() - t0));
        if (!e)
            return -1;
        double seen = -1;
        if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const xcb_property_notify_event_t* p = (const xcb_property_notify_event_t*)e;
            if (p->window == window && (p->atom == net_wm_name || p->atom == XCB_ATOM_WM_NAME)) {
                seen = now_ms();
                name_of(window, caption, size);
                if (strcasecmp(want, caption) != 0)
                    seen = -1;
            }
        }
        free(e);
        if (seen >= 0)
            return seen;
    }
}

/* One measurement: its delay, or a timeout told on stderr. */
static void record_delay(
    double* delays, int* measured, int* timeouts, double t0, double t1, const char* want, const char* caption)
{
    if (t1 < 0) {
        ++*timeouts;
        fprintf(stderr, "live_probe: no caption \"%s\" within 1 s (it shows \"%s\")\n", want, caption);
    } else {
        delays[(*measured)++] = t1 - t0;
    }
}

/* "median p95 max timeouts" of the measured delays (at least one), which it sorts. */
static void print_delays(double* delays, int measured, int timeouts)
{
    qsort(delays, (size_t)measured, sizeof(double), compare_doubles);
    const double median
        = measured % 2 ? delays[measured / 2] : (delays[measured / 2 - 1] + delays[measured / 2]) / 2;
    int rank = (int)(0.95 * measured + 0.999999); /* nearest rank */
    if (rank < 1)
        rank = 1;
    printf("%.2f %.2f %.2f %d\n", median, delays[rank - 1], delays[measured - 1], timeouts);
}

static int cmd_latency(xcb_window_t window, int n, int x0, int y0, int span, int min_pause, int max_pause)
{
    require_plain_truecolor();
    const xcb_atom_t net_wm_name = atom("_NET_WM_NAME");
    select_events(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    double* delays = calloc((size_t)n, sizeof(double));
    int measured = 0;
    int timeouts = 0;
    char caption[512];
    srand(12345);

    for (int i = 0; i < n; ++i) {
        /* pauses of random length, so that moves fall anywhere between two ticks */
        const long pause_ms = min_pause + (max_pause > min_pause ? rand() % (max_pause - min_pause + 1) : 0);
        struct timespec pause = { pause_ms / 1000, (pause_ms % 1000) * 1000000L };
        nanosleep(&pause, NULL);
        drop_stale_events();
        name_of(window, caption, sizeof caption);

        int x = 0;
        int y = 0;
        char want[64];
        for (int attempt = 0;; ++attempt) {
            x = x0 + rand() % (span + 1);
            y = y0 + rand() % (span + 1);
            snprintf(want, sizeof want, "Tintwise - %06X", (unsigned)screen_pixel(x, y));
            if (strcasecmp(want, caption) != 0)
                break;
            if (attempt > 100)
                die("the pattern gives no new colour");
        }

        const double t0 = now_ms();
        move_pointer(x, y);
        const double t1 = wait_caption(window, net_wm_name, want, t0, caption, sizeof caption);
        record_delay(delays, &measured, &timeouts, t0, t1, want, caption);
    }
    if (measured == 0)
        die("no move reached the caption");
    print_delays(delays, measured, timeouts);
    free(delays);
    return 0;
}

/* A change of the screen under a pointer that rests at (x, y): a small window of a new colour
 * under it (mapped the first time, then filled anew), timed to the caption naming that colour.
 * The pauses before each change alternate between short and long ones, so that the loop is met
 * both awake and resting. Prints "median p95 max timeouts". */
static int cmd_follow(xcb_window_t window, int n, int x, int y, int short_ms, int long_ms)
{
    require_plain_truecolor();
    const xcb_atom_t net_wm_name = atom("_NET_WM_NAME");
    select_events(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const xcb_window_t spot = xcb_generate_id(conn);
    const uint32_t values[] = { 0, 1 };
    xcb_create_window(conn, 24, spot, root, (int16_t)(x - 20), (int16_t)(y - 20), 40, 40, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
        values);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    double* delays = calloc((size_t)n, sizeof(double));
    int measured = 0;
    int timeouts = 0;
    char caption[512];
    srand(54321);
    for (int i = 0; i < n; ++i) {
        /* a tenth of a second more at random, so that no change keeps step with a slow tick */
        const long pause_ms = (i % 2 ? long_ms : short_ms) + rand() % 100;
        /* before a short pause the pointer steps (within the spot, which has one colour), so that
         * the loop is met awake; a long one lets it rest */
        if (i % 2 == 0 && i > 0)
            move_pointer(x + (i / 2) % 2, y);
        struct timespec pause = { pause_ms / 1000, (pause_ms % 1000) * 1000000L };
        nanosleep(&pause, NULL);
        drop_stale_events();
        name_of(window, caption, sizeof caption);
        uint32_t color;
        char want[64];
        do {
            color = ((uint32_t)rand() << 8 ^ (uint32_t)rand()) & 0xFFFFFFu;
            snprintf(want, sizeof want, "Tintwise - %06X", (unsigned)color);
        } while (strcasecmp(want, caption) == 0);

        const double t0 = now_ms();
        xcb_change_window_attributes(conn, spot, XCB_CW_BACK_PIXEL, &color);
        if (i == 0)
            xcb_map_window(conn, spot);
        else
            xcb_clear_area(conn, 0, spot, 0, 0, 0, 0);
        xcb_flush(conn);
        const double t1 = wait_caption(window, net_wm_name, want, t0, caption, sizeof caption);
        record_delay(delays, &measured, &timeouts, t0, t1, want, caption);
    }
    xcb_destroy_window(conn, spot);
    free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL));
    if (measured == 0) {
        printf("never never never %d\n", timeouts);
        free(delays);
        return 0;
    }
    print_delays(delays, measured, timeouts);
    free(delays);
    return 0;
}

static int cmd_cell_width(int x0, int y, int w)
{
    require_plain_truecolor();
    xcb_get_image_reply_t* r = xcb_get_image_reply(conn,
        xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, root, (int16_t)x0, (int16_t)y, (uint16_t)w, 1, ~0u),
        NULL);
    if (!r || xcb_get_image_data_length(r) < w * 4)
        die("cannot read the screen");
    const uint32_t* px = (const uint32_t*)xcb_get_image_data(r);
    double runs[4096];
    int nruns = 0;
    int length = 1;
    for (int x = 1; x < w; ++x) {
        if ((px[x] & 0xFFFFFFu) == (px[x - 1] & 0xFFFFFFu)) {
            ++length;
            continue;
        }
        if (nruns < 4096)
            runs[nruns++] = length;
        length = 1;
    }
    free(r);
    /* the first run may be cut by the view's edge, and the one still open is never counted */
    if (nruns < 2) {
        printf("%d\n", w);
        return 0;
    }
    qsort(runs + 1, (size_t)(nruns - 1), sizeof(double), compare_doubles);
    printf("%d\n", (int)runs[1 + (nruns - 1) / 2]);
    return 0;
}

static int cmd_floor(double seconds)
{
    const int steps = (int)(seconds * 100.0);
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    for (int i = 0; i < steps; ++i) {
        add_ms(&at, 10);
        sleep_until(&at);
        free(xcb_query_pointer_reply(conn, xcb_query_pointer(conn, root), NULL));
    }
    struct timespec cpu;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    printf("%.2f\n", ((double)cpu.tv_sec + (double)cpu.tv_nsec / 1e9) / seconds * 100.0);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        die("usage: live_probe pattern | startup | move | latency | follow | cell-width | floor ...");
    int screen_number = 0;
    conn = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(conn))
        die("cannot open the display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screen_number && it.rem > 1; ++i)
        xcb_screen_next(&it);
    screen = it.data;
    root = screen->root;

    const char* cmd = argv[1];
    if (strcmp(cmd, "pattern") == 0 && argc == 6)
        return cmd_pattern(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    if (strcmp(cmd, "startup") == 0 && argc == 4)
        return cmd_startup(argv[2], argv[3]);
    if (strcmp(cmd, "move") == 0 && (argc == 6 || argc == 7))
        return cmd_move(atof(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]),
            argc == 7 ? (xcb_window_t)strtoul(argv[6], NULL, 0) : 0);
    if (strcmp(cmd, "latency") == 0 && argc == 9)
        return cmd_latency((xcb_window_t)strtoul(argv[2], NULL, 0), atoi(argv[3]), atoi(argv[4]),
            atoi(argv[5]), atoi(argv[6]), atoi(argv[7]), atoi(argv[8]));
    if (strcmp(cmd, "follow") == 0 && argc == 8)
        return cmd_follow((xcb_window_t)strtoul(argv[2], NULL, 0), atoi(argv[3]), atoi(argv[4]),
            atoi(argv[5]), atoi(argv[6]), atoi(argv[7]));
    if (strcmp(cmd, "cell-width") == 0 && argc == 5)
        return cmd_cell_width(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (strcmp(cmd, "floor") == 0 && argc == 3)
        return cmd_floor(atof(argv[2]));
    die("unknown command or wrong number of arguments");
    return 2;
}
