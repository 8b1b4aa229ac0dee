"""The main window end to end: the real program under Wine, real key presses
and clicks through xdotool, its state read from outside by the inspector."""

import os
import re
import string
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import TITLE  # noqa: E402

DIGITS = string.digits
LATIN_SMALL = string.ascii_lowercase
RUSSIAN_SMALL = bytes(range(0xE0, 0x100)).decode("cp1251")
RUSSIAN_CAPITAL = bytes(range(0xC0, 0xE0)).decode("cp1251")

# The other-characters field's default: 31 characters of code page 1251.
DEFAULT_OTHER = bytes([
    0x40, 0x23, 0x24, 0x25, 0x26, 0xB9, 0x28, 0x29, 0x5B, 0x5D, 0x7B, 0x7D, 0x3D, 0x2B, 0x2D, 0x2A,
    0x2F, 0x7C, 0x5C, 0x60, 0x7E, 0x22, 0x27, 0x5E, 0x21, 0x3F, 0x2E, 0x2C, 0x3A, 0x3B, 0x5F,
]).decode("cp1251")

# The registered clipboard formats that keep a copy out of Windows' clipboard
# history, the cloud clipboard and clipboard monitors, and the value each holds.
KEPT_OUT_OF_HISTORY = {
    "ExcludeClipboardContentFromMonitorProcessing": 0,
    "CanIncludeInClipboardHistory": 0,
    "CanUploadToCloudClipboard": 0,
}
CF_UNICODETEXT = 13

HELP_TITLE = "Помощь"
NO_GROUP = "Выбери символы пароля!"
POOL_TOO_SHORT = "Возможное число символов меньше требуемого!"

# The focus order, otherField included (it is skipped while disabled).
FOCUS_ORDER = ["ID_DigitsBox", "ID_LatinSmallBox", "ID_LatinCapitalBox", "ID_RussianSmallBox", "ID_RussianCapitalBox", "ID_NoRepeatsBox", "ID_OtherBox",
               "ID_OtherField", "ID_LengthField", "ID_CountField", "ID_SaveBox", "ID_OutputArea",
               "ID_GenerateButton", "ID_HelpButton", "ID_CloseButton"]
BUTTONS = ["ID_GenerateButton", "ID_HelpButton", "ID_CloseButton"]
CHECK_BOXES = ["ID_DigitsBox", "ID_LatinSmallBox", "ID_LatinCapitalBox", "ID_RussianSmallBox", "ID_RussianCapitalBox", "ID_NoRepeatsBox", "ID_OtherBox", "ID_SaveBox"]

# Captions and initial texts, as the window shows them.
CAPTIONS = {
    "ID_CharactersGroup": "Символы пароля",
    "ID_DigitsBox": "цифры  ( 0 - 9 )",
    "ID_LatinSmallBox": "лат строчные буквы  ( a - z )",
    "ID_LatinCapitalBox": "лат прописные буквы  ( A - Z )",
    "ID_RussianSmallBox": "рус строчные буквы  ( а - я )",
    "ID_RussianCapitalBox": "рус прописные буквы  ( А - Я )",
    "ID_NoRepeatsBox": "исключить повторы символов",
    "ID_OtherBox": "другие символы:",
    "ID_OtherField": DEFAULT_OTHER,
    "ID_CountsGroup": "Количество",
    "ID_LengthLabel": "количество \r\nсимволов \r\nв пароле",
    "ID_CountLabel": "количество \r\nпаролей",
    "ID_SaveGroup": "",
    "ID_SaveBox": "Сохранять настройки при выходе из программы",
    "ID_OutputArea": "",
    "ID_GenerateButton": "Генерировать",
    "ID_HelpButton": "Помощь",
    "ID_CloseButton": "Закрыть",
}

LOCALES = ["C", "ru_RU.UTF-8"]
# The system's message box labels its one button in the user's language:
# Latin "OK", or Cyrillic "ОК" under a Russian locale.
OK_BUTTON = (["OK"], ["ОК"])

NAVY = (0, 0, 128)
BLACK = (0, 0, 0)

BS_DEFPUSHBUTTON = 0x1
BS_TYPEMASK = 0xF


def next_in_order(name, other_enabled, step=1):
    order = [n for n in FOCUS_ORDER if other_enabled or n != "ID_OtherField"]
    return order[(order.index(name) + step) % len(order)]


def locale_installed(lang):
    if lang == "C":
        return True
    out = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower()
    return lang.lower().replace("utf-8", "utf8") in out.split()


class MainWindowTest(harness.E2ETestCase):

    # -- helpers --------------------------------------------------------------

    def start(self, **kw):
        app = self.start_app(**kw)
        app.wait_focus("ID_DigitsBox")
        return app

    def wait_generated(self, app, previous=None):
        """Waits until a Generate command has run to its end (its output
        differs from previous, the focus is in outputArea and the caret, set
        last, is at the start) and returns the text."""
        def done():
            text = app.text("ID_OutputArea")
            if text == previous or not text or app.focused() != "ID_OutputArea":
                return None
            sel = app.sel("ID_OutputArea")
            return text if (sel["start"], sel["end"]) == (0, 0) else None
        return app.wait_for(done, "the Generate command to fill outputArea")

    def assert_passwords(self, text, count, length, alphabet):
        self.assertFalse(text.endswith("\r\n"), "no line break after the last password")
        lines = text.split("\r\n")
        self.assertEqual(len(lines), count, text)
        for line in lines:
            self.assertEqual(len(line), length, repr(line))
            self.assertTrue(set(line) <= set(alphabet), "%r holds characters outside the pool" % line)
        self.assertNotIn("\n", text.replace("\r\n", ""))
        self.assertNotIn("\r", text.replace("\r\n", ""))

    def assert_caret_at_start(self, app):
        sel = app.sel("ID_OutputArea")
        self.assertEqual((sel["start"], sel["end"], sel["first_visible"]), (0, 0, 0))

    def settle(self, app, at, other_enabled=False):
        """Presses Tab and waits until the focus has moved on from `at`: keys
        are handled in order, so everything pressed before has been handled."""
        app.key("Tab")
        app.wait_focus(next_in_order(at, other_enabled))

    def assert_nothing_pressed(self, app, memo_before):
        self.assertTrue(app.running(), "the program must keep running")
        self.assertEqual(app.dialogs(), [], "no message box")
        self.assertEqual([w for w in app.own_windows(HELP_TITLE) if w["visible"]], [], "no help window")
        self.assertEqual(app.text("ID_OutputArea"), memo_before, "no Generate command")

    def check_other(self, app):
        """Checks CB_O with the keyboard (the focus ends on CB_O)."""
        app.tab_to("ID_OtherBox")
        app.key("space")
        app.wait_for(lambda: app.checked("ID_OtherBox") and app.enabled("ID_OtherField"), "otherField enabled")

    def close_and_expect_exit(self, app):
        self.assertEqual(app.wait_exit(), 0)

    # -- first show -------------------------------------------------------------

    def test_first_show_in_each_locale(self):
        """Initial state without a settings file, and every caption readable,
        both under the C locale and a Russian one."""
        for lang in LOCALES:
            with self.subTest(lang=lang):
                self.assertTrue(locale_installed(lang), "%s is not installed: run tools/install-deps.sh" % lang)
                app = self.start(lang=lang)
                self.assertEqual(app.info()["text"], TITLE)
                self.assertFalse(os.path.exists(app.ini_path), "first show must not write the settings")
                for name, caption in CAPTIONS.items():
                    self.assertEqual(app.text(name), caption, name)
                checked = {n: app.checked(n) for n in CHECK_BOXES}
                self.assertEqual(checked, {n: n in ("ID_DigitsBox", "ID_LatinSmallBox") for n in CHECK_BOXES})
                self.assertFalse(app.enabled("ID_OtherField"))
                self.assertEqual(len(app.text("ID_OtherField")), 31)
                self.assertEqual((app.count_text("ID_LengthField"), app.count_text("ID_CountField")), ("5", "10"))
                self.assertEqual(app.focused(), "ID_DigitsBox")
                self.assertEqual(app.control("ID_GenerateButton")["style"] & BS_TYPEMASK, BS_DEFPUSHBUTTON)
                # Russian letters drawn into outputArea arrive as Russian letters.
                app.click("ID_DigitsBox")
                app.click("ID_LatinSmallBox")
                app.click("ID_RussianSmallBox")
                app.click("ID_RussianCapitalBox")
                app.wait_for(lambda: [app.checked(n) for n in ("ID_DigitsBox", "ID_LatinSmallBox", "ID_RussianSmallBox", "ID_RussianCapitalBox")]
                             == [False, False, True, True], "only the Russian groups checked")
                app.key("Return")
                self.assert_passwords(self.wait_generated(app, ""), 10, 5, RUSSIAN_SMALL + RUSSIAN_CAPITAL)
                app.key("Escape")
                self.close_and_expect_exit(app)

    def test_button_captions_are_navy_in_each_locale(self):
        """The three captions on the screen, after a Generate: navy (0, 0, 128),
        never the black of an ordinary push button."""
        for lang in LOCALES:
            with self.subTest(lang=lang):
                app = self.start(lang=lang)
                app.key("Return")
                self.wait_generated(app, "")
                with tempfile.TemporaryDirectory() as d:
                    png = harness.screenshot(os.path.join(d, "main.png"))
                    for name in BUTTONS:
                        rect = app.control(name)["rect"]
                        inside = {"left": rect["left"] + 4, "top": rect["top"] + 4,
                                  "right": rect["right"] - 4, "bottom": rect["bottom"] - 4}
                        found = harness.colours_in(png, inside)
                        self.assertGreater(found.get(NAVY, 0), 40, name)
                        self.assertNotIn(BLACK, found, name)
                app.key("Escape")
                self.close_and_expect_exit(app)

    def test_window_centred_on_the_desktop_with_its_client_size(self):
        app = self.start()
        info, m = app.info(), app.insp.metrics()
        rect, client = info["rect"], info["client"]
        self.assertEqual((client["right"] - client["left"], client["bottom"] - client["top"]), (392, 425))
        width, height = rect["right"] - rect["left"], rect["bottom"] - rect["top"]
        self.assertEqual((rect["left"], rect["top"]),
                         ((m["virtual_width"] - width) // 2, (m["virtual_height"] - height) // 2))

    # -- Enter ------------------------------------------------------------------

    def test_enter_at_once_generates_ten_passwords_of_five(self):
        app = self.start()
        app.key("Return")
        text = self.wait_generated(app, "")
        self.assert_passwords(text, 10, 5, DIGITS + LATIN_SMALL)
        self.assert_caret_at_start(app)
        self.assertEqual(app.count_text("ID_LengthField"), "5")

    def test_enter_elsewhere_presses_generate(self):
        """Enter on a check box, in otherField, in a count field, in outputArea and
        on the Generate button runs the Generate command and inserts nothing."""
        pool_with_other = DIGITS + LATIN_SMALL + DEFAULT_OTHER
        cases = [  # where the focus is, check CB_O first, pool
            ("ID_LatinCapitalBox", False, DIGITS + LATIN_SMALL),
            ("ID_SaveBox", False, DIGITS + LATIN_SMALL),
            ("ID_OtherBox", True, pool_with_other),
            ("ID_OtherField", True, pool_with_other),
            ("ID_LengthField", False, DIGITS + LATIN_SMALL),
            ("ID_CountField", False, DIGITS + LATIN_SMALL),
            ("ID_GenerateButton", False, DIGITS + LATIN_SMALL),
        ]
        for where, other, pool in cases:
            with self.subTest(focus=where):
                app = self.start()
                if other:
                    self.check_other(app)
                app.tab_to(where)
                app.key("Return")
                self.assert_passwords(self.wait_generated(app, ""), 10, 5, pool)
                self.assert_caret_at_start(app)
                self.assertEqual(app.text("ID_OtherField"), DEFAULT_OTHER)
                self.assertEqual((app.count_text("ID_LengthField"), app.count_text("ID_CountField")), ("5", "10"))
                app.key("Escape")
                self.close_and_expect_exit(app)

    def test_a_quick_second_click_on_generate_generates_again(self):
        """A click soon after the one before, at the same point (within the
        double-click time), presses the button all the same."""
        app = self.start()
        point = harness.center(app.control("ID_GenerateButton")["rect"])
        harness.mouse_click(*point)
        first = self.wait_generated(app, "")
        harness.mouse_click(*point)
        self.assert_passwords(self.wait_generated(app, first), 10, 5, DIGITS + LATIN_SMALL)

    def test_enter_in_memo_generates_anew_without_a_line_break(self):
        app = self.start()
        app.key("Return")
        first = self.wait_generated(app, "")
        app.type("XYZ")  # not in the pool: gone once the command has run again
        app.wait_for(lambda: app.text("ID_OutputArea") == "XYZ" + first, "typing into outputArea")
        app.key("Return")
        second = self.wait_generated(app, "XYZ" + first)
        self.assert_passwords(second, 10, 5, DIGITS + LATIN_SMALL)
        self.assert_caret_at_start(app)

    def test_enter_on_help_shows_the_help_window(self):
        app = self.start()
        app.tab_to("ID_HelpButton")
        app.key("Return")
        help_window = app.wait_for(lambda: [w for w in app.own_windows(HELP_TITLE) if w["visible"]],
                                   "the help window")[0]
        self.assertEqual(help_window["text"], HELP_TITLE)
        self.assertEqual(app.text("ID_OutputArea"), "", "Enter on Help does not generate")
        self.assertTrue(app.running())

    def test_enter_on_close_closes(self):
        app = self.start()
        app.tab_to("ID_CloseButton")
        app.key("Return")
        self.close_and_expect_exit(app)

    def test_enter_with_a_modifier_presses_no_button(self):
        cases = [(where, mod) for where in ("ID_DigitsBox", "ID_OtherField", "ID_CountField",
                                             "ID_GenerateButton", "ID_HelpButton", "ID_CloseButton")
                 for mod in ("shift", "ctrl", "alt")]
        app = self.start()
        self.check_other(app)
        for where, mod in cases:
            with self.subTest(focus=where, modifier=mod):
                app.tab_to(where)
                app.key(mod + "+Return")
                self.settle(app, where, other_enabled=True)
                self.assert_nothing_pressed(app, "")
                self.assertEqual(app.text("ID_OtherField"), DEFAULT_OTHER)

    def test_shift_enter_in_memo_starts_no_line_and_no_command(self):
        app = self.start()
        app.key("Return")
        text = self.wait_generated(app, "")
        app.key("shift+Return")
        app.type("Q")  # handled after Shift+Enter: lands at the caret, position 0
        app.wait_for(lambda: app.text("ID_OutputArea") != text, "typing into outputArea")
        self.assertEqual(app.text("ID_OutputArea"), "Q" + text)
        self.assertTrue(app.running())
        self.assertEqual(app.dialogs(), [])

    # -- the passwords ------------------------------------------------------------

    def test_two_commands_in_quick_succession_give_different_lists(self):
        """Generate pressed again as soon as its first list is in, well within
        the same second on a machine that is not loaded: the passwords come
        from the system's generator, not from the time of day."""
        app = self.start()
        started = time.monotonic()
        app.key("Return")
        first = self.wait_generated(app, "")
        first_in = time.monotonic()
        # End moves the caret off the start, so that the second command's end
        # state shows even if its list were the same.
        app.key("End")
        app.wait_for(lambda: app.sel("ID_OutputArea")["start"] == 5, "the caret at the end of the first line")
        app.key("Return")
        second = app.wait_for(lambda: app.text("ID_OutputArea") if app.sel("ID_OutputArea")["start"] == 0 else None,
                              "the second command to finish")
        second_in = time.monotonic()
        self.assert_passwords(second, 10, 5, DIGITS + LATIN_SMALL)
        self.assertNotEqual(second, first, "the same ten passwords twice, %.3f s and %.3f s after the first press"
                            % (first_in - started, second_in - started))

    def test_a_copy_of_the_passwords_is_kept_out_of_clipboard_history(self):
        """Ctrl+C in the output area puts the passwords on the clipboard as
        text, and the three formats that Windows reads to leave them out of
        clipboard history, the cloud clipboard and clipboard monitors, each a
        DWORD 0, as another program reads them."""
        app = self.start()
        app.key("Return")
        text = self.wait_generated(app, "")
        app.key("ctrl+a", "ctrl+c")
        clipboard = app.wait_for(lambda: (lambda c: c if c["text"] == text else None)(app.insp.clipboard()),
                                 "the clipboard to hold the passwords")
        formats = {f["name"]: f for f in clipboard["formats"]}
        self.assertIn(CF_UNICODETEXT, [f["id"] for f in clipboard["formats"]])
        for name, value in KEPT_OUT_OF_HISTORY.items():
            self.assertIn(name, formats, "the clipboard holds %s" % sorted(formats))
            self.assertEqual(formats[name].get("dword"), value, name)

    # -- Escape -----------------------------------------------------------------

    def test_escape_anywhere_closes_the_program(self):
        for where in ["ID_DigitsBox", "ID_OtherBox", "ID_OtherField", "ID_LengthField", "ID_CountField", "ID_SaveBox",
                      "ID_OutputArea", "ID_GenerateButton", "ID_HelpButton", "ID_CloseButton"]:
            with self.subTest(focus=where):
                app = self.start()
                if where == "ID_OtherField":
                    self.check_other(app)
                app.tab_to(where)
                app.key("Escape")
                self.close_and_expect_exit(app)

    def test_escape_with_a_modifier_closes_nothing(self):
        app = self.start()
        self.check_other(app)
        for where in ["ID_DigitsBox", "ID_OtherField", "ID_LengthField", "ID_OutputArea", "ID_GenerateButton", "ID_CloseButton"]:
            with self.subTest(focus=where):
                app.tab_to(where)
                for mod in ("shift", "ctrl"):
                    app.key(mod + "+Escape")
                    self.settle(app, where, other_enabled=True)
                    self.assert_nothing_pressed(app, "")
                    app.key("shift+Tab")
                    app.wait_focus(where)

    # -- Tab order -----------------------------------------------------------

    def default_button(self, app):
        """The one button drawn as the default button (None if not one)."""
        drawn = [b for b in BUTTONS if app.control(b)["style"] & BS_TYPEMASK == BS_DEFPUSHBUTTON]
        return drawn[0] if len(drawn) == 1 else None

    def test_tab_order_both_ways_with_other_characters_off_and_on(self):
        """Tab and Shift+Tab walk the focus order around; a button with the
        focus is drawn as the default button, else Generate is."""
        for other in (False, True):
            with self.subTest(other_characters=other):
                app = self.start()
                start = "ID_DigitsBox"
                if other:
                    app.click("ID_OtherBox")
                    app.wait_for(lambda: app.enabled("ID_OtherField"), "otherField enabled by a click on CB_O")
                    start = "ID_OtherBox"
                app.wait_focus(start)
                cycle = len([n for n in FOCUS_ORDER if other or n != "ID_OtherField"])
                for key, step in (("Tab", 1), ("shift+Tab", -1)):
                    at = start
                    for _ in range(cycle):
                        app.key(key)
                        expected = next_in_order(at, other, step)
                        app.wait_focus(expected)
                        default = expected if expected in BUTTONS else "ID_GenerateButton"
                        app.wait_for(lambda: self.default_button(app) == default,
                                     lambda: "%s drawn as the default button, not %s"
                                     % (default, self.default_button(app)))
                        at = expected
                    self.assertEqual(at, start, "the order wraps around")
                app.key("Escape")
                self.close_and_expect_exit(app)

    # -- warnings ---------------------------------------------------------------

    def read_warning(self, app):
        box = app.read_dialog(app.wait_dialog()["hwnd"])
        rect, m = box["info"]["rect"], app.insp.metrics()
        centre = ((rect["left"] + rect["right"]) / 2, (rect["top"] + rect["bottom"]) / 2)
        self.assertLessEqual(abs(centre[0] - m["screen_width"] / 2), 1, "box centred across")
        self.assertLessEqual(abs(centre[1] - m["screen_height"] / 2), 1, "box centred down")
        self.assertFalse(app.info()["enabled"], "the main window takes no input while the box is open")
        return box

    def test_warnings_in_a_plain_message_box(self):
        cases = [  # warning, close key
            (NO_GROUP, "Return"), (NO_GROUP, "Escape"),
            (POOL_TOO_SHORT, "Return"), (POOL_TOO_SHORT, "Escape"),
        ]
        for warning, close_key in cases:
            with self.subTest(warning=warning, close=close_key):
                app = self.start()
                app.key("Return")
                before = self.wait_generated(app, "")
                if warning == NO_GROUP:
                    for box in ("ID_DigitsBox", "ID_LatinSmallBox"):
                        app.click(box)
                    app.wait_for(lambda: not app.checked("ID_DigitsBox") and not app.checked("ID_LatinSmallBox"),
                                 "both groups cleared")
                    app.key("Return")
                else:
                    app.click("ID_NoRepeatsBox")  # 36 characters, no repeats
                    app.wait_for(lambda: app.checked("ID_NoRepeatsBox"), "CB_Iskl checked")
                    app.tab_to("ID_LengthField")
                    app.key("End", "shift+Home")
                    app.type("37")
                    app.wait_for(lambda: app.count_text("ID_LengthField") == "37", "37 typed")
                    app.key("Return")
                box = self.read_warning(app)
                self.assertEqual((box["text"], box["icon"]), (warning, False))
                self.assertIn(box["buttons"], OK_BUTTON)
                self.assertEqual(box["info"]["text"], TITLE)
                app.key(close_key)
                app.wait_dialog_gone(box["hwnd"])
                if warning == NO_GROUP:
                    self.assertEqual(app.text("ID_OutputArea"), before, "the previous passwords stay")
                    at = app.focused()
                    self.assertEqual(at, "ID_LatinSmallBox", "the command does not move the focus")
                else:
                    app.wait_focus("ID_OutputArea")
                    self.assertEqual(app.text("ID_OutputArea"), "")
                    at = "ID_OutputArea"
                self.settle(app, at)
                self.assertTrue(app.running(), "closing the box leaves the program running")
                self.assertEqual(app.dialogs(), [])

    # -- closing ---------------------------------------------------------------

    def test_each_way_of_closing_ends_with_exit_code_0(self):
        def close_button_click(app):
            app.click("ID_CloseButton")

        def close_button_space(app):
            app.tab_to("ID_CloseButton")
            app.key("space")

        def escape(app):
            app.key("Escape")

        def alt_f4(app):
            app.key("alt+F4")

        def title_bar_close_button(app):
            harness.mouse_click(*app.title_bar_point("close"))

        def system_menu_close(app):
            harness.mouse_click(*app.title_bar_point("sysmenu"))
            app.wait_for(lambda: [w for w in app.insp.windows("") if w["class"] == "#32768"
                                  and w["visible"] and w["pid"] == app.pid], "the system menu")
            app.key("Up", "Up", "Return")  # Wine's system menu ends with Close, "About Wine"

        cases = [(close_button_click, None), (close_button_space, None), (escape, None), (alt_f4, None),
                 (title_bar_close_button, None), (system_menu_close, None),
                 (close_button_click, harness.SW_SHOWNORMAL), (escape, harness.SW_SHOWNORMAL)]
        for way, show in cases:
            with self.subTest(way=way.__name__, show=show):
                app = self.start(show=show)
                way(app)
                self.close_and_expect_exit(app)


if __name__ == "__main__":
    unittest.main()
