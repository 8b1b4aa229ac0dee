"""The program's taskbar button belongs to its main window, so that the
button's thumbnail, Peek and Alt+Tab show the main window. Wine draws no
taskbar and no thumbnails: what the test reads is the taskbar's rule, applied
to what the system reports of the program's top-level windows from another
process (visible; unowned or WS_EX_APPWINDOW; not WS_EX_TOOLWINDOW)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120
HELP_TITLE = "Помощь"


class TaskbarTest(harness.E2ETestCase):

    def assert_only_the_main_windows_button(self, app, when):
        buttons = app.taskbar_windows()
        self.assertEqual([(w["hwnd"], w["text"]) for w in buttons], [(app.hwnd, harness.TITLE)], when)

    def test_the_main_window_alone_has_a_button(self):
        app = self.start_app()
        self.assert_only_the_main_windows_button(app, "at start")

        app.insp.must("send %d %d %d 0" % (app.hwnd, WM_SYSCOMMAND, SC_MINIMIZE))
        app.wait_for(lambda: app.info()["iconic"], "the main window minimised")
        self.assert_only_the_main_windows_button(app, "minimised")
        app.insp.must("send %d %d %d 0" % (app.hwnd, WM_SYSCOMMAND, SC_RESTORE))
        app.wait_for(lambda: not app.info()["iconic"] and app.info()["visible"], "the main window restored")
        self.assert_only_the_main_windows_button(app, "restored")

        app.click("ID_HelpButton")
        app.wait_for(lambda: [w for w in app.own_windows(HELP_TITLE) if w["visible"]], "the help window")
        self.assert_only_the_main_windows_button(app, "with help open")

    def test_a_minimised_start_shows_one_button_and_restoring_gives_it_to_the_main_window(self):
        app = harness.App(show=harness.SW_SHOWMINNOACTIVE)
        self.addCleanup(app.dispose)
        app.start(activate=False, shown=False)
        application = app.wait_for(app.app_window, "the application window")
        # Before the main window is first shown the button is the
        # application window's, as the only window of the program there is.
        self.assertEqual([w["hwnd"] for w in app.taskbar_windows()], [application["hwnd"]])
        app.insp.must("send %d %d %d 0" % (application["hwnd"], WM_SYSCOMMAND, SC_RESTORE))
        app.wait_main(activate=False)
        self.assert_only_the_main_windows_button(app, "restored after a minimised start")


if __name__ == "__main__":
    unittest.main()
