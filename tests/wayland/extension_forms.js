// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Loads one form of Tintwise's GNOME Shell extension the way GNOME does (43: a script through
// the legacy importer, init() then enable(); 45: an ES module whose default export extends
// the shell's Extension class) in a plain gjs, with a stand-in for the shell's `global`, and keeps
// it enabled on the session bus until stdin says "disable", then "quit". "window PID" opens a
// window of that process; "above" prints the processes whose windows are kept above.
// usage: gjs -m extension_forms.js <43|45> <extension folder> <gresource with the Extension class>
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

const [form, folder, stub] = ARGV;
Gio.resources_register(Gio.Resource.load(stub));
const dir = Gio.File.new_for_path(folder);
const tracker = {
    connect: () => 1,
    disconnect: () => {},
};
// a window of each process that called: KeepAbove raises the caller's own, and no other
const windows = [];
const created = new Map();
const windowOf = pid => {
    let w = windows.find(x => x.pid === pid);
    if (!w) {
        w = {pid, above: false, get_pid: () => pid, make_above: () => (w.above = true),
            unmake_above: () => (w.above = false)};
        windows.push(w);
        created.forEach(f => f(global.display, w));
    }
    return w;
};
windowOf(1); // someone else's
globalThis.global = {
    get_pointer: () => [12, 34, 0],
    display: {
        get_n_monitors: () => 1,
        get_monitor_geometry: () => ({x: 0, y: 0, width: 640, height: 480}),
        list_all_windows: () => windows,
        connect: (signal, f) => {
            created.set(created.size + 1, f);
            return created.size;
        },
        disconnect: id => created.delete(id),
    },
    stage: {width: 640, height: 480},
    backend: {get_cursor_tracker: () => tracker},
};

let extension;
const loop = new GLib.MainLoop(null, false);
const input = new Gio.DataInputStream({base_stream: new Gio.UnixInputStream({fd: 0})});
const next = () => input.read_line_async(GLib.PRIORITY_DEFAULT, null, (stream, result) => {
    const [line] = stream.read_line_finish_utf8(result);
    if (line === 'disable') {
        extension.disable();
        print('disabled');
    } else if (line?.startsWith('window ')) {
        windowOf(Number(line.split(' ')[1]));
        print('ok');
    } else if (line === 'above') {
        print(windows.filter(w => w.above).map(w => w.pid).join(' ') || 'none');
    } else if (line === null || line === 'quit') {
        loop.quit();
        return;
    }
    next();
});
const started = () => {
    extension.enable();
    print('ready');
    next();
};

// no await at the top: the promises of the extension's answers must run while the loop runs
if (form === '43') {
    imports.searchPath.unshift(folder);
    extension = imports.extension.init({dir, path: folder});
    started();
} else {
    import(`file://${folder}/extension.js`).then(module => {
        extension = new module.default({uuid: 'tintwise@tintwise.org', dir, path: folder});
        started();
    }).catch(e => {
        printerr(`${e}\n${e.stack}`);
        loop.quit();
    });
}
loop.run();
System.exit(0);
