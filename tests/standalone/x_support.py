"""What the tests of the standalone program's real window share: running it
on an X display, finding its windows with xdotool, screenshots with
ImageMagick's import and reading their pixels. Standard library only.
"""

import ctypes
import os
import signal
import struct
import subprocess
import time
import zlib

EDITOR_WIDTH, EDITOR_HEIGHT = 1440, 806
WINDOW_TIMEOUT = 60.0  # seconds until a window is mapped and painted
EXIT_TIMEOUT = 20.0  # seconds the program gets to end after SIGTERM
SKIP = 77  # CTest's skip code when there is no display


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
    def __init__(self, path, log_path, env=None):
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen([path], stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                        env=env, preexec_fn=Program.die_with_parent)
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


def editor_origin(geometry):
    """Where the editor lies on the screen inside the program's window of the given geometry."""
    # The frame adds a title bar at the top and an equal border on the other sides;
    # the editor is the 1440 x 806 rectangle at its bottom.
    if geometry["WIDTH"] < EDITOR_WIDTH or geometry["HEIGHT"] < EDITOR_HEIGHT:
        raise Failure("window is %dx%d, smaller than the editor's %dx%d"
                      % (geometry["WIDTH"], geometry["HEIGHT"], EDITOR_WIDTH, EDITOR_HEIGHT))
    if geometry["WIDTH"] - EDITOR_WIDTH > 16 or geometry["HEIGHT"] - EDITOR_HEIGHT > 80:
        raise Failure("window is %dx%d: far more than the editor and a frame" % (geometry["WIDTH"], geometry["HEIGHT"]))
    border = (geometry["WIDTH"] - EDITOR_WIDTH) // 2
    return geometry["X"] + border, geometry["Y"] + geometry["HEIGHT"] - EDITOR_HEIGHT - border


def wait_for(program, timeout, take):
    """Takes screenshots until take(shot) returns a true value or the time is up; returns the last result."""
    deadline = time.monotonic() + timeout
    while True:
        program.check_running()
        result = take(screenshot())
        if result[0] or time.monotonic() >= deadline:
            return result
        time.sleep(0.3)
