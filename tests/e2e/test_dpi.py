"""The real program on screens of 120 and 144 dots per inch (Windows' display
scaling of 125 % and 150 %) beside one of 96: both windows and every control
on them grow in proportion, and so do the captions and the count fields'
arrows, as Windows scales a program that declares itself aware of the
screen's resolution."""

import collections
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

HELP_TITLE = "Помощь"
NAVY = (0, 0, 128)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
SCALES = (120, 144)


def scaled(value, dpi):
    """What MulDiv(value, dpi, 96) gives for a value of the 96-dpi layout."""
    return (2 * value * dpi + 96) // (2 * 96)


def pixels(png, rect):
    """{(x, y): (r, g, b)} of a screenshot inside rect, x and y from its corner."""
    geometry = "%dx%d+%d+%d" % (rect["right"] - rect["left"], rect["bottom"] - rect["top"],
                                rect["left"], rect["top"])
    out = subprocess.run(["convert", png, "-crop", geometry, "+repage", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True, timeout=60).stdout
    found = {}
    for line in out.splitlines()[1:]:
        where, _, colour = line.partition(":")
        x, y = (int(v) for v in where.split(","))
        r, g, b = (int(float(v)) for v in colour.split("(")[1].split(")")[0].split(",")[:3])
        found[(x, y)] = (r, g, b)
    return found


def near(c, colour):
    """Close to a colour: a scaled picture blends a glyph's edges."""
    return sum((a - b) ** 2 for a, b in zip(c, colour)) < 60 ** 2


def sharpest_edge(png, rect, colour):
    """How sharp a caption's edges are: the largest step in colour between
    two neighbouring pixels inside the bounding box of its ink, as a share
    of the step from the text's colour to the background's (the commonest
    colour there), each the largest difference of a channel. Text drawn at
    the screen's resolution steps from stroke to background at least once
    from one pixel to the next, smoothed or not: 1 or more. A 96-dpi picture
    of the program stretched to 144 dpi by the system (Wine 10, like
    Windows, for a program that declares no awareness) blends every edge
    over two pixels: 0.67 for the Generate button's caption, 0.66 for the
    site link."""
    found = pixels(png, rect)
    background = collections.Counter(found.values()).most_common(1)[0][0]
    ink = [(x, y) for (x, y), c in found.items() if near(c, colour)]
    if not ink:
        return None
    left, right = min(x for x, _ in ink), max(x for x, _ in ink)
    top, bottom = min(y for _, y in ink), max(y for _, y in ink)

    def step(a, b):
        return max(abs(i - j) for i, j in zip(a, b))
    sharpest = max(step(found[(x, y)], found[(x + dx, y + dy)])
                   for x in range(left, right + 1) for y in range(top, bottom + 1)
                   for dx, dy in ((1, 0), (0, 1)) if (x + dx, y + dy) in found)
    return sharpest / step(colour, background)


def ink_height(png, rect, colour):
    """Rows from the first to the last that hold a pixel of that colour."""
    rows = [y for (x, y), c in pixels(png, rect).items() if near(c, colour)]
    return max(rows) - min(rows) + 1 if rows else 0


def arrow_width(png, field):
    """The widest row of the up arrow in a count field's spin button: the
    square at the right end of the field's client area, whose upper-left half
    (above its diagonal) holds the up arrow."""
    client = field["client"]
    size = client["bottom"] - client["top"]
    square = dict(client, left=client["right"] - size)
    widths = {}
    for (x, y), c in pixels(png, square).items():
        # Dark: the arrow's pixels, and the half-dark ones a scaled picture
        # puts at its edges, but not the bevel's shadow grey.
        if max(c) < 112 and x + y < size - 1:
            widths[y] = widths.get(y, 0) + 1
    return max(widths.values(), default=0)


def measured_once_painted(app, shot, measures_of, what):
    """The measures that measures_of(shot) takes from a new screenshot, once
    every one of them found its ink: a window shown is not yet a window
    painted, slower where Wine runs emulated or the system scales the window
    itself."""
    def measures():
        harness.screenshot(shot)
        found = measures_of(shot)
        return found if all(found.values()) else None
    return app.wait_for(measures, what, timeout=60)


class Look:
    """What one run shows on the screen: both windows' client sizes, where
    each control lies in its window's client area, and pixel measures of
    captions and arrows. A program aware of the resolution scales itself
    (Wine 8); one that is not is scaled by the system (Windows, Wine 10),
    which rounds each edge its own way: to a pixel either way."""

    def __init__(self, app, shot):
        app.refresh_controls()
        self.sizes = {}
        self.places = {}
        self.measures = {}
        main = app.info()

        def main_measures(shot):
            measures = {"the Generate button's caption": ink_height(
                shot, app.control("ID_GenerateButton")["rect"], NAVY)}
            for field in ("ID_LengthField", "ID_CountField"):
                measures["the arrows of " + field] = arrow_width(shot, app.control(field))
            return measures
        self.measures.update(measured_once_painted(app, shot, main_measures,
                                                   "the main window's captions and arrows painted"))
        self.edges = {"the Generate button's caption": sharpest_edge(
            shot, app.control("ID_GenerateButton")["rect"], NAVY)}
        # The help window comes over the main window.
        app.click("ID_HelpButton")
        helps = app.wait_for(lambda: [w for w in app.own_windows(HELP_TITLE) if w["visible"]],
                             "the help window")
        app.wait_for(lambda: app.insp.focus(helps[0]["hwnd"])["foreground"] == helps[0]["hwnd"],
                     "the help window in front")
        help_window = app.info(helps[0]["hwnd"])
        help_child = {c["id"]: c for c in app.insp.tree(help_window["hwnd"])}

        def help_measures(shot):
            return {
                "the site link's caption": ink_height(shot, help_child[app.ids["ID_SiteLink"]]["rect"], LIME),
                "the credit line": ink_height(shot, help_child[app.ids["ID_Credits"]]["rect"], YELLOW),
            }
        self.measures.update(measured_once_painted(app, shot, help_measures, "the help window's captions painted"))
        self.edges["the site link's caption"] = sharpest_edge(
            shot, help_child[app.ids["ID_SiteLink"]]["rect"], LIME)
        self.dpis = {"main": main["dpi"], "help": help_window["dpi"]}
        for name, window in (("main", main), ("help", help_window)):
            client = window["client"]
            self.sizes[name] = (client["right"] - client["left"], client["bottom"] - client["top"])
            for child in app.insp.tree(window["hwnd"]):
                if child["parent"] != window["hwnd"]:
                    continue
                r = child["rect"]
                self.places[(name, child["id"])] = (r["left"] - client["left"], r["top"] - client["top"],
                                                    r["right"] - client["left"], r["bottom"] - client["top"])


class DpiTest(harness.E2ETestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.mkdtemp(prefix="vantrel-dpi-")
        cls.looks = {}
        for dpi in (None,) + SCALES:
            # The inspector answers first, so that the program starts on a
            # Wine server that is up.
            harness.inspector(prefix=dpi).metrics()
            app = harness.App(prefix=dpi)
            try:
                app.start()
                cls.looks[dpi or 96] = Look(app, os.path.join(cls.folder, "screen-%s.png" % (dpi or 96)))
            finally:
                app.dispose()

    def test_windows_and_every_control_grow_in_proportion(self):
        base = self.looks[96]
        for dpi in SCALES:
            look = self.looks[dpi]
            for name, (w, h) in base.sizes.items():
                with self.subTest(dpi=dpi, window=name):
                    self.assertAlmostEqual(look.sizes[name][0], scaled(w, dpi), delta=1)
                    self.assertAlmostEqual(look.sizes[name][1], scaled(h, dpi), delta=1)
            self.assertEqual(set(look.places), set(base.places))
            for key, edges in base.places.items():
                with self.subTest(dpi=dpi, control=key):
                    for edge, expected in zip(look.places[key], edges):
                        self.assertAlmostEqual(edge, scaled(expected, dpi), delta=1, msg=look.places[key])

    def test_captions_and_arrows_grow_in_proportion(self):
        base = self.looks[96]
        for dpi in SCALES:
            for what, size in base.measures.items():
                with self.subTest(dpi=dpi, what=what):
                    self.assertGreater(size, 0, "nothing of it found at 96 dpi")
                    grown = self.looks[dpi].measures[what]
                    # Glyphs are drawn in whole pixels, from fonts that come
                    # in whole sizes: one pixel either way, or a tenth.
                    allowed = max(1.0, 0.1 * size * dpi / 96)
                    self.assertLessEqual(abs(grown - size * dpi / 96), allowed,
                                         "%d pixels at 96 dpi, %d at %d" % (size, grown, dpi))

    def test_each_window_has_the_screens_resolution_and_sharp_text(self):
        """The windows scale themselves: the system gives them the screen's
        resolution (GetDpiForWindow, 96 for a program that it stretches as
        a picture), and their text is drawn at that resolution, with edges
        as sharp as the font's, not blended by a stretched picture."""
        for dpi, look in self.looks.items():
            for window, told in look.dpis.items():
                with self.subTest(dpi=dpi, window=window):
                    self.assertEqual(told, dpi)
            for what, sharpness in look.edges.items():
                with self.subTest(dpi=dpi, what=what):
                    self.assertIsNotNone(sharpness, "nothing of it found")
                    self.assertGreaterEqual(sharpness, 0.9, "edges blended over more than a pixel")


if __name__ == "__main__":
    unittest.main()
