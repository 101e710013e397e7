// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The body of Tintwise's GNOME Shell extension. The build wraps it into the two forms GNOME
// loads: a script for GNOME 43 and 44, an ES module for GNOME 45 and later. The wrapper brings
// Gio, GLib, Meta and Shell into scope and calls enable and disable.
//
// While the extension is on, it answers Tintwise, and nobody else, on the session bus: where the
// pointer is, a small block of the screen's pixels around it, painted by the shell the way its
// own colour picker reads a pixel, whether the pointer moved or the screen under a block changed
// (one signal each time it is asked), and keeping Tintwise's own windows above the others. The caller
// is checked through the bus's credentials: it must be the user's own process running the
// Tintwise program installed beside the extension. A file in the user's runtime folder says that
// the extension is on, so that Tintwise can choose its window's kind before it connects.

const PIXELS_BUS_NAME = 'org.tintwise.Tintwise.Pixels';
const PIXELS_PATH = '/org/tintwise/Tintwise/Pixels';
const PIXELS_INTERFACE = 'org.tintwise.Tintwise.Pixels';
// a magnifier needs a few thousand pixels; this bounds what one call can make the shell paint
const PIXELS_MAX_BLOCK = 512 * 512;

// A block the shell paints for a caller: none larger than PIXELS_MAX_BLOCK.
function blockFits(width, height) {
    return width >= 0 && height >= 0 && width * height <= PIXELS_MAX_BLOCK;
}
const PIXELS_MARKER = 'org.tintwise.Tintwise.Pixels';

// The rectangles of a region the stage painted (cairo's up to GNOME 45, Mtk's later); null when
// they cannot be told, and then the whole stage counts as painted.
function paintedRectangles(region) {
    try {
        if (typeof region?.numRectangles === 'function')
            return Array.from({length: region.numRectangles()}, (_, i) => region.getRectangle(i));
        if (typeof region?.num_rectangles === 'function')
            return Array.from({length: region.num_rectangles()}, (_, i) => region.get_rectangle(i));
    } catch (e) {
        // told as the whole stage
    }
    return null;
}

const PIXELS_XML = `<node>
  <interface name="${PIXELS_INTERFACE}">
    <method name="Pointer">
      <arg type="i" name="x" direction="out"/>
      <arg type="i" name="y" direction="out"/>
    </method>
    <method name="ReadAtPointer">
      <arg type="i" name="dx" direction="in"/>
      <arg type="i" name="dy" direction="in"/>
      <arg type="i" name="width" direction="in"/>
      <arg type="i" name="height" direction="in"/>
      <arg type="i" name="x" direction="out"/>
      <arg type="i" name="y" direction="out"/>
      <arg type="(iiii)" name="area" direction="out"/>
      <arg type="ay" name="png" direction="out"/>
      <arg type="a(iiii)" name="monitors" direction="out"/>
    </method>
    <method name="ReadBlock">
      <arg type="i" name="left" direction="in"/>
      <arg type="i" name="top" direction="in"/>
      <arg type="i" name="width" direction="in"/>
      <arg type="i" name="height" direction="in"/>
      <arg type="(iiii)" name="area" direction="out"/>
      <arg type="ay" name="png" direction="out"/>
      <arg type="a(iiii)" name="monitors" direction="out"/>
    </method>
    <method name="KeepAbove">
      <arg type="b" name="on" direction="in"/>
    </method>
    <method name="WatchMotion">
      <arg type="b" name="on" direction="in"/>
      <arg type="i" name="x" direction="out"/>
      <arg type="i" name="y" direction="out"/>
    </method>
    <method name="WatchChanges">
      <arg type="i" name="left" direction="in"/>
      <arg type="i" name="top" direction="in"/>
      <arg type="i" name="width" direction="in"/>
      <arg type="i" name="height" direction="in"/>
    </method>
    <signal name="Moved"/>
    <signal name="Changed"/>
  </interface>
</node>`;

class TintwisePixels {
    // extensionDir: the Gio.File of the extension's folder, <prefix>/share/gnome-shell/extensions/<uuid>
    constructor(extensionDir) {
        this._program = extensionDir.resolve_relative_path('@TINTWISE_PROGRAM_FROM_EXTENSION@');
        this._marker = Gio.File.new_for_path(GLib.build_filenamev([GLib.get_user_runtime_dir(), PIXELS_MARKER]));
        this._verdicts = new Map(); // unique bus name -> Promise of its process id (Tintwise) or 0
        this._vanishWatches = new Map(); // unique bus name -> signal subscription
        this._watchers = new Set(); // callers told once of the next pointer motion
        this._motionId = 0;
        // unique bus name -> the block it watches, [left, top, right, bottom], and whether it is
        // to be told of the next paint there
        this._changes = new Map();
        this._paintId = 0;
        this._above = new Map(); // unique bus name -> process id, whose windows stay above
        this._windowId = 0;
    }

    enable() {
        this._bus = Gio.DBus.session;
        this._exported = Gio.DBusExportedObject.wrapJSObject(PIXELS_XML, this);
        this._exported.export(this._bus, PIXELS_PATH);
        this._nameId = Gio.bus_own_name_on_connection(this._bus, PIXELS_BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
        try {
            // the shell's process id: a file left by a shell that is gone says nothing
            this._marker.replace_contents(new TextEncoder().encode(`${new Gio.Credentials().get_unix_pid()}\n`),
                null, false, Gio.FileCreateFlags.PRIVATE | Gio.FileCreateFlags.REPLACE_DESTINATION, null);
        } catch (e) {
            logError(e, 'Tintwise: the runtime folder takes no file');
        }
    }

    disable() {
        try {
            this._marker.delete(null);
        } catch (e) {
            // already gone
        }
        Gio.bus_unown_name(this._nameId);
        this._exported.unexport();
        this._exported = null;
        this._watchers.clear();
        this._watchMotion();
        this._changes.clear();
        this._watchPaints();
        for (const pid of this._above.values())
            this._windowsOf(pid).forEach(w => w.unmake_above());
        this._above.clear();
        this._watchWindows();
        for (const id of this._vanishWatches.values())
            this._bus.signal_unsubscribe(id);
        this._vanishWatches.clear();
        this._verdicts.clear();
        this._bus = null;
    }

    // The caller's process id when it is the user's own Tintwise, else 0: the bus says which
    // process it is, and that process must run the very file installed as the program beside
    // this extension.
    _isTintwise(sender) {
        let verdict = this._verdicts.get(sender);
        if (!verdict) {
            verdict = new Promise(resolve => {
                this._bus.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                    'GetConnectionCredentials', new GLib.Variant('(s)', [sender]), null,
                    Gio.DBusCallFlags.NONE, 5000, null, (bus, result) => {
                        try {
                            const [credentials] = bus.call_finish(result).recursiveUnpack();
                            resolve(this._runsProgram(credentials) ? credentials.ProcessID : 0);
                        } catch (e) {
                            resolve(0);
                        }
                    });
            });
            this._verdicts.set(sender, verdict);
            // unique names are never given out again: the verdict goes with the caller
            this._vanishWatches.set(sender, this._bus.signal_subscribe('org.freedesktop.DBus',
                'org.freedesktop.DBus', 'NameOwnerChanged', '/org/freedesktop/DBus', sender,
                Gio.DBusSignalFlags.NONE, () => this._forget(sender)));
        }
        return verdict;
    }

    _runsProgram(credentials) {
        const pid = credentials.ProcessID;
        if (credentials.UnixUserID !== new Gio.Credentials().get_unix_user() || !(pid > 0))
            return false;
        // the same file: /proc's link is to the file the process runs, even after a rename
        const fileId = file => file.query_info('id::file', Gio.FileQueryInfoFlags.NONE, null)
            .get_attribute_string('id::file');
        try {
            return fileId(Gio.File.new_for_path(`/proc/${pid}/exe`)) === fileId(this._program);
        } catch (e) {
            return false;
        }
    }

    _forget(sender) {
        const id = this._vanishWatches.get(sender);
        if (id !== undefined)
            this._bus?.signal_unsubscribe(id);
        this._vanishWatches.delete(sender);
        this._verdicts.delete(sender);
        this._watchers.delete(sender);
        this._watchMotion();
        this._changes.delete(sender);
        this._watchPaints();
        const pid = this._above.get(sender);
        if (this._above.delete(sender) && this._exported)
            this._windowsOf(pid).forEach(w => w.unmake_above());
        this._watchWindows();
    }

    // Runs answer(params) for Tintwise only; anyone else is refused.
    _answer(invocation, params, answer) {
        const sender = invocation.get_sender();
        this._isTintwise(sender).then(pid => {
            if (!this._exported)
                invocation.return_dbus_error('org.freedesktop.DBus.Error.ServiceUnknown',
                    'the extension was switched off');
            else if (!pid)
                invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
                    `only ${this._program.get_path()} may read the screen here`);
            else
                answer(sender, params, pid);
        }).catch(e => invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', `${e}`));
    }

    _monitors() {
        const display = global.display;
        const monitors = [];
        for (let i = 0; i < display.get_n_monitors(); i++) {
            const r = display.get_monitor_geometry(i);
            monitors.push([r.x, r.y, r.width, r.height]);
        }
        return monitors;
    }

    // The block clipped to the stage, painted without the pointer, as PNG bytes.
    _read(left, top, width, height, done) {
        if (!blockFits(width, height))
            throw new Error('the block is too large');
        const x0 = Math.max(left, 0);
        const y0 = Math.max(top, 0);
        const x1 = Math.min(left + width, Math.floor(global.stage.width));
        const y1 = Math.min(top + height, Math.floor(global.stage.height));
        if (x1 <= x0 || y1 <= y0) {
            done([0, 0, 0, 0], new Uint8Array(0));
            return;
        }
        const stream = Gio.MemoryOutputStream.new_resizable();
        // one screenshot at a time per object: each read has one of its own
        const screenshot = new Shell.Screenshot();
        screenshot.screenshot_area(x0, y0, x1 - x0, y1 - y0, stream, (source, result) => {
            try {
                screenshot.screenshot_area_finish(result);
                stream.close(null);
                done([x0, y0, x1 - x0, y1 - y0], stream.steal_as_bytes().toArray());
            } catch (e) {
                done(null, null, e);
            }
        });
    }

    _reply(invocation, signature, values, error) {
        if (error)
            invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', `${error.message ?? error}`);
        else
            invocation.return_value(new GLib.Variant(signature, values));
    }

    PointerAsync(params, invocation) {
        this._answer(invocation, params, () => {
            const [x, y] = global.get_pointer();
            invocation.return_value(new GLib.Variant('(ii)', [x, y]));
        });
    }

    ReadAtPointerAsync(params, invocation) {
        this._answer(invocation, params, (sender, [dx, dy, width, height]) => {
            this._rearm(sender);
            const [x, y] = global.get_pointer();
            this._read(x + dx, y + dy, width, height, (area, png, error) =>
                this._reply(invocation, '(ii(iiii)aya(iiii))', [x, y, area, png, this._monitors()], error));
        });
    }

    ReadBlockAsync(params, invocation) {
        this._answer(invocation, params, (sender, [left, top, width, height]) => {
            this._rearm(sender);
            this._read(left, top, width, height, (area, png, error) =>
                this._reply(invocation, '((iiii)aya(iiii))', [area, png, this._monitors()], error));
        });
    }

    // While on, the caller's windows stay above the others: those it has and those it opens.
    KeepAboveAsync(params, invocation) {
        this._answer(invocation, params, (sender, [on], pid) => {
            if (on) {
                this._above.set(sender, pid);
                this._windowsOf(pid).forEach(w => w.make_above());
            } else if (this._above.delete(sender)) {
                this._windowsOf(pid).forEach(w => w.unmake_above());
            }
            this._watchWindows();
            invocation.return_value(null);
        });
    }

    _windowsOf(pid) {
        return global.display.list_all_windows().filter(w => w.get_pid() === pid);
    }

    _watchWindows() {
        if (this._above.size > 0 && !this._windowId) {
            this._windowId = global.display.connect('window-created', (display, window) => {
                const pids = new Set(this._above.values());
                if (pids.has(window.get_pid()))
                    window.make_above();
            });
        } else if (this._above.size === 0 && this._windowId) {
            global.display.disconnect(this._windowId);
            this._windowId = 0;
        }
    }

    // While on, the caller gets one Moved signal at the next motion of the pointer; the answer is
    // where the pointer is now, so that no motion before the watch began goes unseen.
    WatchMotionAsync(params, invocation) {
        this._answer(invocation, params, (sender, [on]) => {
            if (on)
                this._watchers.add(sender);
            else
                this._watchers.delete(sender);
            this._watchMotion();
            const [x, y] = global.get_pointer();
            invocation.return_value(new GLib.Variant('(ii)', [x, y]));
        });
    }

    _watchMotion() {
        const tracker = global.backend?.get_cursor_tracker?.() ??
            Meta.CursorTracker.get_for_display(global.display);
        if (this._watchers.size > 0 && !this._motionId) {
            this._motionId = tracker.connect('position-invalidated', () => this._moved());
        } else if (this._watchers.size === 0 && this._motionId) {
            tracker.disconnect(this._motionId);
            this._motionId = 0;
        }
    }

    _moved() {
        // to each watcher alone: nobody else learns of the motion
        for (const sender of this._watchers)
            this._bus.emit_signal(sender, PIXELS_PATH, PIXELS_INTERFACE, 'Moved', null);
        this._watchers.clear();
        this._watchMotion();
    }

    // While a block is watched, the caller gets one Changed signal at the next paint of the stage
    // that touches it after this call or after its last read: a still pointer's block is read
    // again only when the screen there changed, and at most once a frame. An empty block ends it.
    WatchChangesAsync(params, invocation) {
        this._answer(invocation, params, (sender, [left, top, width, height]) => {
            if (!blockFits(width, height)) {
                invocation.return_dbus_error('org.freedesktop.DBus.Error.InvalidArgs', 'the block is too large');
                return;
            }
            if (width > 0 && height > 0)
                this._changes.set(sender, {area: [left, top, left + width, top + height], armed: true});
            else
                this._changes.delete(sender);
            this._watchPaints();
            invocation.return_value(null);
        });
    }

    // a read sees the block as it is: the next paint there is news again
    _rearm(sender) {
        const watch = this._changes.get(sender);
        if (watch && !watch.armed) {
            watch.armed = true;
            this._watchPaints();
        }
    }

    // The stage's paints are looked at only while somebody waits to be told of one.
    _watchPaints() {
        const waiting = [...this._changes.values()].some(w => w.armed);
        if (waiting && !this._paintId) {
            this._paintId = global.stage.connect('paint-view', (stage, view, region) => this._painted(region));
        } else if (!waiting && this._paintId) {
            global.stage.disconnect(this._paintId);
            this._paintId = 0;
        }
    }

    _painted(region) {
        const painted = paintedRectangles(region);
        for (const [sender, watch] of this._changes) {
            if (!watch.armed)
                continue;
            const [x0, y0, x1, y1] = watch.area;
            if (painted && !painted.some(r => r.x < x1 && x0 < r.x + r.width && r.y < y1 && y0 < r.y + r.height))
                continue;
            watch.armed = false;
            // to the watcher alone
            this._bus.emit_signal(sender, PIXELS_PATH, PIXELS_INTERFACE, 'Changed', null);
        }
        this._watchPaints();
    }
}
