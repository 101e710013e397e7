#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
"""Test helpers for the headless GNOME desktop.

desktop.py pointer       A remote-desktop session of mutter: prints the screen cast node of the
                         first monitor (pointer as metadata) as "node N", then reads commands
                         from stdin, one a line: "move X Y" (on the first monitor), "rel DX DY"
                         (from where the pointer is, onto any monitor), "button B 0|1", "key KEYSYM 0|1",
                         "sweep SECONDS X Y SPAN" (a move of one pixel every
                         10 ms along x and back), "sleep MS"; each is answered "ok".
desktop.py cells PX PY W M CX CY
                         Reads a block W pixels wide of the screen (RRGGBB words) from stdin
                         that shows a magnifier of M x M cells whose cell (CX, CY) is the
                         pointer at (PX, PY); fails unless each whole cell's middle pixel holds
                         the picture's pixel it stands for.
desktop.py hilite PX PY PPM
                         Reads the screen from a PPM picture, finds the magnifier's maroon frame around the pointer's cell and fails unless the cell inside
                         holds the picture's pixel at (PX, PY).
desktop.py dialog PPM [X Y W H]
                         Reads the screen from a PPM picture and prints "X Y" of the middle of
                         the light area a dialog covers (light pixels that are not the
                         picture's), the window at (X, Y), W x H left out; "none" when there is
                         none.
desktop.py kwin-shot X Y W H [PPM]
                         KWin's screenshot of that rectangle (org.kde.KWin.ScreenShot2, open to
                         the tests with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS): RRGGBB words, or a
                         PPM picture written to PPM.
desktop.py area X Y W H  A screen cast of mutter's own of just that rectangle: prints "node N"
                         and keeps it until stdin closes.
desktop.py pattern W H   A fullscreen window whose pixels encode their own position:
                         B = x & 255, G = y & 255, R = (x >> 8) << 4 | (y >> 8). Prints
                         "shown", then reads commands from stdin, one a line: "fill RRGGBB"
                         (the whole window one colour), "pattern" (the picture again); each is
                         answered "ok" 100 ms later.
"""
import sys
import time


def pattern_pixel(x, y):
    return ((x >> 8) << 4 | (y >> 8), y & 255, x & 255)


def pointer():
    import dbus
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    rd = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
    rd_path = dbus.Interface(rd, "org.gnome.Mutter.RemoteDesktop").CreateSession()
    rd_obj = bus.get_object("org.gnome.Mutter.RemoteDesktop", rd_path)
    rd_session = dbus.Interface(rd_obj, "org.gnome.Mutter.RemoteDesktop.Session")
    session_id = rd_obj.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
                            dbus_interface="org.freedesktop.DBus.Properties")
    sc = bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")
    sc_path = dbus.Interface(sc, "org.gnome.Mutter.ScreenCast").CreateSession(
        {"remote-desktop-session-id": session_id})
    sc_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", sc_path),
                                "org.gnome.Mutter.ScreenCast.Session")
    stream_path = sc_session.RecordMonitor("Meta-0", {"cursor-mode": dbus.UInt32(2)})
    loop = GLib.MainLoop()
    node = []

    def added(n):
        node.append(int(n))
        loop.quit()

    bus.add_signal_receiver(added, "PipeWireStreamAdded", "org.gnome.Mutter.ScreenCast.Stream",
                            path=stream_path)
    rd_session.Start()
    GLib.timeout_add(10000, loop.quit)
    loop.run()
    if not node:
        print("no stream", flush=True)
        return 1
    print("node %d" % node[0], flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "move":
            rd_session.NotifyPointerMotionAbsolute(stream_path, float(words[1]), float(words[2]))
        elif words[0] == "rel":
            rd_session.NotifyPointerMotionRelative(float(words[1]), float(words[2]))
        elif words[0] == "button":
            rd_session.NotifyPointerButton(int(words[1]), words[2] == "1")
        elif words[0] == "key":
            rd_session.NotifyKeyboardKeysym(dbus.UInt32(int(words[1], 0)), words[2] == "1")
        elif words[0] == "sweep":
            # one pixel every 10 ms along x = X .. X + SPAN and back, for SECONDS
            seconds, x, y, span = float(words[1]), int(words[2]), int(words[3]), int(words[4])
            start = time.monotonic()
            step = 0
            while time.monotonic() - start < seconds:
                offset = step % (2 * span)
                offset = offset if offset < span else 2 * span - offset
                rd_session.NotifyPointerMotionAbsolute(stream_path, float(x + offset), float(y))
                step += 1
                wait = start + step * 0.01 - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
        elif words[0] == "sleep":
            GLib.usleep(int(words[1]) * 1000)
        print("ok", flush=True)
    rd_session.Stop()
    return 0


def area(x, y, w, h):
    import dbus
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    sc = bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")
    path = dbus.Interface(sc, "org.gnome.Mutter.ScreenCast").CreateSession({})
    session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", path),
                             "org.gnome.Mutter.ScreenCast.Session")
    stream = session.RecordArea(x, y, w, h, {"cursor-mode": dbus.UInt32(0)})
    loop = GLib.MainLoop()
    node = []

    def added(n):
        node.append(int(n))
        loop.quit()

    bus.add_signal_receiver(added, "PipeWireStreamAdded", "org.gnome.Mutter.ScreenCast.Stream", path=stream)
    session.Start()
    GLib.timeout_add(10000, loop.quit)
    loop.run()
    print("node %d" % node[0] if node else "no stream", flush=True)
    sys.stdin.read()
    session.Stop()
    return 0


def pattern(width, height):
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf, GLib, Gtk

    rows = []
    for y in range(height):
        row = bytearray(3 * width)
        row[0::3] = bytes(((x >> 8) << 4) | (y >> 8) for x in range(width))
        row[1::3] = bytes([y & 255]) * width
        row[2::3] = bytes(x & 255 for x in range(width))
        rows.append(bytes(row))
    pixbuf = GdkPixbuf.Pixbuf.new_from_bytes(GLib.Bytes.new(b"".join(rows)), GdkPixbuf.Colorspace.RGB,
                                             False, 8, width, height, 3 * width)
    window = Gtk.Window(title="pattern")
    image = Gtk.Image.new_from_pixbuf(pixbuf)
    window.add(image)
    window.connect("destroy", Gtk.main_quit)
    window.fullscreen()
    window.show_all()

    def drawn():
        print("ok", flush=True)
        return False

    def command(source, condition):
        line = sys.stdin.readline()
        if not line:
            Gtk.main_quit()
            return False
        words = line.split()
        if words[:1] == ["fill"]:
            solid = GdkPixbuf.Pixbuf.new(GdkPixbuf.Colorspace.RGB, False, 8, width, height)
            solid.fill(int(words[1], 16) << 8 | 0xFF)
            image.set_from_pixbuf(solid)
        elif words[:1] == ["pattern"]:
            image.set_from_pixbuf(pixbuf)
        # answered a few frames later: the caller waits for what it expects anyway
        GLib.timeout_add(100, drawn)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    print("shown", flush=True)
    Gtk.main()
    return 0


def cells(px, py, width, m, cx, cy):
    words = sys.stdin.read().split()
    height = len(words) // width
    bad = 0
    for j in range(height // m):
        for i in range(width // m):
            x, y = px + i - cx, py + j - cy
            r, g, b = pattern_pixel(x, y)
            want = "%02X%02X%02X" % (r, g, b)
            got = words[(j * m + m // 2) * width + i * m + m // 2]
            if got != want:
                bad += 1
                if bad <= 4:
                    print("cell %d,%d is %s, not %s" % (i, j, got, want), file=sys.stderr)
    return 1 if bad else 0


def hilite(px, py, ppm):
    with open(ppm, "rb") as f:
        data = f.read()
    magic, width, height, _depth, pixels = data.split(maxsplit=4)
    width, height = int(width), int(height)
    maroon = bytes((0x80, 0, 0))
    xs, ys = [], []
    at = pixels.find(maroon)
    while at >= 0:
        if at % 3 == 0:
            xs.append(at // 3 % width)
            ys.append(at // 3 // width)
        at = pixels.find(maroon, at + 1)
    # the frame is a hollow square; the hi-lite swatch beside the switch is a filled one
    left = set(zip(xs, ys))
    found = None
    while left and not found:
        todo = [left.pop()]
        part = []
        while todo:
            p = todo.pop()
            part.append(p)
            for q in ((p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)):
                if q in left:
                    left.remove(q)
                    todo.append(q)
        x0, x1 = min(p[0] for p in part), max(p[0] for p in part)
        y0, y1 = min(p[1] for p in part), max(p[1] for p in part)
        if x1 - x0 >= 4 and ((x0 + x1) // 2, (y0 + y1) // 2) not in part:
            found = ((x0 + x1) // 2, (y0 + y1) // 2)
    if not found:
        print("no maroon frame on the screen", file=sys.stderr)
        return 1
    x, y = found
    got = tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
    if got != pattern_pixel(px, py):
        print("the framed cell at %d,%d is %s, not %s" % (x, y, got, pattern_pixel(px, py)), file=sys.stderr)
        return 1
    return 0


def kwin_shot(x, y, w, h, ppm=None):
    import os
    import dbus

    shot = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
    read_end, write_end = os.pipe()
    info = shot.CaptureArea(x, y, dbus.UInt32(w), dbus.UInt32(h), {"native-resolution": True},
                            dbus.types.UnixFd(write_end), dbus_interface="org.kde.KWin.ScreenShot2")
    os.close(write_end)
    data = bytearray()
    while True:
        chunk = os.read(read_end, 1 << 20)
        if not chunk:
            break
        data += chunk
    os.close(read_end)
    # a QImage in ARGB32 (premultiplied, of an opaque screen): B, G, R, A in memory
    width, height, stride = int(info["width"]), int(info["height"]), int(info["stride"])
    rows = [data[j * stride:j * stride + 4 * width] for j in range(height)]
    if ppm:
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height))
            for row in rows:
                rgb = bytearray(3 * width)
                rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
                f.write(rgb)
        return 0
    print(" ".join("%02X%02X%02X" % (row[i + 2], row[i + 1], row[i]) for row in rows for i in range(0, 4 * width, 4)))
    return 0


def dialog(ppm, skip):
    with open(ppm, "rb") as f:
        data = f.read()
    _magic, width, height, _depth, pixels = data.split(maxsplit=4)
    width, height = int(width), int(height)
    sx, sy, sw, sh = skip
    # rows and columns with light pixels (each channel 0xE0 or more) outside the skipped window
    x0, y0, x1, y1 = width, height, -1, -1
    for y in range(0, height, 2):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        inside = sy <= y < sy + sh
        for x in range(0, width, 2):
            if inside and sx <= x < sx + sw:
                continue
            i = 3 * x
            if row[i] >= 0xE0 and row[i + 1] >= 0xE0 and row[i + 2] >= 0xE0 \
                    and tuple(row[i:i + 3]) != pattern_pixel(x, y):
                x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
    if x1 - x0 < 200 or y1 - y0 < 150:
        print("none")
    else:
        print((x0 + x1) // 2, (y0 + y1) // 2)
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "kwin-shot":
        sys.exit(kwin_shot(*map(int, sys.argv[2:6]), *sys.argv[6:7]))
    if sys.argv[1] == "dialog":
        sys.exit(dialog(sys.argv[2], tuple(map(int, sys.argv[3:7])) if len(sys.argv) > 6 else (0, 0, 0, 0)))
    if sys.argv[1] == "area":
        sys.exit(area(*map(int, sys.argv[2:6])))
    if sys.argv[1] == "hilite":
        sys.exit(hilite(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]))
    if sys.argv[1] == "cells":
        sys.exit(cells(*map(int, sys.argv[2:8])))
    if sys.argv[1] == "pointer":
        sys.exit(pointer())
    if sys.argv[1] == "pattern":
        sys.exit(pattern(int(sys.argv[2]), int(sys.argv[3])))
    sys.exit(2)
