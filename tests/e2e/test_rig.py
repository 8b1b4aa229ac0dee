"""The end-to-end rig checks itself on a small window of its own
(rigtarget/RigTarget.cpp): the inspector's readings, real keys and clicks,
message boxes, the title bar and exit codes, and what the rig tells when a
start or the inspector fails."""

import os
import re
import shutil
import signal
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

TITLE = "Vantrel rig target"
IDS = {"ID_Edit": 11, "ID_Check": 12, "ID_Message": 13, "ID_Stop": 14, "ID_Exit": 15}


class RigTest(harness.E2ETestCase):

    def start(self, **kw):
        return self.start_app(title=TITLE, ids=IDS, exe=os.environ["VANTREL_EXE"], **kw)

    def test_tree_reports_each_control_with_its_russian_caption(self):
        app = self.start()
        tree = {c["id"]: c for c in app.refresh_controls().values()}
        expected = [  # id, class, text, checkable
            (11, "Edit", "", False),
            (12, "Button", "Флажок", True),
            (13, "Button", "Сообщение", False),
            (14, "Button", "Стоп", False),
            (15, "Button", "Выход", False),
        ]
        for cid, cls, text, checkable in expected:
            with self.subTest(id=cid):
                c = tree[cid]
                self.assertEqual((c["class"], c["text"], c["visible"], c["enabled"]), (cls, text, True, True))
                self.assertEqual(c["check"], 0 if checkable else None)
                self.assertEqual(c["parent"], app.hwnd)
        main = app.info()
        self.assertEqual(main["text"], TITLE)
        self.assertLess(main["rect"]["top"], main["client"]["top"], "the title bar lies above the client area")

    def test_keys_reach_the_focused_control(self):
        app = self.start()
        app.wait_focus("ID_Edit")
        app.type("Abc 123")
        app.wait_for(lambda: app.text("ID_Edit") == "Abc 123", lambda: "typed text, got %r" % app.text("ID_Edit"))
        sel = app.sel("ID_Edit")
        self.assertEqual((sel["start"], sel["end"]), (7, 7))
        app.key("shift+Home")
        app.wait_for(lambda: app.sel("ID_Edit")["start"] == 0, "the selection to reach the start")
        app.key("ctrl+c")
        app.wait_for(lambda: app.insp.clipboard()["text"] == "Abc 123", "the clipboard to hold the text")
        # Tab order of the dialog keys, both ways, wrapping around.
        for key, name in [("Tab", "ID_Check"), ("Tab", "ID_Message"), ("shift+Tab", "ID_Check"),
                          ("shift+Tab", "ID_Edit"), ("shift+Tab", "ID_Exit"), ("Tab", "ID_Edit")]:
            with self.subTest(key=key, to=name):
                app.key(key)
                app.wait_focus(name)

    def test_mouse_click_and_space_toggle_the_check_box(self):
        app = self.start()
        app.click("ID_Check")
        app.wait_for(lambda: app.checked("ID_Check"), "the box to be checked by a click")
        app.wait_focus("ID_Check")
        app.key("space")
        app.wait_for(lambda: not app.checked("ID_Check"), "the box to be cleared by Space")

    def test_message_boxes_with_and_without_an_icon(self):
        app = self.start()
        cases = [("ID_Message", "Проверка связи", False, "Return"),
                 ("ID_Stop", "Ошибка", True, "Escape")]
        for button, text, icon, close_key in cases:
            with self.subTest(button=button):
                app.click(button)
                box = app.read_dialog(app.wait_dialog()["hwnd"])
                self.assertEqual((box["text"], box["icon"]), (text, icon))
                self.assertIn(box["buttons"], (["OK"], ["ОК"]))  # Latin, or Cyrillic under a Russian locale
                self.assertEqual(box["info"]["owner"], app.hwnd)
                app.key(close_key)
                app.wait_dialog_gone(box["hwnd"])
                self.assertEqual(app.dialogs(), [])

    def test_exit_codes_by_each_way_of_ending(self):
        def button(app):
            app.click("ID_Exit")

        def alt_f4(app):
            app.key("alt+F4")

        def title_bar_close(app):
            harness.mouse_click(*app.title_bar_point("close"))

        cases = [(button, None, 7), (button, harness.SW_SHOWNORMAL, 7),
                 (alt_f4, None, 0), (title_bar_close, None, 0), (title_bar_close, harness.SW_SHOWNORMAL, 0)]
        for act, show, code in cases:
            with self.subTest(way=act.__name__, show=show):
                app = self.start(show=show)
                act(app)
                self.assertEqual(app.wait_exit(), code)

    def test_show_command_reaches_the_program(self):
        for show, zoomed, iconic in [(harness.SW_SHOWMAXIMIZED, True, False),
                                     (harness.SW_SHOWNORMAL, False, False)]:
            with self.subTest(show=show):
                app = self.start(show=show)
                info = app.info()
                self.assertEqual((info["zoomed"], info["iconic"]), (zoomed, iconic))
                app.kill()
                self.assertFalse(app.running())

    def test_screenshot_is_a_png_of_the_screen(self):
        self.start()
        with tempfile.TemporaryDirectory() as d:
            path = harness.screenshot(os.path.join(d, "screen.png"))
            with open(path, "rb") as f:
                head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", head[16:24])
        m = harness.inspector().metrics()
        self.assertEqual((width, height), (m["screen_width"], m["screen_height"]))

    def starts_since(self, mark):
        """The lines that this test added to the suite's starts.tsv after
        mark, the file's size then, split into their fields."""
        with open(harness.run_file("starts.tsv"), "rb") as f:
            f.seek(mark)
            lines = f.read().decode("utf-8").splitlines()
        return [line.split("\t") for line in lines if line.split("\t")[1:2] == [self.id()]]

    def test_a_start_that_ends_early_fails_at_once_with_its_exit_code_and_the_windows_there(self):
        """A copy that ends before it shows a window fails its start as soon as
        it has ended, however it was started, and the error tells its exit
        code and every window of that caption with its program's path (here
        another copy's). Each start is kept with its outcome."""
        starts = harness.run_file("starts.tsv")
        mark = os.path.getsize(starts) if os.path.exists(starts) else 0
        other = self.start()
        for show, how in [(None, "wine.sh"), (harness.SW_SHOWNORMAL, "launch %d" % harness.SW_SHOWNORMAL)]:
            with self.subTest(show=show):
                app = harness.App(title=TITLE, ids=IDS, exe=os.environ["VANTREL_EXE"], show=show, ini="exit 3")
                self.addCleanup(app.dispose)
                with self.assertRaises(harness.HarnessError) as caught:
                    app.start()
                said = str(caught.exception)
                self.assertIn("the program ended with exit code 3 before showing the main window", said)
                self.assertIn("our copy is %s" % harness.to_windows_path(app.exe).lower(), said.lower())
                self.assertIn(("%d VantrelRigTarget of %s" % (other.hwnd, harness.to_windows_path(other.exe))).lower(),
                              said.lower())
                self.assertEqual(app.ended(), 3)
                last = self.starts_since(mark)[-1]
                self.assertEqual(last[2], how)
                self.assertTrue(last[4].startswith("failed: the program ended with exit code 3"), last)
        kept = self.starts_since(mark)
        self.assertEqual([(line[2], line[4]) for line in kept[:1]], [("wine.sh", "main window")])
        self.assertEqual(len(kept), 3)

    def test_a_lost_inspector_tells_its_exit_code_whether_it_answered_and_its_last_lines(self):
        """A broken copy of the inspector, which Wine cannot start, ends
        before its first answer, after Wine's complaint; one killed after it
        answered ends by the signal. Either way the error says how it ended,
        whether it had answered, and the last lines of its standard error,
        whose file it names."""
        folder = tempfile.mkdtemp(prefix="vantrel-rig-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        broken = os.path.join(folder, "broken.exe")
        with open(os.environ["VANTREL_INSPECTOR"], "rb") as f, open(broken, "wb") as out:
            out.write(f.read(4096))  # the headers without the sections they promise
        copy = os.path.join(folder, "inspector.exe")
        shutil.copy2(os.environ["VANTREL_INSPECTOR"], copy)

        def kill_after_an_answer(insp):
            insp.must("metrics")
            os.kill(harness.wait_for(lambda: harness.linux_process(copy), "the inspector's Linux process"),
                    signal.SIGKILL)

        cases = [  # inspector, what befalls it, how it ends, whether it answered, whether Wine complained
            (broken, lambda insp: None, "ended with exit code [1-9][0-9]*", "not answered yet", True),
            (copy, kill_after_an_answer, "was ended by signal 9", "answered before", False)]
        for path, act, how, answered, complained in cases:
            with self.subTest(inspector=os.path.basename(path)):
                insp = harness.Inspector(path=path)
                self.addCleanup(insp.close)
                act(insp)
                with self.assertRaises(harness.HarnessError) as caught:
                    insp.ask("metrics")
                said = str(caught.exception)
                self.assertRegex(said, r"^inspector .*'metrics'.*; it %s; it had %s; its last lines \(%s\):\n"
                                 % (how, answered, re.escape(insp.log_path)))
                written = harness.last_lines(insp.log_path)
                self.assertTrue(said.endswith(written), said)
                self.assertIn("inspector %s" % path, written)  # the harness's own first line
                if complained:
                    self.assertGreater(len(written.splitlines()), 1, "Wine's complaint follows it")

    def test_inspector_refuses_bad_commands(self):
        insp = harness.inspector()
        for line in ["frobnicate", "text 0", "tree nonsense", "wait 1", "launch x y", "kill -"]:
            with self.subTest(line=line):
                answer = insp.ask(line)
                self.assertFalse(answer["ok"])
                self.assertTrue(answer["error"])


if __name__ == "__main__":
    unittest.main()
