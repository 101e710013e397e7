# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
"""The texts of the window on a screenshot, found through what AT-SPI says of each control.

  textcheck.py contrast TREE SHOT TEXTPIXELS   every caption, field text, hint and link reads at
                                               4.5:1 or more against its background
  textcheck.py cut TREE SHOT TEXTPIXELS        no text is cut: none runs into a neighbour or
                                               reaches the edge its control clips it at

TREE is what "atspi.py dump" printed; TEXTPIXELS the helper that measures a screenshot's pixels
with the program's own WCAG function.
"""
import json
import subprocess
import sys

WCAG_AA = 4.5


def regions(objects):
    """(what, x, y, w, h, edges): the part of each control that holds its text, and which of
    its edges clip that text."""
    by_path = {o["path"]: o for o in objects}
    out = []
    for o in objects:
        if "x" not in o or o["w"] <= 0 or o["h"] <= 0 or "showing" not in o["states"]:
            continue
        x, y, w, h, role, name = o["x"], o["y"], o["w"], o["h"], o["role"], o["name"]
        what = "%s '%s'" % (role, name) + ("" if "enabled" in o["states"] else " (disabled)")
        if role == "label":
            # a label's box may reach under the control below it (the colour name over the
            # swatch): its text ends above that
            for other in objects:
                if other is not o and "x" in other and other["y"] > y and other["y"] < y + h \
                        and other["x"] < x + w and other["x"] + other["w"] > x and other["w"] > 0:
                    h = other["y"] - y
            # the hint line is centred and clipped at both ends; the others fit their text
            out.append((what, x, y, w, h, "both" if w >= 250 else ""))
        elif role == "push button" and h == 17:  # a button: inside its one-pixel frame
            out.append((what, x + 1, y + 2, w - 2, h - 4, "both"))
        elif role == "push button" and h == 30:  # a chip and its caption
            out.append((what, x + 1, y + 1, w - 2, h - 2, "both"))
        elif role == "check box":  # the text after the box, clipped at the right
            out.append((what, x + 16, y, w - 16, h, "right"))
        elif role == "text":  # a field, inside its sunken frame
            out.append((what, x + 2, y + 2, w - 4, h - 4, ""))
        elif role == "link":
            out.append((what, x + 1, y + 3, w - 2, h - 4, "both"))
        elif role == "combo box":  # the entry, left of the arrow
            out.append((what, x + 2, y + 2, w - 20, h - 4, ""))
        elif role == "panel" and o["path"].count("/") == 1:
            # a panel's caption, from its start to the toggle beside it
            toggles = [c for c in objects if c["path"].rpartition("/")[0] == o["path"]
                       and c["role"] == "push button" and c.get("w") == 9]
            if toggles:
                # the caption's rows above and below the etched line that runs on from its end
                room = toggles[0]["x"] - x - 8
                out.append((what + " caption", x + 8, y, room, 6, "right"))
                out.append((what + " caption", x + 8, y + 7, room, 6, "right"))
    return out


def measure(found, shot, textpixels):
    lines = "".join("%d %d %d %d %d\n" % (i, r[1], r[2], r[3], r[4]) for i, r in enumerate(found))
    result = subprocess.run([textpixels, shot], input=lines, capture_output=True, text=True, check=True)
    measured = {}
    for line in result.stdout.splitlines():
        i, ratio, text, background, left, right = line.split()
        measured[int(i)] = (float(ratio), text, background, left == "1", right == "1")
    return measured


def runs_into(label, other):
    """A label that grew along its line into a neighbour (boxes that reach a few rows into the
    line below, as the colour name over the swatch, are the design's)."""
    width = min(label["x"] + label["w"], other["x"] + other["w"]) - max(label["x"], other["x"])
    height = min(label["y"] + label["h"], other["y"] + other["h"]) - max(label["y"], other["y"])
    return width >= 2 and 2 * height >= label["h"]


def main():
    mode, tree, shot, textpixels = sys.argv[1:5]
    objects = [json.loads(line) for line in open(tree, encoding="utf-8")]
    found = regions(objects)
    measured = measure(found, shot, textpixels)
    failures = []
    for i, (what, x, y, w, h, edges) in enumerate(found):
        ratio, text, background, left, right = measured[i]
        if mode == "contrast":
            has_text = ratio > 1.0
            print("%-60s %6.2f:1  text %s on %s" % (what, ratio, text, background))
            if has_text and ratio < WCAG_AA and "disabled" not in what:
                failures.append("%s reads at %.2f:1" % (what, ratio))
        elif (left and edges == "both") or (right and edges in ("both", "right")):
            failures.append("%s is cut at its %s edge" % (what, "left" if left else "right"))
    if mode == "cut":
        # a label sizes itself to its text as the toolkit measures it: it must leave its neighbours room
        leaves = [o for o in objects if "x" in o and o["w"] > 0 and o["h"] > 0 and "showing" in o["states"]
                  and not any(c["path"].startswith(o["path"] + "/") for c in objects)
                  and o["role"] not in ("list item", "list")]
        for label in (o for o in leaves if o["role"] == "label"):
            panel = label["path"].split("/")[:2]
            for other in leaves:
                if other is not label and other["path"].split("/")[:2] == panel and runs_into(label, other):
                    failures.append("label '%s' runs into %s '%s'" % (label["name"], other["role"], other["name"]))
        print("%d texts looked at" % len(found))
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    sys.exit(1 if failures else 0)


main()
