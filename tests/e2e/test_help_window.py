"""The help window of the real program, under a Russian locale as on Russian
Windows and under an English one: Help shows it in front, Escape and the
close button hide it, it comes back where it was left, it and the main window
come in front of each other, clicks on the header, and the two links handed
for real to Wine's shell, which passes them to stand-in handlers of ours."""

import os
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

HELP_TITLE = "Помощь"
RU = "ru_RU.UTF-8"
DATE = "февраль 2005"
WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120

HELP_LINES = [
    "",
    "",
    "",
    "",
    "",
    "     Программа предназначена для генерирования ",
    " одновременно нескольких паролей из случайных ",
    " символов.",
    "",
    "     Для генерирования паролей:",
    "     - Укажите символы, из которых должен состоять ",
    "       пароль.",
    "     - Укажите количество символов в пароле",
    "       (от 1 до 1024).",
    "     - Укажите количество выводимых на экран строк с ",
    "       паролями (от 1 до 1024).",
    "",
    "     После генерирования паролей любой из них можно ",
    " отредактировать в текстовом поле.",
    "",
    "     Понравившийся пароль выделяем мышкой дважды ",
    " щелкнув по нему левой кнопкой и копируем его в ",
    " буфер обмена через контекстное меню. Далее его ",
    " можно сохранить в текстовом файле или сразу ",
    " вставить в нужную программу.",
    "",
    "     Максимальное число символов в текстовом поле - ",
    " около 56 000, поэтому если одно из значений ",
    " (количество символов в пароле или количество ",
    " паролей) указано максимальным (1024), то дугое ",
    " значение при генерировании паролей будет принято ",
    " только около 52-54.",
    "",
    "     Для сохранения настроек до следующего запуска ",
    " программы поставьте флажок " + '"' + "Сохранять настройки ",
    " при выходе из программы" + '"' + ".",
    "",
    "",
    "     - - - ",
    "     Автор не несет ответственности за моральный и ",
    " материальный ущерб, связанный с использованием ",
    " данной программы.",
    "",
    "",
]

TEAL = (0, 128, 128)
YELLOW = (255, 255, 0)
AQUA = (0, 255, 255)
LIME = (0, 255, 0)

# Wine's shell runs winebrowser, which hands web targets to xdg-open and mail
# targets to xdg-email, found on the Unix PATH. These stand-ins write down
# what they were given.
HANDLER = """#!/bin/sh
printf '%%s %%s\\n' %s "$*" >> "$VANTREL_LINK_LOG"
"""
# What the stand-ins are given. Wine's shell hands the targets on in its
# canonical form: a slash after the host name, the blanks of the subject
# encoded.
SITE_CALL = "xdg-open http://www.vantrel-soft.example/"
MAIL_CALL = "xdg-email mailto:author@vantrel-soft.example?subject=Vantrel%20%20ver%201.1"


class HelpWindowTest(harness.E2ETestCase):
    LANG = RU

    def start(self):
        return self.start_app(lang=self.LANG)

    def show_help(self, app):
        """Clicks Help in the main window; returns the help window's handle."""
        app.click("ID_HelpButton")
        return app.wait_dialog(HELP_TITLE)["hwnd"]

    def controls(self, app, window):
        """ID_ name -> handle of the help window's controls."""
        by_id = {c["id"]: c["hwnd"] for c in app.insp.tree(window)}
        return {name: by_id[number] for name, number in app.ids.items() if number in by_id}

    def wait_focus_in(self, app, window, hwnd):
        app.wait_for(lambda: app.insp.focus(window)["focus"] == hwnd,
                     lambda: "focus on %d, but it is on %d" % (hwnd, app.insp.focus(window)["focus"]))

    def drag_by_title(self, app, window, dx, dy):
        x, y = app.title_bar_point("caption", window)
        harness.mouse_down(x, y)
        harness.mouse_move(x + dx // 2, y + dy // 2)
        harness.mouse_move(x + dx, y + dy)
        harness.mouse_up()

    def test_help_shows_the_window_in_front_with_its_texts(self):
        app = self.start()
        window = self.show_help(app)
        info = app.info(window)
        self.assertTrue(info["visible"])
        # Both windows are owned by the application window, neither by the other.
        application = app.app_window()
        self.assertIsNotNone(application, "the application window")
        self.assertEqual((info["owner"], app.info()["owner"]), (application["hwnd"], application["hwnd"]))
        self.assertEqual(app.insp.focus(window)["foreground"], window)
        c = self.controls(app, window)
        self.wait_focus_in(app, window, c["ID_HelpText"])

        # Centred on the desktop at its first showing, with a 392 x 423 client area.
        rect, client = info["rect"], info["client"]
        m = app.insp.metrics()
        width, height = rect["right"] - rect["left"], rect["bottom"] - rect["top"]
        self.assertEqual((rect["left"], rect["top"]), (max(0, (m["virtual_width"] - width) // 2),
                                                       max(0, (m["virtual_height"] - height) // 2)))
        self.assertEqual((client["right"] - client["left"], client["bottom"] - client["top"]), (392, 423))

        self.assertEqual(app.insp.text(c["ID_HelpText"]), "".join(line + "\r\n" for line in HELP_LINES))
        self.assertEqual(app.insp.text(c["ID_ProgramName"]), "Vantrel  ver 1.1")
        site = app.insp.text(c["ID_SiteLink"])
        self.assertNotEqual(site, site.lower(), "the web address shows in its own letter case")
        self.assertTrue(app.insp.text(c["ID_MailLink"]))
        credits = app.insp.text(c["ID_Credits"]).split("\r\n")
        self.assertEqual(credits[:3], ["", "", ""])
        self.assertRegex(credits[3], "^     \\S+ {20,}" + DATE + "$")
        if self.LANG == RU:  # the font of the design: the date 73 blanks after the place
            self.assertTrue(credits[3].endswith(" " * 73 + DATE))
        # The credit line fits the memo without wrapping: all four lines show.
        self.assertEqual(app.insp.sel(c["ID_Credits"])["lines"], 5)

    def test_escape_and_close_button_hide_it_and_help_brings_it_back_as_it_was(self):
        app = self.start()
        window = self.show_help(app)
        memo = self.controls(app, window)["ID_HelpText"]
        self.wait_focus_in(app, window, memo)

        # The user scrolls the text with the wheel and moves the window aside.
        centre = harness.center(app.info(memo)["rect"])
        harness.mouse_move(*centre)
        for _ in range(3):
            harness.xdotool("click", "5")
        app.wait_for(lambda: app.insp.sel(memo)["first_visible"] > 0, "the help text to scroll")
        before = app.info(window)["rect"]
        self.drag_by_title(app, window, 200, 60)
        app.wait_for(lambda: app.info(window)["rect"]["left"] >= before["left"] + 150, "the window to move")
        moved = app.info(window)["rect"]
        first_visible = app.insp.sel(memo)["first_visible"]

        def escape():
            app.key("Escape")

        def close_button():
            harness.mouse_click(*app.title_bar_point("close", window))

        for way in (escape, close_button):
            with self.subTest(way=way.__name__):
                way()
                app.wait_dialog_gone(window)
                self.assertTrue(app.running())
                self.assertTrue(app.info()["visible"], "the main window stays")
                self.assertIsNotNone(app.info(window), "hidden, not destroyed")

                self.assertEqual(self.show_help(app), window)
                self.assertEqual(app.info(window)["rect"], moved)
                self.assertEqual(app.insp.sel(memo)["first_visible"], first_visible)
                self.wait_focus_in(app, window, memo)
                self.assertEqual(app.insp.focus(window)["foreground"], window)

    def test_clicks_on_the_header_leave_the_focus_in_the_help_text(self):
        app = self.start()
        window = self.show_help(app)
        c = self.controls(app, window)
        memo = c["ID_HelpText"]
        self.wait_focus_in(app, window, memo)
        app.key("ctrl+End")  # moves the caret, so that a stray click would show in the selection
        app.wait_for(lambda: app.insp.sel(memo)["start"] > 0, "the caret to move to the end")
        sel = app.insp.sel(memo)
        # Where Left takes the caret from there: after a click, a Left shows
        # that the click has been handled (keys are handled after it) and left
        # the caret and the focus where they were.
        def moved():
            now = app.insp.sel(memo)
            return now if now != sel else None
        app.key("Left")
        after_left = app.wait_for(moved, "Left to move the caret")
        app.key("Right")
        app.wait_for(lambda: app.insp.sel(memo) == sel, "Right to put the caret back")

        # The credit memo, left of the labels, and the program's name.
        credit = app.info(c["ID_Credits"])["rect"]
        name = harness.center(app.info(c["ID_ProgramName"])["rect"])
        for what, point in [("credit memo", (credit["left"] + 20, credit["top"] + 20)), ("program name", name)]:
            with self.subTest(click=what):
                harness.mouse_click(*point)
                app.key("Left")
                app.wait_for(lambda: app.insp.sel(memo) != sel, "Left after the click to move the caret")
                self.wait_focus_in(app, window, memo)
                self.assertEqual(app.insp.sel(memo), after_left)
                app.key("Right")
                app.wait_for(lambda: app.insp.sel(memo) == sel, "Right to put the caret back")
                self.assertTrue(app.info(window)["visible"])
                self.assertEqual([w["hwnd"] for w in app.dialogs(HELP_TITLE)], [window])
                self.assertEqual(app.dialogs(), [], "no other window opens")

    def test_help_pressed_twice_leaves_one_window_in_front(self):
        app = self.start()
        window = self.show_help(app)
        # It lies over the main window, Help included: move it aside, bring
        # the main window in front and press Help there again, the help
        # window shown behind it.
        self.drag_by_title(app, window, 0, 300)
        app.wait_for(lambda: app.info(window)["rect"]["top"] > app.info()["rect"]["top"] + 200, "the window to move")
        app.click("ID_DigitsBox")
        app.wait_for(lambda: app.insp.focus(app.hwnd)["foreground"] == app.hwnd, "the main window in front")
        app.tab_to("ID_HelpButton")
        app.key("space")
        app.wait_for(lambda: app.insp.focus(window)["foreground"] == window, "the help window in front again")
        self.assertEqual([w["hwnd"] for w in app.dialogs(HELP_TITLE)], [window])
        self.assertTrue(app.info()["visible"], "the main window stays")

    def test_either_window_comes_in_front_and_minimising_takes_both(self):
        app = self.start()
        window = self.show_help(app)
        # Moved down, the help window leaves the top of the main window free to click.
        self.drag_by_title(app, window, 0, 300)
        app.wait_for(lambda: app.info(window)["rect"]["top"] > app.info()["rect"]["top"] + 200, "the window to move")
        help_text = self.controls(app, window)["ID_HelpText"]
        clicks = [("main window", app.hwnd, lambda: app.click("ID_CountsGroup")),
                  ("help window", window, lambda: harness.mouse_click(*harness.center(app.info(help_text)["rect"])))]
        for name, front, click in clicks + clicks[:1]:
            with self.subTest(front=name):
                back = window if front == app.hwnd else app.hwnd
                click()
                app.wait_for(lambda: app.insp.focus(front)["foreground"] == front, "the %s in front" % name)
                # Activated first, then restacked: wait for the stacking too.
                app.wait_for(lambda: app.info(front)["z"] < app.info(back)["z"], "the %s above the other" % name)
                self.assertTrue(app.info(back)["visible"])

        # The main window's minimise button minimises the program to the main
        # window's taskbar button, the help window with it; restoring the
        # button brings back both windows.
        app.insp.must("send %d %d %d 0" % (app.hwnd, WM_SYSCOMMAND, SC_MINIMIZE))
        app.wait_for(lambda: app.info(app.hwnd)["iconic"], "the program to be minimised")
        self.assertFalse(app.info(window)["visible"])
        app.insp.must("send %d %d %d 0" % (app.hwnd, WM_SYSCOMMAND, SC_RESTORE))
        app.wait_for(lambda: not app.info(app.hwnd)["iconic"] and app.info(window)["visible"], "both windows back")
        self.assertTrue(app.info(app.hwnd)["visible"])
        self.assertTrue(app.running())

    def test_header_paints_over_the_top_of_the_help_text(self):
        app = self.start()
        window = self.show_help(app)
        c = self.controls(app, window)
        memo = c["ID_HelpText"]
        self.wait_focus_in(app, window, memo)
        client = app.info(window)["client"]
        credit = app.info(c["ID_Credits"])["rect"]
        # Inside the credit memo's border, left of the labels: nothing but its own background.
        plain = {"left": credit["left"] + 2, "top": credit["top"] + 2, "right": credit["left"] + 60,
                 "bottom": credit["top"] + 40}
        labels = [("ID_ProgramName", AQUA), ("ID_SiteLink", LIME), ("ID_MailLink", LIME)]

        with tempfile.TemporaryDirectory() as d:
            for scrolled in (False, True):
                with self.subTest(scrolled=scrolled):
                    if scrolled:
                        # The text passes under the header, which stays where it is.
                        app.key("ctrl+End")
                        app.wait_for(lambda: app.insp.sel(memo)["first_visible"] > 5, "the help text to scroll")
                    app.insp.text(window)
                    png = harness.screenshot(os.path.join(d, "help.png"))
                    for name, colour in labels:
                        found = harness.colours_in(png, app.info(c[name])["rect"])
                        self.assertIn(colour, found, name)
                        self.assertIn(TEAL, found, name)
                        self.assertNotIn(YELLOW, found, name)
                    self.assertEqual(set(harness.colours_in(png, plain)), {TEAL})
                    below = {"left": client["left"] + 10, "top": credit["bottom"] + 2, "right": client["left"] + 360,
                             "bottom": client["bottom"] - 10}
                    text = harness.colours_in(png, below)
                    self.assertIn(YELLOW, text, "the help text shows below the header")
                    self.assertIn(TEAL, text)

    def test_links_reach_the_shells_handlers(self):
        with tempfile.TemporaryDirectory() as d:
            log = os.path.join(d, "links.log")
            app = self.start_with_handlers(d, log)
            window = self.show_help(app)
            c = self.controls(app, window)
            for name, line in [("ID_SiteLink", SITE_CALL), ("ID_MailLink", MAIL_CALL)]:
                with self.subTest(link=name):
                    count = len(self.logged(log))
                    # The hint of the link clicked before may show over this
                    # one for a while (a click there would land on it).
                    app.click_window(c[name], timeout=30)
                    app.wait_for(lambda: len(self.logged(log)) > count, "the shell to call a handler", timeout=30)
                    self.assertEqual(self.logged(log)[count:], [line])
            self.assertTrue(app.info(window)["visible"])

    def start_with_handlers(self, folder, log):
        """Starts the program with stand-ins for the handlers of web and mail
        targets in folder; they write what they are given to log."""
        for handler in ("xdg-open", "xdg-email"):
            path = os.path.join(folder, handler)
            with open(path, "w") as f:
                f.write(HANDLER % handler)
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        saved = dict(os.environ)
        os.environ["PATH"] = folder + os.pathsep + os.environ.get("PATH", "")
        os.environ["VANTREL_LINK_LOG"] = log
        try:
            return self.start()
        finally:
            os.environ.clear()
            os.environ.update(saved)

    def logged(self, log):
        if not os.path.exists(log):
            return []
        with open(log, encoding="utf-8") as f:
            return f.read().splitlines()


class HelpWindowEnglishTest(HelpWindowTest):
    """The same under the C locale, as on an English Windows, where MS Sans
    Serif has no Cyrillic letters and the header gets a wider font."""
    LANG = "C"


if __name__ == "__main__":
    unittest.main()
