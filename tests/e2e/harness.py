"""Harness of Vantrel's end-to-end tests.

The program runs under Wine on the X display of $DISPLAY (tools/xvfb.sh
starts a private Xvfb). Tests act on it as a person would, with real key
presses and mouse clicks through xdotool, and read its windows from outside
with the inspector, a small Win32 console program of ours that runs in the
same Wine prefix (tests/e2e/inspector).

Environment:
  VANTREL_EXE        the program, e.g. build/win/Vantrel11.exe
  VANTREL_INSPECTOR  the inspector, vantrel_inspector.exe
  VANTREL_REPO       the repository root (default: two folders up from here)
  VANTREL_WINE_ARCH  the flavour, win32 or win64 (tools/wine.sh picks the loader)
  VANTREL_PREFIX     the Wine prefix (default: tools/wine.sh's build/wine-<flavour>;
                     a WINEPREFIX of the user's is left alone)

All Wine programs of one prefix share one Windows desktop, whatever X display
they show on, and so one foreground window, which receives the key presses.
Two test runs at the same time on one machine must therefore use two
prefixes: VANTREL_PREFIX=$PWD/build/my-prefix bash tools/run-tests.sh

Typical use:

    class MainWindowTest(harness.E2ETestCase):
        def test_enter_generates(self):
            app = self.start_app()          # fresh folder, window up, X focus
            app.key("Return")
            app.wait_for(lambda: app.text("ID_OutputArea") != "", "passwords")
"""

import atexit
import ctypes
import datetime
import json
import os
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.environ.get("VANTREL_REPO") or os.path.dirname(os.path.dirname(HERE))
WINE_SH = os.path.join(REPO, "tools", "wine.sh")
TITLE = "Vantrel  ver 1.1"
EXE_NAME = "Vantrel11.exe"
# The program's application window: no size, the owner of both windows, the
# taskbar button only after a minimised start; it carries the title too.
APP_CLASS = "VantrelApplication"
INI_NAME = "Vantrel.ini"

# Show commands of STARTUPINFO.wShowWindow.
SW_SHOWNORMAL = 1
SW_SHOWMINIMIZED = 2
SW_SHOWMAXIMIZED = 3
SW_SHOWMINNOACTIVE = 7

# Extended window styles that decide a taskbar button.
WS_EX_TOOLWINDOW = 0x00000080
WS_EX_APPWINDOW = 0x00040000

DEFAULT_TIMEOUT = 10.0
# The first start in a fresh prefix also builds Wine's font cache; under
# qemu-i386 every Wine process starts about three times slower.
START_TIMEOUT = 120.0
# The inspector's first answer may wait for a new prefix to be made: about
# 35 s natively and 100 s emulated on a loaded machine.
FIRST_ANSWER_TIMEOUT = 300.0


class HarnessError(AssertionError):
    """Something the harness waited for did not happen."""


def read_ids(path=None):
    """NAME -> number for every '#define NAME number' line of ResourceIds.h."""
    path = path or os.path.join(REPO, "ui", "ResourceIds.h")
    ids = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\s*#define\s+(\w+)\s+(\d+)\s*$", line)
            if m:
                ids[m.group(1)] = int(m.group(2))
    return ids


def write_protect(flag, path):
    """Asks the helper outside the emulation's user namespace to set ("+i")
    or clear ("-i") a file's immutable flag; its answer, "ok" or why not."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as helper:
        helper.connect(os.environ["VANTREL_WRITE_PROTECT"])
        helper.sendall(("%s %s" % (flag, os.path.abspath(path))).encode("utf-8", "surrogateescape"))
        helper.shutdown(socket.SHUT_WR)
        return helper.recv(65536).decode("utf-8", "surrogateescape")


def wait_for(predicate, what, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls predicate until it returns a true value, which is returned.
    what names the awaited state for the error; it may be a function, called
    only on failure, so that the message can tell what was there instead."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError("timed out after %.1f s waiting for %s"
                               % (timeout, what() if callable(what) else what))
        time.sleep(interval)


# ---------------------------------------------------------------------------
# What a run keeps: build/suites/<suite>/, the suite named as tools/run-tests.sh
# names its output (wine<version>-<flavour>). There the inspector's standard
# error goes, a file per inspector, and every start of the program adds a line
# to starts.tsv: when, which test, how it was started, the seconds to its
# window and what came of it.

_suite = None
_test = None  # the test under way, set by E2ETestCase


def suite_name():
    """wine<major version>-<flavour> of the Wine that tools/wine.sh runs."""
    global _suite
    if _suite is None:
        r = subprocess.run(["bash", WINE_SH, "wineserver", "--version"], capture_output=True, text=True,
                           timeout=120, stdin=subprocess.DEVNULL)
        m = re.search(r"wine[ -](\d+)", r.stdout + r.stderr, re.IGNORECASE)
        _suite = "wine%s-%s" % (m.group(1) if m else "unknown", os.environ.get("VANTREL_WINE_ARCH", "win32"))
    return _suite


def run_file(name):
    """The path of a file of this run, in its suite's folder under build/suites/."""
    folder = os.path.join(REPO, "build", "suites", suite_name())
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


def script_name():
    """The running test file's name without .py, e.g. test_settings."""
    return os.path.splitext(os.path.basename(sys.argv[0] or "python"))[0]


def last_lines(path, count=15):
    """The last lines of a file, as one string, or "nothing" when it is empty."""
    try:
        with open(path, "rb") as f:
            f.seek(max(0, os.fstat(f.fileno()).st_size - 4000))
            lines = f.read().decode("utf-8", "replace").splitlines()[-count:]
    except OSError as e:
        return "unreadable: %s" % e
    return "\n".join(lines).strip() or "nothing"


def ending(code):
    """How a process ended, from its exit status as subprocess gives it."""
    return "was ended by signal %d" % -code if code < 0 else "ended with exit code %d" % code


def set_test(name):
    """Names the test under way in the starts kept from now on."""
    global _test
    _test = name


def record_start(how, seconds, outcome):
    """Adds one start of the program to the suite's starts.tsv."""
    line = "\t".join([datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.%fZ"),
                      _test or script_name(), how, "%.3f" % seconds, outcome.replace("\n", " ")])
    with open(run_file("starts.tsv"), "a", encoding="utf-8") as f:
        f.write(line + "\n")


NEW_PREFIX = "new"


def wine_env(lang=None, prefix=None):
    """Environment for a Wine process; lang sets LANG and LC_ALL. prefix picks
    a Wine prefix beside the project's (see tools/wine.sh): a number is the
    screen's dots per inch, NEW_PREFIX one with none of the project's
    settings and fonts, as a user's new prefix is."""
    env = dict(os.environ)
    if lang is not None:
        env["LANG"] = lang
        env["LC_ALL"] = lang
    if prefix == NEW_PREFIX:
        env["VANTREL_WINE_PLAIN_PREFIX"] = "1"
    elif prefix is not None:
        env["VANTREL_WINE_DPI"] = str(prefix)
    if "DISPLAY" not in env:
        raise HarnessError("DISPLAY is not set: run the tests under tools/xvfb.sh")
    return env


def to_windows_path(path):
    """Wine's Z: drive is the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def center(rect):
    return ((rect["left"] + rect["right"]) // 2, (rect["top"] + rect["bottom"]) // 2)


# ---------------------------------------------------------------------------
# X side: xdotool and screenshots


def xdotool(*args, check=True):
    r = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=30)
    if check and r.returncode != 0:
        raise HarnessError("xdotool %s failed: %s" % (" ".join(map(str, args)), r.stderr.strip()))
    return r.stdout


def set_key_repeat(on):
    """Turns the X server's repeat of a held key on or off. The tests keep it
    off: on a busy machine a key's press and its release can lie far enough
    apart for the server to repeat the key, which would press it twice."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XAutoRepeatOn.argtypes = x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    # A server busy with many clients may turn a new one away for a moment.
    display = wait_for(lambda: x11.XOpenDisplay(None), "the X display to take a client to set the key repeat")
    (x11.XAutoRepeatOn if on else x11.XAutoRepeatOff)(display)
    x11.XCloseDisplay(display)  # sends the request


def press(*keys):
    """Presses keys one after another, e.g. press("Tab", "shift+Tab", "alt+F4")."""
    xdotool("key", "--delay", "30", *keys)


def type_text(text):
    """Types text character by character, as a keyboard would. Each character
    must be on the keyboard map (see put_extra_keys_on_the_keyboard)."""
    missing = sorted({c for c in text if not (" " <= c <= "~") and c not in EXTRA_KEYS})
    if missing:
        raise HarnessError("%r is on no key: add it to harness.EXTRA_KEYS" % "".join(missing))
    xdotool("type", "--delay", "30", "--", text)


# Characters the tests type that the X server's default (US) keyboard lacks,
# with their keysyms unshifted and shifted. Left to itself, xdotool puts such
# a keysym on a spare key for each character and takes it away again at once;
# Wine may read the keyboard map only after that, and the key then types
# something else or nothing. So they are put on spare keys for good before
# any program starts.
EXTRA_KEYS = {
    "я": ("Cyrillic_ya", "Cyrillic_YA"),
}


def put_extra_keys_on_the_keyboard():
    """Puts each of EXTRA_KEYS that is not yet on the keyboard map on a key
    that has no keysym, and waits until the server reports the new map."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        raise HarnessError("cannot open the X display %r" % os.environ.get("DISPLAY"))
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))

        def keyboard():
            """keycode -> its keysyms, as the server reports them now."""
            per_key = ctypes.c_int()
            count = high.value - low.value + 1
            syms = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_key))
            try:
                return {low.value + k: tuple(syms[k * per_key.value + i] for i in range(per_key.value))
                        for k in range(count)}
            finally:
                x11.XFree(syms)

        def keysyms(names):
            syms = tuple(x11.XStringToKeysym(name.encode()) for name in names)
            if not all(syms):
                raise HarnessError("X knows no keysym among %s" % (names,))
            return syms

        wanted = [keysyms(names) for names in EXTRA_KEYS.values()]
        keys = keyboard()
        on_keys = {sym for syms in keys.values() for sym in syms}
        # The lowest keys first, as xdotool itself borrows them: Wine makes no
        # Windows key of a keysym on one of the highest keycodes.
        spare = [code for code, syms in sorted(keys.items()) if not any(syms)]
        placed = {}
        for syms in wanted:
            if syms[0] in on_keys:
                continue
            if not spare:
                raise HarnessError("no spare key left for the keysyms %s" % (syms,))
            code = spare.pop(0)
            x11.XChangeKeyboardMapping(display, code, len(syms), (ctypes.c_ulong * len(syms))(*syms), 1)
            placed[code] = syms
        x11.XSync(display, 0)
        wait_for(lambda: all(keyboard()[code][:len(syms)] == syms for code, syms in placed.items()),
                 "the X server to report the extra keys on the keyboard map")
    finally:
        x11.XCloseDisplay(display)


def hold(key):
    xdotool("keydown", key)


def release(key):
    xdotool("keyup", key)


def mouse_position():
    out = xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"])


def mouse_move(x, y):
    """Moves the pointer and waits until it is there. (xdotool's own --sync
    waits for a motion event, which never comes when the pointer is already
    at that point.)"""
    xdotool("mousemove", x, y)
    wait_for(lambda: mouse_position() == (x, y), "the pointer to reach (%d, %d)" % (x, y))


def mouse_click(x, y, button=1):
    mouse_move(x, y)
    xdotool("click", button)


def mouse_down(x, y, button=1):
    mouse_move(x, y)
    xdotool("mousedown", button)


def mouse_up(button=1):
    xdotool("mouseup", button)


def screenshot(path):
    """The whole X screen as a PNG."""
    subprocess.run(["import", "-window", "root", path], check=True, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def colours_in(png, rect):
    """The colours (r, g, b) -> pixel count inside rect (screen coordinates)
    of a screenshot of the whole screen."""
    geometry = "%dx%d+%d+%d" % (rect["right"] - rect["left"], rect["bottom"] - rect["top"],
                                rect["left"], rect["top"])
    out = subprocess.run(["convert", png, "-crop", geometry, "+repage", "-depth", "8", "-format", "%c",
                          "histogram:info:-"], check=True, capture_output=True, text=True, timeout=60).stdout
    counts = {}
    for line in out.splitlines():
        count, _, rest = line.strip().partition(":")
        rgb = rest.strip().split(")")[0].lstrip("(").split(",")[:3]
        counts[tuple(int(float(v)) for v in rgb)] = int(count)
    return counts


def linux_process(exe):
    """The Linux process in which Wine runs the program at path exe, or None."""
    # Its first argument is the path it was started by, in the one form or
    # the other. Emulated, the Linux process is qemu-i386's, whose first
    # arguments are the emulator and Wine's loader (tools/emulation.sh).
    ours = (exe.lower(), to_windows_path(exe).lower())
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if os.path.basename(args[0]) == b"qemu-i386":
            args = args[2:] or [b""]
        program = args[0].decode("utf-8", "replace")
        if program.lower() in ours:
            return int(entry)
    return None


# ---------------------------------------------------------------------------
# Windows side: the inspector


class Inspector:
    """The inspector process: one command line in, one JSON line out. Its
    standard error, Wine's messages among it, goes to a file of the run
    (log_path), whose last lines a lost inspector's error tells."""

    _count = 0  # inspectors started by this process, for their files' names

    def __init__(self, path=None, lang=None, prefix=None):
        path = path or os.environ.get("VANTREL_INSPECTOR")
        if not path or not os.path.exists(path):
            raise HarnessError("VANTREL_INSPECTOR does not name the inspector: %r" % path)
        Inspector._count += 1
        self.log_path = run_file("%s.inspector%d.log" % (script_name(), Inspector._count))
        with open(self.log_path, "wb") as log:
            log.write(("inspector %s, lang %s, prefix %s, started %s\n"
                       % (path, lang, prefix, datetime.datetime.now(datetime.timezone.utc).isoformat()))
                      .encode("utf-8"))
            log.flush()
            self.proc = subprocess.Popen(["bash", WINE_SH, path], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=log, env=wine_env(lang, prefix))
        self._buffer = b""
        self._answered = False

    def _lost(self, what, ended):
        """The error for an inspector that gave no answer: what happened,
        whether it still runs or its exit code, whether it had answered
        before, and the last lines it wrote. One whose output ended is
        waited for a while to end."""
        try:
            code = self.proc.wait(timeout=10) if ended else self.proc.poll()
        except subprocess.TimeoutExpired:
            code = None
        return HarnessError("inspector %s; it %s; it had %s; its last lines (%s):\n%s"
                            % (what, "still runs" if code is None else ending(code),
                               "answered before" if self._answered else "not answered yet",
                               self.log_path, last_lines(self.log_path)))

    def ask(self, line, timeout=30.0):
        """Sends one command and returns the answer as a dict. The first
        answer waits for Wine to start the inspector too, and in a new
        prefix to make it: minutes where Wine runs emulated."""
        if not self._answered:
            timeout = max(timeout, FIRST_ANSWER_TIMEOUT)
        try:
            self.proc.stdin.write((line + "\n").encode("utf-8"))
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise self._lost("ended before %r" % line, True) from None
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise self._lost("did not answer %r within %.0f s" % (line, timeout), False)
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                raise self._lost("ended while answering %r" % line, True)
            self._buffer += chunk
        answer, _, self._buffer = self._buffer.partition(b"\n")
        try:
            parsed = json.loads(answer.decode("utf-8"))
        except ValueError:
            raise self._lost("answered %r with %r, which is no JSON" % (line, answer[:300]), True) from None
        self._answered = True
        return parsed

    def ready(self):
        """Waits until the inspector has answered once."""
        if not self._answered:
            self.must("metrics")

    def must(self, line):
        """As ask, but a failed command raises."""
        answer = self.ask(line)
        if not answer.get("ok"):
            raise HarnessError("inspector: %s: %s" % (line, answer.get("error")))
        return answer

    def windows(self, title):
        return self.must("windows " + title)["windows"]

    def toplevel(self, pid):
        """Every top-level window of a process, in z-order."""
        return self.must("toplevel %d" % pid)["windows"]

    def info(self, hwnd):
        """The window's description, or None when it no longer exists."""
        answer = self.ask("info %d" % hwnd)
        return answer if answer.get("ok") else None

    def tree(self, hwnd):
        return self.must("tree %d" % hwnd)["children"]

    def text(self, hwnd):
        return self.must("text %d" % hwnd)["text"]

    def sel(self, hwnd):
        return self.must("sel %d" % hwnd)

    def focus(self, hwnd):
        return self.must("focus %d" % hwnd)

    def clipboard(self):
        return self.must("clipboard")

    def object(self, hwnd):
        """The window's answer to WM_GETOBJECT for its client area."""
        return self.must("object %d" % hwnd)

    def uia(self, hwnd):
        """The window's UI Automation element, read from this process through
        the system's client: control_type, name, has_keyboard_focus,
        is_keyboard_focusable, runtime_id and value (None where the element
        has none); "failed" maps each property the client did not answer to
        its error."""
        return self.must("uia %d" % hwnd)

    def spinner(self, hwnd):
        """A spinner's element read through the system's client:
        control_type, name, help_text, value (the Value pattern's text),
        range_value, range_minimum, range_maximum, range_small_change,
        range_large_change ("NaN" where there is none) and range_read_only;
        "failed" maps each property the client did not answer to its error."""
        return self.must("spinner %d" % hwnd)

    def metrics(self):
        return self.must("metrics")

    def window_at(self, x, y):
        """The window that a click at that screen point would reach, and its
        top-level window: {"hwnd": ..., "root": ...}."""
        return self.must("at %d %d" % (x, y))

    def launch(self, show, exe):
        return self.must("launch %d %s" % (show, to_windows_path(exe)))["pid"]

    def wait(self, pid, ms):
        """The exit code, or None when the process still runs after ms."""
        answer = self.must("wait %d %d" % (pid, ms))
        return answer["exit_code"] if answer["exited"] else None

    def kill(self, pid):
        return self.ask("kill %d" % pid).get("ok", False)

    def process(self, pid):
        """What code the process runs: machine (of its image), wow64, system."""
        return self.must("process %d" % pid)

    def close(self):
        if self.proc.poll() is None:
            try:
                self.ask("quit", timeout=5)
            except (HarnessError, OSError, ValueError):
                pass
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


_inspectors = {}


def inspector(lang=None, prefix=None):
    """The shared inspector for a locale and prefix, started on first use."""
    key = (lang or "", prefix)
    if key not in _inspectors or _inspectors[key].proc.poll() is not None:
        _inspectors[key] = Inspector(lang=lang, prefix=prefix)
    return _inspectors[key]


@atexit.register
def close_inspectors():
    for i in _inspectors.values():
        i.close()


# ---------------------------------------------------------------------------
# The program under test


class App:
    """One run of the program, in a fresh folder of its own.

    ini:   bytes or str written to Vantrel.ini beside the copy before start
           (str is encoded in code page 1251, as the program reads it)
    lang:  LANG and LC_ALL for the Wine process (None keeps the caller's)
    show:  None starts it through tools/wine.sh; a number starts it through the
           inspector with that show command (SW_SHOWMAXIMIZED, ...)
    prefix: None for the project's Wine prefix, else as wine_env takes it
    """

    def __init__(self, exe=None, title=TITLE, ini=None, lang=None, show=None, ids=None, prefix=None):
        self.exe_source = exe or os.environ.get("VANTREL_EXE")
        if not self.exe_source or not os.path.exists(self.exe_source):
            raise HarnessError("VANTREL_EXE does not name the program: %r" % self.exe_source)
        self.title = title
        self.lang = lang
        self.prefix = prefix
        self.show = show
        self.ids = ids if ids is not None else read_ids()
        self.insp = inspector(lang, prefix)
        self.folder = tempfile.mkdtemp(prefix="vantrel-e2e-")
        self.exe = os.path.join(self.folder, EXE_NAME if exe is None else os.path.basename(self.exe_source))
        shutil.copy2(self.exe_source, self.exe)
        if ini is not None:
            with open(self.ini_path, "wb") as f:
                f.write(ini.encode("cp1251") if isinstance(ini, str) else ini)
        self.proc = None
        # Wine's messages for this run, outside the program's folder (which
        # tests read), told when the main window does not come.
        self.wine_log = tempfile.TemporaryFile(prefix="vantrel-e2e-wine-")
        self.pid = None  # the Windows process id
        self.hwnd = None
        self.controls = {}
        self.exit_code = None
        self.seconds_to_window = None  # of the start, once its window is there

    @property
    def ini_path(self):
        return os.path.join(self.folder, INI_NAME)

    # -- start and end --------------------------------------------------------

    def start(self, activate=True, timeout=START_TIMEOUT, shown=True):
        """Starts the program and waits until its main window is visible.

        With activate, the main window also gets the X keyboard focus and the
        harness waits until it is Windows' foreground window. With shown
        False (a minimised start) it waits for the application window alone.
        A program that ends first fails the start at once. Each start, its
        seconds to the window and what came of it, is kept (record_start),
        and a failed one also a screenshot of that moment."""
        how = "wine.sh" if self.show is None else "launch %d" % self.show
        self.insp.ready()  # its own start is not the program's
        began = time.monotonic()
        try:
            if self.show is None:
                self.proc = subprocess.Popen(["bash", WINE_SH, self.exe], cwd=self.folder,
                                             stdin=subprocess.DEVNULL, stdout=self.wine_log,
                                             stderr=self.wine_log, env=wine_env(self.lang, self.prefix))
            else:
                self.pid = self.insp.launch(self.show, self.exe)
            if shown:
                self._wait_main(timeout)
            else:
                self.pid = self._wait_shown(self.app_window, "the application window", timeout)["pid"]
        except HarnessError as e:
            seconds = time.monotonic() - began
            shot = run_file("failed-start-%s.png" % datetime.datetime.now().strftime("%Y%m%d-%H%M%S-%f"))
            try:
                screenshot(shot)
            except (subprocess.SubprocessError, OSError) as why:
                shot = "none (%s)" % why
            e.args = ("%s; the screen then: %s" % (e, shot),)
            record_start(how, seconds, "failed: %s" % e)
            raise
        self.seconds_to_window = time.monotonic() - began
        record_start(how, self.seconds_to_window, "main window" if shown else "application window")
        if shown and activate:
            self.activate()
        return self

    def wait_main(self, activate=True, timeout=DEFAULT_TIMEOUT):
        """Waits until the main window is visible, then as start."""
        self._wait_main(timeout)
        if activate:
            self.activate()
        return self

    def _wait_main(self, timeout):
        main = self._wait_shown(lambda: self._own_window(visible=True), "the main window", timeout)
        self.hwnd = main["hwnd"]
        self.pid = main["pid"]
        self.refresh_controls()

    def _wait_shown(self, find, what, timeout):
        """Waits until find() gives a window of ours, and fails at once when
        the program ends first."""
        def shown():
            found = find()
            if not found:
                code = self.ended()
                if code is not None:
                    raise HarnessError("the program %s before showing %s; %s"
                                       % (ending(code), what, self._what_there_is()))
            return found
        return self.wait_for(shown, lambda: "%s of '%s'; the program %s; %s"
                             % (what, self.title, self._state(), self._what_there_is()), timeout=timeout)

    def ended(self):
        """The program's exit code once it has ended, else None: from its
        Wine process, or for a copy started through the inspector, from
        the inspector."""
        if self.proc is not None:
            return self.proc.poll()
        if self.pid is not None:
            return self.insp.wait(self.pid, 0)
        return None

    def _state(self):
        """Whether the program runs, with its Linux process's state, or how
        it ended."""
        try:
            code = self.ended()
        except HarnessError as e:
            return "is in an unknown state (%s)" % e
        if code is not None:
            return ending(code)
        return "still runs; %s" % self._linux_state()

    def _linux_state(self):
        """The Linux process of our copy: its pid and each thread's state and
        where in the kernel it waits."""
        pid = self.unix_pid()
        if pid is None:
            return "no Linux process runs it"
        threads = []
        try:
            for tid in sorted(os.listdir("/proc/%d/task" % pid), key=int):
                with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                    state = f.read().rpartition(")")[2].split()[0]
                try:
                    with open("/proc/%d/task/%s/wchan" % (pid, tid)) as f:
                        wchan = f.read().strip()
                except OSError:
                    wchan = "?"
                threads.append("%s %s %s" % (tid, state, wchan if wchan not in ("", "0") else "-"))
        except OSError as e:
            return "its Linux process %d: %s" % (pid, e)
        return "its Linux process %d, threads (id, state, wait): %s" % (pid, "; ".join(threads))

    def _what_there_is(self):
        """Every top-level window with the program's caption, whoever's, with
        the path of its program, and the end of Wine's messages."""
        try:
            windows = ["%d %s%s of %s (pid %d)" % (w["hwnd"], w["class"], "" if w["visible"] else " (hidden)",
                                                  w["exe"], w["pid"]) for w in self.insp.windows(self.title)]
        except HarnessError as e:
            windows = ["unknown: %s" % e]
        if self.proc is not None:
            self.wine_log.seek(max(0, os.fstat(self.wine_log.fileno()).st_size - 2000))
            said = self.wine_log.read().decode("utf-8", "replace").strip() or "nothing"
        else:  # a copy that the inspector started writes where the inspector does
            said = "(%s) %s" % (self.insp.log_path, last_lines(self.insp.log_path))
        return ("our copy is %s; the windows captioned '%s': %s; Wine said: %s"
                % (to_windows_path(self.exe), self.title, ", ".join(windows) or "none", said))

    def _own_window(self, visible=True):
        """Our main window: a top-level window with the title, of our copy,
        neither a message box nor the application window."""
        for w in self.own_windows(self.title):
            if (not visible or w["visible"]) and w["class"] not in ("#32770", APP_CLASS):
                return w
        return None

    def taskbar_windows(self):
        """Our copy's top-level windows that a taskbar lists: visible, and
        unowned or asking for a button (WS_EX_APPWINDOW), and no tool window
        (WS_EX_TOOLWINDOW)."""
        return [w for w in self.insp.toplevel(self.pid)
                if w["visible"] and (not w["owner"] or w["exstyle"] & WS_EX_APPWINDOW)
                and not w["exstyle"] & WS_EX_TOOLWINDOW]

    def app_window(self):
        """The application window of our copy, or None."""
        found = [w for w in self.own_windows(self.title) if w["class"] == APP_CLASS]
        return found[0] if found else None

    def own_windows(self, title):
        """Top-level windows of our copy of the program with that caption."""
        ours = to_windows_path(self.exe).lower()
        return [w for w in self.insp.windows(title) if w["exe"].lower() == ours]

    def activate(self, hwnd=None):
        """Gives a top-level window of ours (default: the main window) the X
        keyboard focus, which without a window manager nobody else does, and
        waits until Windows sees it as the foreground window."""
        hwnd = hwnd or self.hwnd
        xid = self.wait_for(lambda: self.info(hwnd)["xid"], "the X window of %d" % hwnd)
        xdotool("windowfocus", "--sync", xid)
        self.wait_for(lambda: self.insp.focus(hwnd)["foreground"] == hwnd,
                      "window %d to become the foreground window" % hwnd)

    def running(self):
        return (self.proc is not None or self.pid is not None) and self.ended() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code."""
        if self.proc is not None:
            try:
                self.exit_code = self.proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                raise HarnessError("the program did not end within %.1f s" % timeout)
        else:
            deadline = time.monotonic() + timeout
            while self.exit_code is None:
                if time.monotonic() > deadline:
                    raise HarnessError("the program did not end within %.1f s" % timeout)
                self.exit_code = self.insp.wait(self.pid, 100)
        return self.exit_code

    def kill(self):
        if self.pid is not None:
            self.insp.kill(self.pid)
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def dispose(self):
        """Ends the program if it still runs and removes its folder."""
        try:
            if self.running():
                self.kill()
        finally:
            self.wine_log.close()
            shutil.rmtree(self.folder, ignore_errors=True)

    # -- the Linux side -------------------------------------------------------

    def unix_pid(self):
        """The Linux process in which Wine runs our copy, or None."""
        return linux_process(self.exe)

    def cpu_seconds(self):
        """Processor time the program has used so far, all its threads together."""
        pid = self.wait_for(self.unix_pid, "the program's Linux process")
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rpartition(")")[2].split()
        # utime and stime, the 14th and 15th fields, counted from the state (3rd).
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def wait_idle(self, timeout=DEFAULT_TIMEOUT, span=0.5, share=0.1):
        """Waits until the program uses less than `share` of a processor over
        `span` seconds; a program that spins never gets there."""
        def idle():
            used, start = self.cpu_seconds(), time.monotonic()
            time.sleep(span)
            return (self.cpu_seconds() - used) < share * (time.monotonic() - start)
        self.wait_for(idle, "the program to be idle (it keeps a processor busy)", timeout=timeout)

    # -- finding controls -----------------------------------------------------

    def refresh_controls(self):
        """Reads the main window's tree: control id -> description."""
        self.controls = {c["id"]: c for c in self.insp.tree(self.hwnd)}
        return self.controls

    def id_of(self, name):
        return name if isinstance(name, int) else self.ids[name]

    def control(self, name):
        """Description of the main window's control with that ID_ name
        (or number), read afresh."""
        cid = self.id_of(name)
        if cid not in self.controls:
            self.refresh_controls()
        if cid not in self.controls:
            raise HarnessError("no control with id %s in the main window" % name)
        fresh = self.insp.info(self.controls[cid]["hwnd"])
        if fresh is None:
            raise HarnessError("the control %s is gone" % name)
        return fresh

    def hwnd_of(self, name):
        return self.control(name)["hwnd"]

    def name_of(self, hwnd):
        """The ID_ name of the control that is or contains hwnd, else None.
        The inner text box of a count field (ID_SpinField_Edit) names its
        count field."""
        names = {v: n for n, v in reversed(list(self.ids.items())) if n != "ID_SpinField_Edit"}
        while hwnd and hwnd != self.hwnd:
            info = self.insp.info(hwnd)
            if info is None:
                return None
            if info["id"] in names:
                return names[info["id"]]
            hwnd = info["parent"]
        return None

    # -- reading state --------------------------------------------------------

    def info(self, hwnd=None):
        info = self.insp.info(hwnd or self.hwnd)
        if info is None:
            raise HarnessError("the window is gone")
        return info

    def text(self, name):
        return self.insp.text(self.hwnd_of(name))

    def checked(self, name):
        return self.control(name)["check"] == 1

    def enabled(self, name):
        return self.control(name)["enabled"]

    def sel(self, name):
        return self.insp.sel(self.hwnd_of(name))

    def count_text(self, name):
        """The text of a count field (ID_LengthField or ID_CountField)."""
        return self.insp.text(self.count_edit(name))

    def count_edit(self, name):
        """The inner text box of a count field."""
        container = self.hwnd_of(name)
        for c in self.insp.tree(container):
            if c["id"] == self.ids["ID_SpinField_Edit"]:
                return c["hwnd"]
        return container

    def focus_hwnd(self):
        return self.insp.focus(self.hwnd)["focus"]

    def focused(self):
        """The ID_ name of the control holding the keyboard focus, or None."""
        return self.name_of(self.focus_hwnd())

    def wait_focus(self, name, timeout=DEFAULT_TIMEOUT):
        """Waits until the control with that ID_ name holds the focus."""
        self.wait_for(lambda: self.focused() == name,
                      lambda: "focus on %s, but it is on %s" % (name, self.focused()), timeout=timeout)

    def wait_for(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        return wait_for(predicate, what, timeout=timeout)

    def tab_to(self, name, key="Tab", limit=20):
        """Presses Tab (or key) one at a time until the control with that ID_
        name holds the focus."""
        for _ in range(limit):
            before = self.focus_hwnd()
            if self.name_of(before) == name:
                return
            self.key(key)
            self.wait_for(lambda: self.focus_hwnd() != before, "%s to move the focus" % key)
        raise HarnessError("%s never reached %s" % (key, name))

    # -- message boxes and other windows --------------------------------------

    def dialogs(self, title=None):
        """Visible top-level windows of our copy with that caption (default:
        the program's title) other than the main window."""
        return [w for w in self.own_windows(title or self.title)
                if w["visible"] and w["hwnd"] != self.hwnd and w["class"] != APP_CLASS]

    def wait_dialog(self, title=None, timeout=DEFAULT_TIMEOUT):
        """Waits until a window of ours with that caption (default: the
        program's title) is shown and in front, the foreground window that
        key presses reach, and returns its description."""
        def in_front():
            for w in self.dialogs(title):
                if self.insp.focus(w["hwnd"])["foreground"] == w["hwnd"]:
                    return w
            return None
        return self.wait_for(in_front, "a window captioned %r in front" % (title or self.title), timeout=timeout)

    def read_dialog(self, hwnd):
        """What a message box shows: its text, its buttons and whether it
        shows an icon, read from its visible child windows."""
        children = [c for c in self.insp.tree(hwnd) if c["visible"]]
        statics = [c for c in children if c["class"].lower() == "static"]
        texts = [c["text"] for c in statics if c["picture"] is None and c["text"]]
        icons = [c for c in statics if c["picture"]]
        buttons = [c["text"] for c in children if c["class"].lower() == "button"]
        return {"hwnd": hwnd, "text": "\n".join(texts), "buttons": buttons,
                "icon": bool(icons), "info": self.insp.info(hwnd)}

    def wait_dialog_gone(self, hwnd, timeout=DEFAULT_TIMEOUT):
        self.wait_for(lambda: not (self.insp.info(hwnd) or {}).get("visible"), "the window to close",
                      timeout=timeout)

    # -- acting ---------------------------------------------------------------

    def key(self, *keys):
        press(*keys)

    def type(self, text):
        type_text(text)

    def click(self, name, button=1):
        """Clicks the centre of a control of the main window, once nothing
        lies over the main window there."""
        self.click_window(self.hwnd_of(name), button=button, exact=False)

    def click_window(self, hwnd, button=1, exact=True, timeout=DEFAULT_TIMEOUT):
        """Clicks the centre of a window once a click there reaches it: the
        pointer is there and no other window (a hint, a window come in front)
        lies over that point. With exact False it is enough that the point
        lies in the window's top-level window (a group box lets the controls
        on it take their own clicks)."""
        info = self.info(hwnd)
        x, y = center(info["rect"])
        root = hwnd
        while not exact and self.info(root)["parent"]:
            root = self.info(root)["parent"]

        def reaches():
            at = self.insp.window_at(x, y)
            return at["hwnd"] == hwnd if exact else at["root"] == root

        mouse_move(x, y)
        self.wait_for(reaches, lambda: "a click at (%d, %d) to reach window %d, not %r"
                      % (x, y, hwnd, self.insp.window_at(x, y)), timeout=timeout)
        xdotool("click", button)

    def press_on(self, name, button=1):
        mouse_down(*center(self.control(name)["rect"]), button=button)

    def title_bar_point(self, which="close", hwnd=None):
        """Screen point of a part of a window's title bar: "close" (its close
        button), "sysmenu" (the icon at its left) or "caption" (the middle)."""
        info = self.insp.info(hwnd or self.hwnd)
        m = self.insp.metrics()
        rect, client = info["rect"], info["client"]
        y = (rect["top"] + client["top"]) // 2 + 1
        if which == "close":
            return (client["right"] - m["button_width"] // 2 - 1, y)
        if which == "sysmenu":
            return (client["left"] + m["button_width"] // 2, y)
        return ((rect["left"] + rect["right"]) // 2, y)


class E2ETestCase(unittest.TestCase):
    """Base of the end-to-end tests: start_app gives a running program that
    is removed again at the end of the test, whatever happens."""

    maxDiff = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        put_extra_keys_on_the_keyboard()

    def setUp(self):
        set_test(self.id())
        set_key_repeat(False)

    def start_app(self, activate=True, **kw):
        app = App(**kw)
        self.addCleanup(app.dispose)
        app.start(activate=activate)
        return app
