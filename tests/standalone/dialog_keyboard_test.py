#!/usr/bin/env python3
"""Types into the standalone program's dialogs on a desktop with a window manager.

    dialog_keyboard_test.py <standalone program> <folder for the screenshots> <flow>

Each run starts an X display of its own (Xvfb) with the openbox window manager
and the program with its HOME in a fresh folder inside the test HOME, then
goes through one flow as a person would, with real X events (xdotool):

  save-as    opens the preset browser, presses SAVE AS, types a name without a
             click into the dialog and presses Return; the preset file must
             appear in the preset folder. A name answered with Escape first
             must not.
  alt-click  alt-click on a screen cell (openbox without its bindings of alt
             with the mouse), a typed value and Return move the parameter.
  menu       right-click on the same cell, the parameter menu's last item
             chosen with Up and Return, a typed value and Return move the
             parameter (openbox as it comes).

The window manager places the dialogs, so they are found by their titles. The
value a parameter reached is read back from a sound saved through the
browser's SAVE SOUND dialog, typed the same way. A screenshot of each dialog
with its typed text stays in the folder (dialog-<flow>-*.png). Every wait is
bounded; nothing started here outlives the test.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from x_support import (SKIP, WINDOW_TIMEOUT, Failure, Program, distance, editor_origin, find_window, run,
                       screenshot, wait_for)

DIALOG_TIMEOUT = 20.0  # seconds until a dialog is shown and has the focus, or a file is written

# Places in the editor (pixels from its top left), as the editor lays them out.
PRESET_NAME = (852, 33)  # the preset bar's name key: opens the browser
BROWSER_ORIGIN = ((1440 - 1000) // 2 + 16, (806 - 560) // 2 + 16)  # the browser's inner area
BROWSER_ROW_Y = 560 - 32 - 30 + 15  # middle of the browser's button row, from its inner top
LEVEL_CELL = (549, 226)  # the LEVEL cell of the OSC 1 page the program opens on

PRESET_FOLDER = os.path.join(".config", "Brelvane", "ULKA 1600", "Presets")
BACKGROUND = ((8, 200), (0x14, 0x14, 0x14))  # a pixel of the painted panel, away from any text


def browser_button(index):
    """Middle of button `index` of the browser's row from the left (TO TRK, SAVE SOUND, SAVE, SAVE AS, ...)."""
    widths, gaps = (104, 104, 88, 88, 88, 88), (6, 14, 6, 6, 6, 0)
    x = BROWSER_ORIGIN[0] + sum(widths[:index]) + sum(gaps[:index])
    return x + widths[index] // 2, BROWSER_ORIGIN[1] + BROWSER_ROW_Y


SAVE_SOUND, SAVE_AS = 1, 3


class Display:
    """Xvfb on a free display number, with openbox running on it."""

    def __init__(self, openbox_config, wm_log_path):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, preexec_fn=Program.die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WINDOW_TIMEOUT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.close()
            raise Failure("Xvfb did not start")
        self.name = ":" + number.strip().decode()
        os.environ["DISPLAY"] = self.name
        self.wm_log = open(wm_log_path, "wb")
        self.wm = subprocess.Popen(["openbox", "--config-file", openbox_config], stdout=self.wm_log,
                                   stderr=subprocess.STDOUT, preexec_fn=Program.die_with_parent)
        deadline = time.monotonic() + WINDOW_TIMEOUT
        while b"window id" not in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])[1]:
            if self.wm.poll() is not None or time.monotonic() >= deadline:
                self.close()
                raise Failure("openbox did not start on %s" % self.name)
            time.sleep(0.1)

    def close(self):
        for process in (getattr(self, "wm", None), self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if getattr(self, "wm_log", None):
            self.wm_log.close()


def openbox_config(folder, alt_with_mouse):
    """Openbox's own configuration; without alt_with_mouse, its bindings of alt with the mouse go."""
    text = open("/etc/xdg/openbox/rc.xml", encoding="utf-8").read()
    if not alt_with_mouse:
        text, removed = re.subn(r'<mousebind button="(?:[A-Z]-)*A-[^"]*"[^>]*>.*?</mousebind>', "", text,
                                flags=re.DOTALL)
        if removed == 0:
            raise Failure("openbox's configuration has no bindings of alt with the mouse to remove")
    path = os.path.join(folder, "openbox-rc.xml")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


class Session:
    """The program's window on the display, with pointer and keyboard."""

    def __init__(self, program, out_dir, flow):
        self.program, self.out_dir, self.flow = program, out_dir, flow
        self.window, self.geometry = find_window(program)
        self.origin = editor_origin(self.geometry)
        (x, y), colour = BACKGROUND

        def painted(shot):
            return distance(shot.pixel(self.origin[0] + x, self.origin[1] + y), colour) <= 3, shot

        if not wait_for(program, WINDOW_TIMEOUT, painted)[0]:
            raise Failure("the panel is not painted")

    def xdotool(self, *args):
        if run(["xdotool"] + list(args))[0] != 0:
            raise Failure("xdotool %s failed" % " ".join(args))

    def click(self, place, button=1, holding=None):
        """Clicks at a place in the editor, holding a modifier key if asked."""
        x, y = self.origin[0] + place[0], self.origin[1] + place[1]
        # --sync waits for the pointer to move, for ever when it is there already.
        if run(["xdotool", "getmouselocation", "--shell"])[1].split()[:2] != [b"X=%d" % x, b"Y=%d" % y]:
            self.xdotool("mousemove", "--sync", str(x), str(y))
        if holding:
            self.xdotool("keydown", holding)
        self.xdotool("click", str(button))
        if holding:
            self.xdotool("keyup", holding)

    def visible_windows(self):
        return run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid), "--name", ""])[1].split()

    def wait_until(self, what, test, timeout=DIALOG_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.program.check_running()
            result = test()
            if result:
                return result
            time.sleep(0.1)
        raise Failure("%s within %.0f s" % (what, timeout))

    def dialog(self, title):
        """Waits for the program's window with this title to show and to hold the keyboard's focus."""

        def shown():
            ids = run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)])[1].split()
            return ids[0].decode() if ids else None

        window = self.wait_until("no window titled '%s'" % title, shown)
        self.wait_until("the window '%s' never received the focus" % title,
                        lambda: run(["xdotool", "getwindowfocus"])[1].strip().decode() == window)
        return window

    def type_into(self, title, text, shot_name=None, key="Return"):
        """Types into the dialog titled so, as it stands (no click into it), and answers it with a key."""
        window = self.dialog(title)
        self.xdotool("type", "--delay", "30", "--", text)
        if shot_name:
            time.sleep(0.3)
            path = os.path.join(self.out_dir, "dialog-%s-%s.png" % (self.flow, shot_name))
            screenshot().write_png(path, self.geometry["X"], self.geometry["Y"], self.geometry["WIDTH"],
                                   self.geometry["HEIGHT"])
            print("screenshot:", path)
        self.xdotool("key", key)
        self.wait_until("the window '%s' is still shown after %s" % (title, key),
                        lambda: window.encode() not in run(["xdotool", "search", "--onlyvisible", "--name", ""])[1]
                        .split())

    def open_browser_and_press(self, button):
        self.click(PRESET_NAME)
        time.sleep(0.5)
        self.click(browser_button(button))


def saved_file(folder, name):
    path = os.path.join(folder, name + ".ulka")
    deadline = time.monotonic() + DIALOG_TIMEOUT
    while not os.path.isfile(path):
        if time.monotonic() >= deadline:
            found = sorted(os.listdir(folder)) if os.path.isdir(folder) else "no folder"
            raise Failure("no file %s within %.0f s (the folder holds: %s)" % (path, DIALOG_TIMEOUT, found))
        time.sleep(0.1)
    time.sleep(0.2)  # written whole
    root = ET.parse(path).getroot()
    if root.tag != "ULKA1600_PRESET" or root.get("name") != name:
        raise Failure("%s is not a preset named '%s': <%s name=%r>" % (path, name, root.tag, root.get("name")))
    print("saved:", path)
    return root


def saved_level(session, folder, name):
    """Saves the sound of track 1 through the browser, typed the same way, and reads its oscillator 1 level."""
    session.open_browser_and_press(SAVE_SOUND)
    session.type_into("Save the sound of track 1", name, "save-sound")
    for param in saved_file(folder, name).iter("PARAM"):
        if param.get("id") == "osc1Level":
            return float(param.get("value"))
    raise Failure("the saved sound has no osc1Level")


def flow_save_as(session, folder):
    # Escape cancels; the browser stays open behind the dialog.
    session.open_browser_and_press(SAVE_AS)
    session.type_into("Save preset", "Not This", key="Escape")
    session.click(browser_button(SAVE_AS))
    session.type_into("Save preset", "My Bass", "save-as")
    saved_file(folder, "My Bass")
    if os.path.exists(os.path.join(folder, "Not This.ulka")):
        raise Failure("the preset answered with Escape was saved")


def flow_value_entry(session, folder, open_entry):
    open_entry()
    session.type_into("LEVEL", "-12", "value")
    level = saved_level(session, folder, "Typed Level")
    if abs(level - -12.0) > 1e-3:
        raise Failure("the level reads %.3f dB after typing -12" % level)


def alt_click(session):
    session.click(LEVEL_CELL, holding="alt")


def from_menu(session):
    before = len(session.visible_windows())
    session.click(LEVEL_CELL, button=3)
    session.wait_until("no menu opened on the right-click", lambda: len(session.visible_windows()) > before)
    session.xdotool("key", "Up")
    session.xdotool("key", "Return")


FLOWS = {
    "save-as": (True, flow_save_as),
    "alt-click": (False, lambda s, f: flow_value_entry(s, f, lambda: alt_click(s))),
    "menu": (True, lambda s, f: flow_value_entry(s, f, lambda: from_menu(s))),
}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in FLOWS:
        print(__doc__)
        return 2
    program_path, out_dir, flow = sys.argv[1:]
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "import"):
        if shutil.which(tool) is None:
            print("%s is missing: run scripts/install-deps.sh" % tool)
            return 1
    if not os.environ.get("HOME"):
        print("HOME is unset: skipped")
        return SKIP
    os.makedirs(out_dir, exist_ok=True)
    home = tempfile.mkdtemp(prefix="dialog-%s." % flow, dir=os.environ["HOME"])
    folder = os.path.join(home, PRESET_FOLDER)
    alt_with_mouse, run_flow = FLOWS[flow]

    status, display, program = 1, None, None
    log_path = os.path.join(out_dir, "dialog-%s.log" % flow)
    try:
        wm_log_path = os.path.join(out_dir, "dialog-%s-openbox.log" % flow)
        display = Display(openbox_config(home, alt_with_mouse), wm_log_path)
        print("display %s with openbox (%s)" % (display.name, "as it comes" if alt_with_mouse
                                                  else "without alt with the mouse"))
        program = Program(program_path, log_path, env=dict(os.environ, HOME=home, DISPLAY=display.name))
        run_flow(Session(program, out_dir, flow), folder)
        status = 0
    except (Failure, subprocess.TimeoutExpired, OSError) as failure:
        print("FAILED:", failure)
    finally:
        if program is not None:
            print("program %d ended with %d (output in %s)" % (program.pid, program.end(), log_path))
        if display is not None:
            display.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
