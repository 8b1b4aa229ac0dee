"""The settings file Vantrel.ini with the real program: what a close writes,
what the next start brings back, a folder or file that refuses writing, the
end of a Windows session, and stored texts as the window shows them."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

WM_ENDSESSION = 0x0016
LOCALES = ("C", "ru_RU.UTF-8")  # Windows ANSI code page 1252, then 1251
# Each box's settings key and the control that shows it.
BOX_IDS = {"CB_N": "ID_DigitsBox", "CB_LS": "ID_LatinSmallBox", "CB_LB": "ID_LatinCapitalBox",
           "CB_RS": "ID_RussianSmallBox", "CB_RB": "ID_RussianCapitalBox", "CB_Iskl": "ID_NoRepeatsBox",
           "CB_O": "ID_OtherBox", "CB_S": "ID_SaveBox"}
BOXES = tuple(BOX_IDS)
# Every character of code page 1251 that a one-line field can hold.
EVERY_CP1251 = bytes(b for b in range(0x20, 0x100) if b != 0x98)


def ini(*lines):
    """A settings file: the section Option with these key lines (bytes)."""
    return b"[Option]\r\n" + b"".join(line + b"\r\n" for line in lines)


class SettingsTest(harness.E2ETestCase):

    # -- helpers ----------------------------------------------------------------

    def close_and_wait(self, app):
        app.click("ID_CloseButton")
        self.assertEqual(app.wait_exit(), 0)

    def file_bytes(self, app):
        with open(app.ini_path, "rb") as f:
            return f.read()

    def state(self, app):
        """Everything of the window that the settings file keeps."""
        return {
            **{box: app.checked(BOX_IDS[box]) for box in BOXES},
            "KSimv": app.count_text("ID_LengthField"),
            "KStrok": app.count_text("ID_CountField"),
            "Other": app.text("ID_OtherField"),
            "Other enabled": app.enabled("ID_OtherField"),
        }

    def write_protect(self, path):
        """Makes a folder or file refuse writing, also to root, until the end
        of the test. In the emulation's user namespace, where chattr is
        refused, the helper outside it sets the flag."""
        if os.environ.get("VANTREL_WRITE_PROTECT"):
            self.assertEqual(harness.write_protect("+i", path), "ok")
            self.addCleanup(harness.write_protect, "-i", path)
        elif os.geteuid() == 0:
            done = subprocess.run(["chattr", "+i", path], capture_output=True, text=True)
            if done.returncode != 0:
                self.skipTest("cannot write-protect %s here: %s" % (path, done.stderr.strip()))
            self.addCleanup(subprocess.run, ["chattr", "-i", path])
        else:
            mode = os.stat(path).st_mode
            os.chmod(path, 0o555 if os.path.isdir(path) else 0o444)
            self.addCleanup(os.chmod, path, mode)

    def tab_to(self, app, name):
        """Presses Tab until the control with that ID_ name has the focus."""
        for _ in range(len(app.ids)):
            if app.focused() == name:
                return
            before = app.focus_hwnd()
            app.key("Tab")
            app.wait_for(lambda: app.focus_hwnd() != before, "Tab to move the focus")
        self.fail("Tab never reached %s" % name)

    def set_count(self, app, name, text):
        """Replaces the text of a count field by typing, the focus left in it."""
        self.tab_to(app, name)
        app.key("End", "shift+Home")
        app.type(text)
        app.wait_for(lambda: app.count_text(name) == text, "%s to show %s" % (name, text))

    # -- saving and loading -------------------------------------------------------

    def test_saved_choices_come_back(self):
        app = self.start_app()
        for box in ("CB_N", "CB_LB", "CB_RS", "CB_RB", "CB_Iskl", "CB_O", "CB_S"):
            app.click(BOX_IDS[box])
        self.set_count(app, "ID_LengthField", "12")
        self.set_count(app, "ID_CountField", "7")
        app.click("ID_OtherField")
        app.key("End", "shift+Home")
        app.type(' "Vantrel" ')  # blanks and quotes at its edges must survive
        app.wait_for(lambda: app.text("ID_OtherField") == ' "Vantrel" ', "the typed text")
        before = self.state(app)
        self.close_and_wait(app)

        saved = self.file_bytes(app)
        self.assertEqual(saved, ini(b"CB_N=0", b"CB_LS=1", b"CB_LB=1", b"CB_RS=1", b"CB_RB=1", b"CB_Iskl=1",
                                    b"CB_O=1", b"CB_S=1", b"KSimv=12", b"KStrok=7", b'Other=" "Vantrel" "'))
        again = self.start_app(ini=saved)
        self.assertEqual(self.state(again), before)

    def test_every_cp1251_character_of_other_survives(self):
        # Longer than the 2047 characters that Windows' own profile functions keep.
        other = EVERY_CP1251 * 15
        stored = ini(b"CB_N=1", b"CB_LS=0", b"CB_LB=0", b"CB_RS=1", b"CB_RB=0", b"CB_Iskl=0", b"CB_O=1", b"CB_S=1",
                     b"KSimv=5", b"KStrok=10", b'Other="' + other + b'"')  # quoted: it begins with a blank
        for lang in LOCALES:
            with self.subTest(lang=lang):
                app = self.start_app(ini=stored, lang=lang)
                self.assertEqual(app.text("ID_OtherField"), other.decode("cp1251"))
                self.close_and_wait(app)
                self.assertEqual(self.file_bytes(app), stored)

    def test_save_box_clear_at_close_writes_nothing(self):
        app = self.start_app()
        app.click("ID_LatinCapitalBox")
        app.click("ID_SaveBox")
        app.click("ID_SaveBox")
        self.close_and_wait(app)
        self.assertFalse(os.path.exists(app.ini_path), "no file without the save box")

        stored = ini(b"CB_S=1", b"CB_RB=1", b"KSimv=9")
        app = self.start_app(ini=stored)
        app.click("ID_SaveBox")
        app.click("ID_RussianCapitalBox")
        app.click("ID_LatinCapitalBox")
        self.close_and_wait(app)
        self.assertEqual(self.file_bytes(app), stored)

        # The next start brings back what was saved last, the save box checked again.
        app = self.start_app(ini=stored)
        self.assertTrue(app.checked("ID_SaveBox"))
        self.assertTrue(app.checked("ID_RussianCapitalBox"))
        self.assertFalse(app.checked("ID_LatinCapitalBox"))
        self.assertEqual(app.count_text("ID_LengthField"), "9")

    def test_count_closed_from_its_field_is_stored_as_typed(self):
        for typed, shown in (("2000", "1024"), ("0", "1"), ("-5", "1")):
            with self.subTest(typed=typed):
                app = self.start_app()
                try:
                    app.click("ID_SaveBox")
                    self.set_count(app, "ID_LengthField", typed)
                    app.key("Escape")  # closes the window with the focus still in the field
                    self.assertEqual(app.wait_exit(), 0)
                    saved = self.file_bytes(app)
                finally:
                    app.dispose()  # a copy left running would take the next one's keys
                self.assertIn(b"\r\nKSimv=" + typed.encode() + b"\r\n", saved)

                again = self.start_app(ini=saved, activate=False)
                self.assertEqual(again.count_text("ID_LengthField"), shown)
                again.kill()

    def test_stored_texts_and_what_the_window_shows(self):
        cases = [
            # key, stored text, what the window shows
            (b"KSimv", b"0x10", "16"),
            (b"KSimv", b"$10", "16"),
            (b"KSimv", b"x10", "16"),
            (b"KSimv", b"+7", "7"),
            (b"KSimv", b"12abc", "5"),
            (b"KSimv", b"-$10", "5"),
            (b"KSimv", b"", "5"),
            (b"KSimv", b"0", "1"),
            (b"KSimv", b"-3", "1"),
            (b"KStrok", b"5000", "1024"),
            (b"CB_N", b"true", True),
            (b"CB_LB", b"true", False),
            (b"CB_LB", b"2", True),
            (b"CB_LB", b"-1", True),
            (b"CB_N", b"00", False),
        ]
        controls = {b"KSimv": "ID_LengthField", b"KStrok": "ID_CountField"}
        for key, stored, shown in cases:
            with self.subTest(key=key, stored=stored):
                app = self.start_app(ini=ini(b"CB_S=1", key + b"=" + stored), activate=False)
                if key in controls:
                    self.assertEqual(app.count_text(controls[key]), shown)
                else:
                    self.assertEqual(app.checked(BOX_IDS[key.decode()]), shown)
                app.kill()

    def test_bad_file_gives_defaults_and_is_kept(self):
        junk = bytes(b for b in range(256) if b not in b"\r\n") + b"\r\n" + b"z" * 1_000_000 + b"\r\n"
        stored = (junk + b"[Option]\r\nCB_S=1\r\nCB_LB=1\r\nKSimv=99999999999\r\nCB_LB=0\r\nCB_O\r\n"
                  b"[OPTION]\r\nCB_RS=1\r\n")
        app = self.start_app(ini=stored)
        self.assertTrue(app.checked("ID_LatinCapitalBox"), "the first of two keys counts")
        self.assertFalse(app.checked("ID_RussianSmallBox"), "the first of two sections counts")
        self.assertEqual(app.count_text("ID_LengthField"), "5")
        self.close_and_wait(app)
        saved = self.file_bytes(app)
        self.assertTrue(saved.startswith(junk), "lines the program does not use stay")
        self.assertIn(b"\r\nKSimv=5\r\n", saved)

    def test_file_beside_an_executable_of_any_name(self):
        folder = tempfile.mkdtemp(prefix="vantrel-e2e-name-")
        self.addCleanup(shutil.rmtree, folder, True)
        renamed = os.path.join(folder, "Password Maker 2.exe")
        shutil.copy2(os.environ["VANTREL_EXE"], renamed)
        app = self.start_app(exe=renamed, ini=ini(b"CB_S=1", b"CB_LB=1"))
        self.assertTrue(app.checked("ID_LatinCapitalBox"))
        app.click("ID_RussianCapitalBox")
        self.close_and_wait(app)
        self.assertIn(b"\r\nCB_RB=1\r\n", self.file_bytes(app))

    # -- failures ------------------------------------------------------------------

    def test_write_protected_close_keeps_the_window_open(self):
        for protected in ("folder", "file"):
            with self.subTest(protected=protected):
                stored = ini(b"CB_S=1", b"KSimv=8") if protected == "file" else None
                app = self.start_app(ini=stored)
                self.write_protect(app.folder if protected == "folder" else app.ini_path)
                if protected == "folder":
                    app.click("ID_SaveBox")
                app.click("ID_LatinCapitalBox")
                before = self.state(app)
                message = "Unable to write to %s." % harness.to_windows_path(app.ini_path)

                for _ in range(2):  # each close tries again and fails again
                    app.click("ID_CloseButton")
                    box = app.read_dialog(app.wait_dialog()["hwnd"])
                    self.assertEqual(box["text"], message)
                    self.assertEqual(box["buttons"], ["OK"])
                    self.assertTrue(box["icon"], "the stop icon")
                    app.key("Return")
                    app.wait_dialog_gone(box["hwnd"])
                    self.assertTrue(app.running())
                    self.assertEqual(self.state(app), before)

                app.click("ID_SaveBox")
                self.close_and_wait(app)
                if protected == "file":
                    self.assertEqual(self.file_bytes(app), stored)
                else:
                    self.assertFalse(os.path.exists(app.ini_path))

    def test_other_with_a_line_break_is_kept_or_refused(self):
        # A CR inside Other is part of its line where an LF ends the line.
        stored = b"[Option]\nCB_S=1\nCB_O=1\nOther=ab\rcd\n"
        app = self.start_app(ini=stored)
        self.assertEqual(app.text("ID_OtherField"), "ab\rcd")
        self.close_and_wait(app)
        saved = self.file_bytes(app)
        self.assertIn(b"\nOther=ab\rcd\n", saved)
        again = self.start_app(ini=saved)
        self.assertEqual(again.text("ID_OtherField"), "ab\rcd")

        # Where lines end at CR the value cannot be written: the save is
        # refused and the file kept, until Other is left out.
        cr_only = b"[Option]\rCB_S=1\rCB_O=1\rOther=ab\r"
        with open(again.ini_path, "wb") as f:
            f.write(cr_only)
        message = "Unable to write to %s: the value of Other holds a line break." % harness.to_windows_path(
            again.ini_path)
        again.click("ID_CloseButton")
        box = again.read_dialog(again.wait_dialog()["hwnd"])
        self.assertEqual(box["text"], message)
        self.assertTrue(box["icon"], "the stop icon")
        again.key("Return")
        again.wait_dialog_gone(box["hwnd"])
        self.assertTrue(again.running())
        self.assertEqual(self.file_bytes(again), cr_only)
        again.click("ID_OtherBox")
        self.close_and_wait(again)
        self.assertIn(b"\rOther=ab\r", self.file_bytes(again))

    # -- end of the Windows session --------------------------------------------------

    def end_session(self, app):
        # The program ends inside the message, so the send itself may fail.
        app.insp.ask("send %d %d 1 0" % (app.hwnd, WM_ENDSESSION))
        self.assertEqual(app.wait_exit(), 0)

    def test_end_of_session_saves_without_a_box(self):
        app = self.start_app(ini=ini(b"CB_S=1"))
        app.click("ID_LatinCapitalBox")
        self.end_session(app)
        self.assertIn(b"\r\nCB_LB=1\r\n", self.file_bytes(app))

        app = self.start_app()
        app.click("ID_LatinCapitalBox")
        self.end_session(app)
        self.assertFalse(os.path.exists(app.ini_path), "nothing saved without the save box")

        # A failed write does not hold up the end: no box, the program ends.
        app = self.start_app()
        self.write_protect(app.folder)
        app.click("ID_SaveBox")
        self.end_session(app)
        self.assertFalse(os.path.exists(app.ini_path))


if __name__ == "__main__":
    unittest.main()
