#!/usr/bin/env python3
"""Runs the built standalone program on the current X display and checks its window.

    standalone_window_test.py <standalone program> <folder for the screenshots>

Starts the program, waits until its window is mapped and painted, keeps a
screenshot of the window, checks its size and a few pixels away from any text,
presses an empty trig key with a real pointer click (xdotool), checks in a
second screenshot that the key now shows a set step, and ends the program by
its process id. Every wait is bounded; the program never outlives the test.
Standard library only; needs xdotool and ImageMagick's import.
"""

import os
import shutil
import subprocess
import sys

from x_support import (EDITOR_HEIGHT, EDITOR_WIDTH, SKIP, WINDOW_TIMEOUT, Failure, Program, distance, editor_origin,
                       find_window, hex_of, run, screenshot, wait_for, wait_for_display)

CLICK_TIMEOUT = 30.0  # seconds until a pressed key shows its new face

# The trig row inside the editor, as laid out by the editor and TrigRow::keyBounds.
TRIG_ROW_X, TRIG_ROW_Y, TRIG_ROW_W, TRIG_ROW_H = 36, 690, 1368, 93
EMPTY_FACE = (0x14, 0x14, 0x16)
TRIG_FACES = [(0xC7, 0x38, 0x26)]  # a set step; an accented one is lit brighter red
PROBE_INSET = 10  # a face pixel clear of the rounded corner, the edge rings and the note name


def key_bounds(i):
    step_width = (TRIG_ROW_W - 60) / 16.0
    x = int(round(i * (step_width + 4.0)))
    return TRIG_ROW_X + x, TRIG_ROW_Y, int(round(step_width)), TRIG_ROW_H - 12


def key_probe(i):
    x, y, _, _ = key_bounds(i)
    return x + PROBE_INSET, y + PROBE_INSET


# Pixels away from any text: (x, y) in the editor, expected colour, tolerance, what it is.
PANEL_PROBES = [
    ((8, 200), (0x14, 0x14, 0x14), 3, "background, middle band"),
    ((8, 4), (0x1E, 0x1E, 0x1E), 4, "background gradient near the top"),
    ((8, 803), (0x0A, 0x0A, 0x0A), 4, "background gradient near the bottom"),
    ((28, 600), (0x0A, 0x0A, 0x0A), 2, "lower panel fill"),
    ((1412, 600), (0x0A, 0x0A, 0x0A), 2, "lower panel fill, right"),
    ((22, 600), (0x22, 0x22, 0x24), 6, "lower panel outline, left"),
    ((1417, 600), (0x22, 0x22, 0x24), 6, "lower panel outline, right"),
    ((700, 468), (0x22, 0x22, 0x24), 6, "lower panel outline, top"),
    ((700, 783), (0x22, 0x22, 0x24), 6, "lower panel outline, bottom"),
    ((700, 795), (0x0C, 0x0C, 0x0C), 4, "background below the lower panel"),
    ((1436, 200), (0x14, 0x14, 0x14), 3, "background at the right edge"),
]


def panel_mismatches(shot, origin):
    ox, oy = origin
    bad = []
    for (x, y), colour, tolerance, what in PANEL_PROBES:
        got = shot.pixel(ox + x, oy + y)
        if distance(got, colour) > tolerance:
            bad.append("%s at (%d, %d) is %s, expected %s" % (what, x, y, hex_of(got), hex_of(colour)))
    return bad


def key_faces(shot, origin):
    ox, oy = origin
    return [shot.pixel(ox + px, oy + py) for px, py in (key_probe(i) for i in range(16))]


def test_window(program, out_dir):
    window, geometry = find_window(program)
    print("window %s of process %d at %s" % (window, program.pid, geometry))

    origin = editor_origin(geometry)

    def save(shot, name):
        path = os.path.join(out_dir, name)
        shot.write_png(path, geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"])
        print("screenshot:", path)

    def painted(shot):
        if (origin[0] < 0 or origin[1] < 0 or origin[0] + EDITOR_WIDTH > shot.width
                or origin[1] + EDITOR_HEIGHT > shot.height):
            raise Failure("the editor at (%d, %d) does not fit on the %dx%d screen: the display is too small"
                          % (origin[0], origin[1], shot.width, shot.height))
        bad = panel_mismatches(shot, origin)
        return not bad, shot, bad

    ok, before, bad = wait_for(program, WINDOW_TIMEOUT, painted)
    save(before, "standalone-window.png")
    if not ok:
        raise Failure("the panel is not painted as expected:\n  " + "\n  ".join(bad))

    faces = key_faces(before, origin)
    empty = [i for i, c in enumerate(faces) if distance(c, EMPTY_FACE) <= 3]
    if not empty:
        raise Failure("no trig key shows an empty step: " + " ".join(hex_of(c) for c in faces))
    key = empty[len(empty) // 2]
    kx, ky, kw, kh = key_bounds(key)
    click = (origin[0] + kx + kw // 2, origin[1] + ky + kh // 2)
    print("pressing trig key %d at screen (%d, %d)" % (key + 1, click[0], click[1]))
    if run(["xdotool", "mousemove", "--sync", str(click[0]), str(click[1])])[0] != 0:
        raise Failure("xdotool could not move the pointer")
    if run(["xdotool", "click", "1"])[0] != 0:
        raise Failure("xdotool could not click")

    def lit(shot):
        now = key_faces(shot, origin)
        return any(distance(now[key], c) <= 6 for c in TRIG_FACES), shot, now

    ok, after, now = wait_for(program, CLICK_TIMEOUT, lit)
    save(after, "standalone-window-after-click.png")
    if not ok:
        raise Failure("trig key %d still shows %s after the click, expected %s"
                      % (key + 1, hex_of(now[key]), " or ".join(hex_of(c) for c in TRIG_FACES)))
    changed = [i + 1 for i in range(16) if i != key and distance(now[i], faces[i]) > 3]
    if changed:
        raise Failure("other trig keys changed with the click: %s" % changed)
    bad = panel_mismatches(after, origin)
    if bad:
        raise Failure("the panel changed after the click:\n  " + "\n  ".join(bad))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program_path, out_dir = sys.argv[1], sys.argv[2]
    if not os.environ.get("DISPLAY"):
        print("no X display (DISPLAY is unset): skipped")
        return SKIP
    for tool in ("xdotool", "import"):
        if shutil.which(tool) is None:
            print("%s is missing: run scripts/install-deps.sh" % tool)
            return 1
    os.makedirs(out_dir, exist_ok=True)

    try:
        wait_for_display()
    except (Failure, subprocess.TimeoutExpired) as failure:
        print("FAILED:", failure)
        return 1
    log_path = os.path.join(out_dir, "standalone-window.log")
    program = Program(program_path, log_path)
    status = 1
    try:
        test_window(program, out_dir)
        status = 0
    except (Failure, subprocess.TimeoutExpired) as failure:
        print("FAILED:", failure)
    finally:
        code = program.end()
        print("program %d ended with %d (output in %s)" % (program.pid, code, log_path))
    return status


if __name__ == "__main__":
    sys.exit(main())
