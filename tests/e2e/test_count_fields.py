"""The two count fields end to end: typing with the character filter and its
beep, the clipboard, Up and Down, the diagonal spin button held down with the
mouse, the hint, bringing the number into range when the focus leaves, and
Enter and Escape passing the number on as typed."""

import ctypes
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

WM_CHAR = 0x0102

SIMV, STROK = "ID_LengthField", "ID_CountField"
HINT = "Введи число от 1 до 1024"
FIRST_REPEAT_S, REPEAT_S = 0.4, 0.1


class BellCounter:
    """Counts the bells rung on the X display. Wine sounds MessageBeep as an
    X bell, which the XKB extension reports to every client that asks."""

    XKB_USE_CORE_KBD = 0x100
    XKB_BELL_NOTIFY_MASK = 1 << 8
    XKB_BELL_NOTIFY = 8
    XEVENT_SIZE = 192
    XKB_TYPE_OFFSET = 40  # of xkb_type in XkbAnyEvent, 64-bit layout

    def __init__(self):
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        x11.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise harness.HarnessError("cannot open the X display to listen for bells")
        opcode, self.event_base, error_base = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        if not x11.XkbQueryExtension(self.display, ctypes.byref(opcode), ctypes.byref(self.event_base),
                                     ctypes.byref(error_base), ctypes.byref(major), ctypes.byref(minor)):
            raise harness.HarnessError("the X server has no XKB extension")
        x11.XkbSelectEvents(self.display, self.XKB_USE_CORE_KBD, self.XKB_BELL_NOTIFY_MASK,
                            self.XKB_BELL_NOTIFY_MASK)
        x11.XSync(self.display, 0)
        self.rung = 0
        self._event = ctypes.create_string_buffer(self.XEVENT_SIZE)

    def count(self):
        self.x11.XSync(self.display, 0)
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, self._event)
            raw = self._event.raw
            kind = int.from_bytes(raw[0:4], "little")
            xkb_kind = int.from_bytes(raw[self.XKB_TYPE_OFFSET:self.XKB_TYPE_OFFSET + 4], "little")
            if kind == self.event_base.value and xkb_kind == self.XKB_BELL_NOTIFY:
                self.rung += 1
        return self.rung

    def close(self):
        self.x11.XCloseDisplay(self.display)


def grab(x, y, width, height):
    """Pixels of a screen rectangle as rows of (r, g, b)."""
    raw = harness.subprocess.run(
        ["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8", "rgb:-"],
        check=True, capture_output=True, timeout=30).stdout
    pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
    return [pixels[row * width:(row + 1) * width] for row in range(height)]


class CountFieldsTest(harness.E2ETestCase):

    # -- helpers ----------------------------------------------------------------

    def start(self, **kw):
        app = self.start_app(**kw)
        app.wait_focus("ID_DigitsBox")
        return app

    def bells(self):
        counter = BellCounter()
        self.addCleanup(counter.close)
        return counter

    def count(self, app, name):
        return app.count_text(name)

    def wait_count(self, app, name, text, what=None):
        app.wait_for(lambda: app.count_text(name) == text,
                     lambda: "%s to show %r (%s), it shows %r" % (name, text, what or "", app.count_text(name)))

    def field_sel(self, app, name):
        sel = app.insp.sel(app.count_edit(name))
        return sel["start"], sel["end"]

    def retype(self, app, name, text):
        """Enters the field with Tab, which selects its text, and types over
        it (or deletes it for an empty text); the focus stays in the field."""
        if app.focused() == name:
            app.key("shift+Tab")
            app.wait_for(lambda: app.focused() != name, "Shift+Tab to leave the field")
        app.tab_to(name)
        app.wait_for(lambda: self.field_sel(app, name) == (0, len(app.count_text(name))), "Tab to select all")
        if text:
            app.type(text)
        else:
            app.key("BackSpace")
        self.wait_count(app, name, text, "typed")

    def button_square(self, app, name):
        """The spin button in screen pixels: left, top and size of the square
        at the right end of the field's client area."""
        client = app.control(name)["client"]
        size = client["bottom"] - client["top"]
        return client["right"] - size, client["top"], size

    def button_point(self, app, name, x, y):
        left, top, _ = self.button_square(app, name)
        return left + x, top + y

    def halves(self, pixels):
        """The button's pixels split into its upper-left half (the diagonal
        included) and its lower-right half."""
        size = len(pixels)
        up = [pixels[y][x] for y in range(size) for x in range(size) if x + y < size]
        down = [pixels[y][x] for y in range(size) for x in range(size) if x + y >= size]
        return up, down

    def grab_button(self, app, name):
        left, top, size = self.button_square(app, name)
        return grab(left, top, size, size)

    def painted_button(self, app, name):
        """The button's pixels once it is painted (its upper half shows an
        edge and an arrow), else None."""
        pixels = self.grab_button(app, name)
        return pixels if len(set(self.halves(pixels)[0])) > 2 else None

    def settle(self, app, name):
        """Waits until the program has handled every key and mouse action sent
        so far. A Home or End goes after them; it puts the caret of the
        focused field where nothing else does (a step selects the whole
        text), and the program handles its input in the order it came."""
        app.wait_focus(name)
        if self.field_sel(app, name) == (0, 0):
            def at_end():
                length = len(app.count_text(name))
                return length > 0 and self.field_sel(app, name) == (length, length)
            app.key("End")
            app.wait_for(at_end, "End after the input before it")
        else:
            app.key("Home")
            app.wait_for(lambda: self.field_sel(app, name) == (0, 0), "Home after the input before it")

    def wait_generated(self, app, previous):
        def done():
            text = app.text("ID_OutputArea")
            return text != previous and app.focused() == "ID_OutputArea"
        app.wait_for(done, "the Generate command to run to its end")
        return app.text("ID_OutputArea")

    # -- typing -----------------------------------------------------------------

    def test_typing_takes_digits_and_signs_refuses_the_rest_with_a_beep(self):
        app = self.start()
        bells = self.bells()
        app.tab_to(SIMV)
        self.assertEqual(self.field_sel(app, SIMV), (0, 1), "Tab selects the whole text")
        app.type("2000")
        self.wait_count(app, SIMV, "2000")
        # A fifth character is not inserted: the BackSpace after it takes a zero.
        app.type("5")
        app.key("BackSpace")
        self.wait_count(app, SIMV, "200")
        app.key("BackSpace", "BackSpace", "BackSpace")
        self.wait_count(app, SIMV, "")
        self.assertEqual(bells.count(), 0, "accepted keys ring no bell")

        # Refused characters, each with the default beep; the digit after them shows they were handled.
        # A Cyrillic letter comes as the character a Russian keyboard sends
        # for its key: Wine 8 now and then drops one typed on a key that the
        # tests add to the X server's US keyboard.
        refused = "a. $xя"
        for rung, character in enumerate(refused, start=1):
            if character.isascii():
                app.type(character)
            else:
                app.insp.must("send %d %d %d 1" % (app.count_edit(SIMV), WM_CHAR, ord(character)))
            app.wait_for(lambda: bells.count() == rung,
                         lambda: "%d bells after %r, heard %d" % (rung, character, bells.count()))
        app.type("7")
        self.wait_count(app, SIMV, "7")
        # Signs anywhere, any number of times.
        app.key("Home")
        app.type("-")
        app.key("End")
        app.type("-+")
        self.wait_count(app, SIMV, "-7-+")
        time.sleep(0.3)
        self.assertEqual(bells.count(), len(refused), "no further bell")

        # Shift+Tab enters the field again with everything selected.
        app.key("Tab")
        app.wait_focus(STROK)
        app.key("shift+Tab")
        app.wait_focus(SIMV)
        self.assertEqual(self.field_sel(app, SIMV), (0, 4))
        # A mouse press in the text places the caret and selects nothing.
        app.key("Tab")
        app.wait_focus(STROK)
        edit = app.insp.info(app.count_edit(SIMV))
        harness.mouse_click(*harness.center(edit["rect"]))
        app.wait_focus(SIMV)
        start, end = self.field_sel(app, SIMV)
        self.assertEqual(start, end, "nothing selected")

    def test_paste_is_not_filtered_and_the_number_reaches_generate(self):
        app = self.start()
        app.click("ID_OtherBox")
        app.wait_for(lambda: app.enabled("ID_OtherField"), "otherField enabled")
        cases = [  # clipboard text, field text, text after leaving, password length read
            ("12ab", "12ab", "12ab", 1),
            ("$1F", "$1F", "$1F", 31),
            ("123456", "1234", "1024", 1024),
        ]
        memo = ""
        for clipboard, shown, left, length in cases:
            with self.subTest(clipboard=clipboard):
                # Copy from the other-characters field, paste into the count field.
                app.tab_to("ID_OtherField")
                app.key("End", "shift+Home")
                app.type(clipboard)
                app.key("shift+Home", "ctrl+c")
                app.wait_for(lambda: app.insp.clipboard()["text"] == clipboard, "the clipboard to hold the text")
                self.retype(app, STROK, "2")
                app.tab_to(SIMV)
                app.key("ctrl+v")
                self.wait_count(app, SIMV, shown, "pasted")
                app.key("Tab")
                app.wait_focus(STROK)
                self.assertEqual(self.count(app, SIMV), left)
                # Back in the field, Enter hands the value read to Generate.
                app.key("shift+Tab")
                app.wait_focus(SIMV)
                app.key("Return")
                memo = self.wait_generated(app, memo)
                self.assertEqual([len(line) for line in memo.split("\r\n")], [length, length])

    # -- stepping with the keys ---------------------------------------------------

    def test_up_and_down_keys_step_into_range(self):
        app = self.start()
        cases = [  # typed, key, shown
            ("1024", "Up", "1024"), ("1", "Down", "1"),
            ("", "Up", "2"), ("", "Down", "1"),
            ("2000", "Up", "1024"), ("2000", "Down", "1024"),
            ("0", "Up", "1"), ("0", "Down", "1"),
            ("+5", "Up", "6"), ("5-5", "Down", "1"),
        ]
        for typed, key, shown in cases:
            with self.subTest(typed=typed, key=key):
                self.retype(app, SIMV, typed)
                app.key(key)
                self.wait_count(app, SIMV, shown, key)
                self.assertEqual(app.focused(), SIMV)
        # 007 stays as typed when the focus leaves, and Up then gives 8.
        self.retype(app, SIMV, "007")
        app.key("Tab")
        app.wait_focus(STROK)
        self.assertEqual(self.count(app, SIMV), "007")
        app.key("shift+Tab", "Up")
        self.wait_count(app, SIMV, "8")

    def test_a_held_arrow_key_repeats_the_step(self):
        app = self.start()
        self.retype(app, STROK, "1")
        harness.set_key_repeat(True)
        harness.hold("Up")
        try:
            app.wait_for(lambda: int(app.count_text(STROK)) >= 5, "the held key to step on and on")
        finally:
            harness.release("Up")
            harness.set_key_repeat(False)

    # -- the spin button ---------------------------------------------------------

    def test_button_halves_meet_on_the_diagonal_which_steps_up(self):
        app = self.start()
        _, _, size = self.button_square(app, STROK)
        last = size - 1
        # The press moves the focus into the field and steps at once.
        harness.mouse_click(*self.button_point(app, STROK, 1, 1))
        self.wait_count(app, STROK, "11")
        app.wait_focus(STROK)
        points = [  # x, y in the square, step
            (0, last, +1), (last // 2, last - last // 2, +1), (last, 0, +1),  # the diagonal itself
            (1, last, -1), (last // 2 + 1, last - last // 2, -1), (last, 1, -1),  # just right of it
            (last, last, -1), (0, 0, +1),
        ]
        value = 11
        for x, y, step in points:
            with self.subTest(x=x, y=y):
                harness.mouse_click(*self.button_point(app, STROK, x, y))
                value += step
                self.wait_count(app, STROK, str(value))
        # The right and middle buttons do nothing on the upper half: a left
        # click on the lower half after them, handled after them, steps down
        # from where they left the number.
        for button in (3, 2):
            harness.mouse_click(*self.button_point(app, STROK, 1, 1), button=button)
        harness.mouse_click(*self.button_point(app, STROK, last, last))
        self.wait_count(app, STROK, str(value - 1), "unchanged by the right and middle buttons")

    @staticmethod
    def most_steps(held):
        """The most steps a press seen for no longer than `held` seconds makes:
        one at the press, one at 400 ms, then one per 100 ms. Timers never
        fire early, so this bound holds on any machine."""
        if held < FIRST_REPEAT_S:
            return 1
        return 2 + int((held - FIRST_REPEAT_S) / (REPEAT_S * 0.9))

    def test_held_button_repeats_draws_pressed_and_pauses_off_its_half(self):
        app = self.start()
        released = app.wait_for(lambda: self.painted_button(app, SIMV), "the spin button to be painted")
        released_up, released_down = self.halves(released)

        # A short press steps once: the repeat waits 400 ms. Pressed and
        # released in one go; on a busy machine xdotool itself may be held up
        # between the two, so the program can see a longer press than meant,
        # and the steps are bounded by the time it can have seen.
        point = self.button_point(app, SIMV, 2, 2)
        harness.mouse_move(*point)
        sent = time.monotonic()
        harness.xdotool("mousedown", 1, "mouseup", 1)
        app.wait_for(lambda: int(app.count_text(SIMV)) >= 6, "the press to step")
        self.settle(app, SIMV)
        self.assertLessEqual(int(self.count(app, SIMV)) - 5, self.most_steps(time.monotonic() - sent),
                             "a short press steps once")

        # Held: the upper half drawn pressed, the lower as before; the step
        # repeats, the first time no sooner than 400 ms after the press.
        self.retype(app, SIMV, "1")
        sent = time.monotonic()  # before the press: the program sees it later
        harness.mouse_down(*point)
        self.wait_count(app, SIMV, "2")
        def drawn_pressed():
            halves = self.halves(self.grab_button(app, SIMV))
            return halves if halves[0] != released_up else None
        pressed_up, pressed_down = app.wait_for(drawn_pressed, "the pressed half to be drawn pressed")
        self.assertEqual(pressed_down, released_down, "the other half is not")
        app.wait_for(lambda: int(app.count_text(SIMV)) >= 3, "the first repeat")
        self.assertGreaterEqual(time.monotonic() - sent, FIRST_REPEAT_S, "the first repeat waits 400 ms")
        app.wait_for(lambda: int(app.count_text(SIMV)) >= 6, "the step to repeat on and on")
        harness.mouse_up()
        self.settle(app, SIMV)
        held = time.monotonic() - sent  # the program saw no longer a press
        steps = int(self.count(app, SIMV)) - 1
        self.assertLessEqual(steps, self.most_steps(held), "held at most %.0f ms" % (held * 1000))
        app.wait_for(lambda: self.grab_button(app, SIMV) == released, "the button to be drawn released")
        self.assertEqual(int(self.count(app, SIMV)) - 1, steps, "released, the repeat ends")

        # Off the pressed half the repeat pauses and the button is drawn
        # released; back on it, the repeat goes on.
        self.retype(app, SIMV, "500")
        _, _, size = self.button_square(app, SIMV)
        down_point = self.button_point(app, SIMV, size - 3, size - 3)
        harness.mouse_down(*down_point)
        self.wait_count(app, SIMV, "499")
        harness.mouse_move(*point)
        self.settle(app, SIMV)  # the pointer has left the pressed half
        paused = self.count(app, SIMV)
        app.wait_for(lambda: self.grab_button(app, SIMV) == released, "the button to be drawn released")
        time.sleep(0.8)  # eight repeats' time: nothing may happen
        self.assertEqual(self.count(app, SIMV), paused, "no step while off the pressed half")
        harness.mouse_move(*down_point)
        app.wait_for(lambda: int(app.count_text(SIMV)) <= int(paused) - 2, "the repeat to go on")
        harness.mouse_up()

    def test_hint_shows_over_the_text_and_over_the_button(self):
        app = self.start()
        for where in ("text", "button"):
            with self.subTest(where=where):
                harness.mouse_move(10, 10)
                app.wait_for(lambda: not self.visible_tips(app), "no hint away from the field")
                if where == "text":
                    point = harness.center(app.insp.info(app.count_edit(SIMV))["rect"])
                else:
                    point = self.button_point(app, SIMV, 3, 3)
                harness.mouse_move(*point)
                tips = app.wait_for(lambda: self.visible_tips(app), "the hint to show")
                rect = tips[0]["rect"]
                self.assertLess(abs(rect["top"] - point[1]), 60, "the hint shows by the pointer")

    def visible_tips(self, app):
        """Visible tooltip windows of our copy of the program (they have no caption)."""
        return [w for w in app.own_windows("") if w["visible"] and w["class"].lower() == "tooltips_class32"]

    # -- leaving the field ---------------------------------------------------------

    def test_leaving_brings_only_numbers_out_of_range_into_range(self):
        app = self.start()
        cases = [  # typed, shown after leaving
            ("0", "1"), ("-5", "1"), ("2000", "1024"), ("1024", "1024"), ("007", "007"),
            ("+5", "+5"), ("", ""), ("-", "-"), ("5-5", "5-5"),
        ]
        leave_by = ["Tab", "shift+Tab", "click"]
        for i, (typed, shown) in enumerate(cases):
            how = leave_by[i % len(leave_by)]
            with self.subTest(typed=typed, leave=how):
                self.retype(app, SIMV, typed)
                if how == "click":
                    app.click("ID_SaveBox")
                    app.wait_focus("ID_SaveBox")
                else:
                    app.key(how)
                    app.wait_focus(STROK if how == "Tab" else "ID_OtherBox")
                self.assertEqual(self.count(app, SIMV), shown)

    # -- Enter and Escape ------------------------------------------------------------

    def test_enter_hands_generate_the_number_as_typed_and_a_click_brought_into_range(self):
        cases = [  # field, typed, by, lines, length, shown afterwards
            (STROK, "0", "Return", 0, None, "1"),
            (STROK, "0", "click", 1, 5, "1"),
            (SIMV, "-5", "Return", 10, 0, "1"),
            (SIMV, "-5", "click", 10, 1, "1"),
            (SIMV, "2000", "Return", 10, 1024, "1024"),  # above 1024 capped by the command
        ]
        app = self.start()
        memo = ""
        for field, typed, by, lines, length, shown in cases:
            with self.subTest(field=field, typed=typed, by=by):
                self.retype(app, SIMV, "5")
                self.retype(app, STROK, "10")
                self.retype(app, field, typed)
                if by == "click":
                    app.click("ID_GenerateButton")
                else:
                    app.key(by)
                if lines == 0:
                    app.wait_focus("ID_OutputArea")
                    self.assertEqual(app.text("ID_OutputArea"), "", "no password for a count of 0")
                    memo = ""
                else:
                    memo = self.wait_generated(app, memo)
                    got = memo.split("\r\n")
                    self.assertEqual(len(got), lines)
                    self.assertEqual({len(line) for line in got}, {length})
                self.assertEqual(self.count(app, field), shown, "brought into range once the focus left")

    def test_escape_in_the_field_stores_the_number_as_typed(self):
        for close_by, stored in (("Escape", b"2000"), ("click", b"1024")):
            with self.subTest(close_by=close_by):
                app = self.start()
                try:
                    app.click("ID_SaveBox")
                    self.retype(app, SIMV, "2000")
                    if close_by == "click":
                        app.click("ID_CloseButton")
                    else:
                        app.key(close_by)
                    self.assertEqual(app.wait_exit(), 0)
                    with open(app.ini_path, "rb") as f:
                        saved = f.read()
                finally:
                    app.dispose()
                self.assertIn(b"\r\nKSimv=" + stored + b"\r\n", saved)


if __name__ == "__main__":
    unittest.main()
