"""Start-up and shutdown of the real program: how it shows itself for each
show command, the end of a Windows session, two copies at once, and closing
with the help window open."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

WM_SYSCOMMAND = 0x0112
SC_RESTORE = 0xF120
WM_QUERYENDSESSION = 0x0011
WM_ENDSESSION = 0x0016
WM_CHAR = 0x0102
HELP_TITLE = "Помощь"


class StartupTest(harness.E2ETestCase):

    def send(self, app, message, wparam=0, lparam=0):
        return app.insp.ask("send %d %d %d %d" % (app.hwnd, message, wparam, lparam))

    def assert_centred(self, app):
        rect = app.info()["rect"]
        m = app.insp.metrics()
        width, height = rect["right"] - rect["left"], rect["bottom"] - rect["top"]
        self.assertEqual(rect["left"], max(0, (m["virtual_width"] - width) // 2))
        self.assertEqual(rect["top"], max(0, (m["virtual_height"] - height) // 2))

    def test_the_program_runs_the_code_of_its_flavour(self):
        """The suite tests the program it names, as the system sees it: the
        32-bit release's process runs an i386 image in a 32-bit prefix, so
        i386 code ran (natively or emulated); the 64-bit one an amd64 image,
        not under WoW64."""
        expected = {
            "win32": {"machine": "i386", "wow64": False, "system": "x86"},
            "win64": {"machine": "amd64", "wow64": False, "system": "amd64"},
        }[os.environ["VANTREL_WINE_ARCH"]]
        app = self.start_app()
        process = app.insp.process(app.pid)
        self.assertEqual({key: process[key] for key in expected}, expected)
        self.assertTrue(process["image"].lower().endswith(os.path.basename(app.exe).lower()), process["image"])

    def test_in_a_new_wine_prefix_it_takes_typed_text_generates_and_shows_its_help(self):
        """As a user who starts it from a file manager, in a Wine prefix with
        none of the project's settings and fonts, under a Russian locale: a
        digit followed by a Cyrillic letter typed, laid out and generated
        from, and the help text shown. In a new prefix Wine does not always
        take a Cyrillic letter from the tests' X keyboard, so д comes as the
        character that a Russian keyboard sends for its key."""
        ru = "ru_RU.UTF-8"
        harness.inspector(lang=ru, prefix=harness.NEW_PREFIX).metrics()  # the prefix and its server first
        app = self.start_app(lang=ru, prefix=harness.NEW_PREFIX)
        app.click("ID_OtherBox")
        app.wait_for(lambda: app.enabled("ID_OtherField"), "the other-characters field to be enabled")
        app.click("ID_OtherField")
        app.wait_focus("ID_OtherField")
        field = app.hwnd_of("ID_OtherField")
        before = app.text("ID_OtherField")
        app.key("End")
        app.type("1")
        app.wait_for(lambda: app.text("ID_OtherField") == before + "1", "the digit in the field")
        app.insp.must("send %d %d %d 1" % (field, WM_CHAR, ord("д")))
        app.wait_for(lambda: app.text("ID_OtherField") == before + "1д",
                     lambda: "the field to hold %r, not %r" % (before + "1д", app.text("ID_OtherField")))
        app.key("Return")
        app.wait_for(lambda: app.text("ID_OutputArea") != "", "the passwords")
        app.click("ID_HelpButton")
        helps = app.wait_for(lambda: [w for w in app.own_windows(HELP_TITLE) if w["visible"]], "the help window")
        help_text = [c for c in app.insp.tree(helps[0]["hwnd"]) if c["id"] == app.ids["ID_HelpText"]]
        self.assertIn("(от 1 до 1024)", app.insp.text(help_text[0]["hwnd"]))
        app.key("Escape")
        app.wait_for(lambda: not (app.insp.info(helps[0]["hwnd"]) or {}).get("visible"), "the help window to hide")
        self.assertTrue(app.running(), "the program runs on")

    def test_show_commands(self):
        cases = [
            # show command, minimised, maximised
            (harness.SW_SHOWNORMAL, False, False),
            (harness.SW_SHOWMAXIMIZED, False, True),
            (harness.SW_SHOWMINNOACTIVE, True, False),
            (harness.SW_SHOWMINIMIZED, False, False),  # any other command: a normal start
        ]
        for show, minimised, maximised in cases:
            with self.subTest(show=show):
                app = harness.App(show=show)
                self.addCleanup(app.dispose)
                app.start(activate=False, shown=not minimised)
                application = app.wait_for(app.app_window, "the application window")
                self.assertEqual(application["iconic"], minimised)
                if minimised:
                    # Only the taskbar button: the main window is not shown yet.
                    self.assertIsNone(app._own_window(visible=True))
                    # Restoring the taskbar button shows it normally, centred.
                    app.insp.must("send %d %d %d 0" % (application["hwnd"], WM_SYSCOMMAND, SC_RESTORE))
                    app.wait_main(activate=False)
                    self.assertFalse(app.info(application["hwnd"])["iconic"])
                info = app.info()
                self.assertFalse(info["iconic"])
                self.assertEqual(info["zoomed"], maximised)
                if not maximised:
                    self.assert_centred(app)
                app.activate()
                app.key("Escape")
                self.assertEqual(app.wait_exit(), 0)

    def test_end_of_session_ends_the_program(self):
        app = self.start_app()
        self.assertEqual(self.send(app, WM_QUERYENDSESSION)["result"], 1)
        # The session goes on after all: nothing happens.
        self.send(app, WM_ENDSESSION, 0)
        self.assertTrue(app.running())
        self.send(app, WM_ENDSESSION, 1)
        self.assertEqual(app.wait_exit(), 0)

    def test_a_second_copy_runs_independently(self):
        first = self.start_app()
        second = self.start_app()
        self.assertNotEqual(first.pid, second.pid)
        # Both lie in the same place, the newer on top: a click reaches it alone.
        second.click("ID_CloseButton")
        self.assertEqual(second.wait_exit(), 0)
        self.assertTrue(first.running())
        first.activate()
        first.key("Return")
        first.wait_for(lambda: first.text("ID_OutputArea"), "passwords in the first copy")
        first.key("Escape")
        self.assertEqual(first.wait_exit(), 0)

    def test_closing_the_main_window_while_help_is_shown_ends_the_program(self):
        app = self.start_app()
        app.click("ID_HelpButton")
        help_window = app.wait_dialog(HELP_TITLE)
        # Closing the help window keeps the program; Help shows the same window again.
        app.key("Escape")
        app.wait_dialog_gone(help_window["hwnd"])
        self.assertTrue(app.running())
        app.click("ID_HelpButton")
        self.assertEqual(app.wait_dialog(HELP_TITLE)["hwnd"], help_window["hwnd"])
        # The help window lies over the main window: drag it aside by its title
        # bar, click into the main window and press Escape there.
        x, y = app.title_bar_point("caption", help_window["hwnd"])
        harness.mouse_down(x, y)
        harness.mouse_move(x + 150, y + 20)
        harness.mouse_move(x + 300, y + 40)
        harness.mouse_up()
        app.wait_for(lambda: app.info(help_window["hwnd"])["rect"]["left"] > help_window["rect"]["left"] + 200,
                     "the help window to move aside")
        app.click("ID_DigitsBox")
        app.wait_focus("ID_DigitsBox")
        app.key("Escape")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
