"""Starts the program again and again, as the end-to-end tests start it, and
tells how long each start took to show its main window.

Each start goes through the harness (harness.App.start), by turns through
tools/wine.sh and through the inspector's launch, as the closing tests do;
each copy is then closed, by Escape, Alt+F4, the title bar's close button
and the system menu in turn, and must end with exit code 0. The
prefix and its Wine server are prepared as tools/run-tests.sh prepares a
suite's: made on the display, one server kept up for the whole run, ended
at the end. Every start is also kept in build/suites/<suite>/starts.tsv;
a start that fails keeps the harness's error and a screenshot there.

Not part of `make test`. Run by hand on a display of its own, e.g.

    tools/with-wine.sh 12 env VANTREL_WINE_ARCH=win64 VANTREL_PREFIX=$PWD/build/wine-starts-win64 \\
        bash tools/xvfb.sh python3 tests/e2e/start_times.py build/win64 200

(Wine 10: `tools/with-wine.sh 13`; the 32-bit release: build/win and
VANTREL_WINE_ARCH=win32, emulated under `bash tools/emulation.sh run`.)
It prints one line per start and at the end the distribution: minimum,
median, 90th and 99th percentile, maximum, and the starts over the bound.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BOUND = 15.0  # seconds: no start may take longer


def wine(*args, quiet=False):
    out = subprocess.DEVNULL if quiet else None
    subprocess.run(["bash", harness.WINE_SH, *args], check=True, stdout=out, stderr=out)


def percentile(values, share):
    """The nearest-rank percentile of sorted values."""
    rank = max(1, -(-len(values) * share // 100))
    return values[int(rank) - 1]


def system_menu_close(app):
    harness.mouse_click(*app.title_bar_point("sysmenu"))
    app.wait_for(lambda: [w for w in app.insp.windows("") if w["class"] == "#32768"
                          and w["visible"] and w["pid"] == app.pid], "the system menu")
    app.key("Up", "Up", "Return")  # Wine's system menu ends with Close, "About Wine"


# The ways of closing, in turn, as the closing tests close the program.
CLOSE = [lambda app: app.key("Escape"), lambda app: app.key("alt+F4"),
         lambda app: harness.mouse_click(*app.title_bar_point("close")), system_menu_close]


def one_start(number):
    """One start and close; the seconds to the main window, or the error.
    The starts go by turns through tools/wine.sh and the inspector's launch,
    and the copies are closed by each way in turn."""
    show = None if number % 2 == 0 else harness.SW_SHOWNORMAL
    app = harness.App(show=show)
    try:
        app.start()
        seconds = app.seconds_to_window
        CLOSE[(number // 2) % len(CLOSE)](app)
        code = app.wait_exit()
        if code != 0:
            raise harness.HarnessError("the program ended with exit code %d after it was closed" % code)
        return seconds, None
    except harness.HarnessError as e:
        return app.seconds_to_window, str(e)
    finally:
        app.dispose()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="the build folder, e.g. build/win64")
    parser.add_argument("count", type=int, nargs="?", default=200, help="how many starts (200)")
    args = parser.parse_args()
    os.environ.setdefault("VANTREL_EXE", os.path.abspath(os.path.join(args.build, "Vantrel11.exe")))
    os.environ.setdefault("VANTREL_INSPECTOR",
                          os.path.abspath(os.path.join(args.build, "tests", "e2e", "vantrel_inspector.exe")))
    harness.set_test("start_times")

    wine("prepare", quiet=True)
    wine("wineserver", "-p")
    times, failures = [], []
    try:
        wine("wineboot", quiet=True)
        harness.set_key_repeat(False)
        began = time.monotonic()
        for number in range(1, args.count + 1):
            seconds, error = one_start(number)
            if seconds is not None:
                times.append(seconds)
            if error:
                failures.append((number, error))
            print("start %d: %s%s" % (number, "-" if seconds is None else "%.2f s" % seconds,
                                      "; FAILED: " + error if error else ""), flush=True)
        elapsed = time.monotonic() - began
    finally:
        harness.close_inspectors()
        wine("wineserver", "-k")
        wine("wineserver", "-w")

    times.sort()
    over = [t for t in times if t > BOUND]
    print("suite %s: %d starts in %.0f s, %d failed, %d over %.0f s" % (
        harness.suite_name(), args.count, elapsed, len(failures), len(over), BOUND))
    if times:
        print("seconds to the main window: min %.2f, median %.2f, p90 %.2f, p99 %.2f, max %.2f" % (
            times[0], percentile(times, 50), percentile(times, 90), percentile(times, 99), times[-1]))
    for number, error in failures:
        print("start %d failed: %s" % (number, error))
    return 1 if failures or over else 0


if __name__ == "__main__":
    sys.exit(main())
