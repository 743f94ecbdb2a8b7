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

import ctypes
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

EDITOR_WIDTH, EDITOR_HEIGHT = 1440, 806
WINDOW_TIMEOUT = 60.0  # seconds until the window is mapped and painted
CLICK_TIMEOUT = 30.0  # seconds until a pressed key shows its new face
EXIT_TIMEOUT = 20.0  # seconds the program gets to end after SIGTERM
SKIP = 77  # CTest's skip code when there is no display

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


class Failure(Exception):
    pass


def run(args, timeout=15.0):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    return result.returncode, result.stdout


def read_ppm(data):
    """Parses a binary PPM (P6, 8 bits) into (width, height, rgb bytes)."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise Failure("screenshot is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1 : pos + 1 + width * height * 3]
    if len(pixels) != width * height * 3:
        raise Failure("screenshot is truncated")
    return width, height, pixels


class Shot:
    def __init__(self, ppm):
        self.width, self.height, self.pixels = read_ppm(ppm)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure("pixel (%d, %d) is off the %dx%d screen" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i : i + 3])

    def write_png(self, path, x, y, w, h):
        """Writes the (clipped) rectangle as an RGB PNG."""
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        rows = bytearray()
        for row in range(y0, y1):
            start = (row * self.width + x0) * 3
            rows += b"\0" + self.pixels[start : start + (x1 - x0) * 3]

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", x1 - x0, y1 - y0, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
                      + chunk(b"IEND", b""))


def screenshot():
    code, out = run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"], timeout=30.0)
    if code != 0:
        raise Failure("import could not take a screenshot")
    return Shot(out)


def distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


def hex_of(c):
    return "#%02x%02x%02x" % c


class Program:
    def __init__(self, path, log_path):
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen([path], stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                        preexec_fn=Program.die_with_parent)
        self.pid = self.process.pid

    @staticmethod
    def die_with_parent():
        """Runs in the child before exec: a SIGKILL when the test itself is killed (by a CTest timeout)."""
        pr_set_pdeathsig = 1
        ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL, 0, 0, 0)

    def check_running(self):
        if self.process.poll() is not None:
            raise Failure("the program ended by itself with code %d" % self.process.returncode)

    def end(self):
        """Ends the program by its process id: SIGTERM, a bounded wait, then SIGKILL. Returns its exit status."""
        if self.process.poll() is None:
            os.kill(self.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=EXIT_TIMEOUT)
            except subprocess.TimeoutExpired:
                os.kill(self.pid, signal.SIGKILL)
                self.process.wait(timeout=EXIT_TIMEOUT)
        self.log.close()
        return self.process.returncode


def wait_for_display():
    """The display answers (the test script starts Xvfb just before the tests), waiting a bounded time."""
    deadline = time.monotonic() + WINDOW_TIMEOUT
    while run(["xdotool", "getdisplaygeometry"])[0] != 0:
        if time.monotonic() >= deadline:
            raise Failure("the X display %s does not answer" % os.environ["DISPLAY"])
        time.sleep(0.25)


def find_window(program):
    """The program's mapped top-level window and its geometry, waiting a bounded time."""
    deadline = time.monotonic() + WINDOW_TIMEOUT
    while time.monotonic() < deadline:
        program.check_running()
        code, out = run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid), "--name", "^Qel ORVEL$"])
        ids = out.split()
        if code == 0 and ids:
            window = ids[0].decode()
            code, out = run(["xdotool", "getwindowgeometry", "--shell", window])
            geometry = dict(line.split("=", 1) for line in out.decode().split() if "=" in line)
            if code == 0 and {"X", "Y", "WIDTH", "HEIGHT"} <= geometry.keys():
                return window, {k: int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")}
        time.sleep(0.25)
    raise Failure("no mapped window named 'Qel ORVEL' of process %d within %.0f s" % (program.pid, WINDOW_TIMEOUT))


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


def wait_for(program, timeout, take):
    """Takes screenshots until take(shot) returns a true value or the time is up; returns the last result."""
    deadline = time.monotonic() + timeout
    while True:
        program.check_running()
        result = take(screenshot())
        if result[0] or time.monotonic() >= deadline:
            return result
        time.sleep(0.3)


def test_window(program, out_dir):
    window, geometry = find_window(program)
    print("window %s of process %d at %s" % (window, program.pid, geometry))

    # The frame adds a title bar at the top and an equal border on the other sides;
    # the editor is the 1440 x 806 rectangle at its bottom.
    if geometry["WIDTH"] < EDITOR_WIDTH or geometry["HEIGHT"] < EDITOR_HEIGHT:
        raise Failure("window is %dx%d, smaller than the editor's %dx%d"
                      % (geometry["WIDTH"], geometry["HEIGHT"], EDITOR_WIDTH, EDITOR_HEIGHT))
    border = (geometry["WIDTH"] - EDITOR_WIDTH) // 2
    origin = (geometry["X"] + border, geometry["Y"] + geometry["HEIGHT"] - EDITOR_HEIGHT - border)
    if geometry["WIDTH"] - EDITOR_WIDTH > 16 or geometry["HEIGHT"] - EDITOR_HEIGHT > 80:
        raise Failure("window is %dx%d: far more than the editor and a frame" % (geometry["WIDTH"], geometry["HEIGHT"]))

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
