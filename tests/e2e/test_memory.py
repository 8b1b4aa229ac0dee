"""Passwords leave no copy behind: after the output area's list is replaced,
no password of an earlier list is anywhere in the program's memory, read from
outside (the inspector reads every committed, readable region of the
process). The lists are found in that memory too, never through the window's
text: a WM_GETTEXT from another process leaves a copy of the text in the
buffer that Wine unpacks the message into, which would be the test's own
doing."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

LENGTH = 32
COUNT = 1024
# Digits and Latin small letters, the program's first choice of groups, so
# that a password is a run of 0-9 a-z with nothing of the kind around it.
STORED = "[Option]\r\nCB_S=1\r\nKSimv=%d\r\nKStrok=%d\r\n" % (LENGTH, COUNT)
# The text as the output area holds it: lines joined by CR LF.
TEXT_LENGTH = COUNT * (LENGTH + 2) - 2


class MemoryTest(harness.E2ETestCase):

    def words(self, app):
        """Every 32-character word of 0-9 a-z in the program's memory: as
        UTF-16, split into system images and the rest, and as bytes."""
        answer = app.insp.must("words %d %d" % (app.pid, LENGTH))
        self.assertEqual(answer["unread"], 0, "every readable region read whole")
        self.addresses = answer["words"].pop("utf16 first address", {})
        return {encoding: set(found) for encoding, found in answer["words"].items()}

    def generate(self, app):
        """Presses Enter in the output area (or wherever the focus is) and
        waits for the command's end: the caret, moved off the start before,
        is back there, with the focus in the area and the whole list in it."""
        app.key("ctrl+End")
        app.wait_for(lambda: app.sel("ID_OutputArea")["start"] > 0, "the caret off the start")
        app.key("Return")
        app.wait_for(lambda: app.focused() == "ID_OutputArea" and app.sel("ID_OutputArea")["start"] == 0
                     and app.sel("ID_OutputArea")["end"] == 0, "the Generate command to finish")

    def test_a_replaced_list_is_nowhere_in_memory(self):
        app = self.start_app(ini=STORED)
        app.wait_focus("ID_DigitsBox")
        app.wait_idle()
        before = self.words(app)

        # The first list; its first password copied.
        app.key("Return")
        app.wait_for(lambda: app.focused() == "ID_OutputArea", "the first list")
        app.key("shift+End", "ctrl+c")
        copied = app.wait_for(lambda: (lambda t: t if len(t) == LENGTH else None)(app.insp.clipboard()["text"]),
                              "the first password on the clipboard")
        app.wait_idle()
        first = self.words(app)["utf16"] - before["utf16"]
        self.assertEqual(len(first), COUNT, "the first list found in memory, whole")
        self.assertIn(copied, first)

        # The second list; a password typed over and the typing undone.
        self.generate(app)
        app.key("shift+End")
        app.type("typed")
        app.wait_for(lambda: app.sel("ID_OutputArea")["start"] == 5, "the typing")
        app.key("ctrl+z")
        app.wait_for(lambda: app.sel("ID_OutputArea")["end"] == LENGTH, "the undo")
        app.wait_idle()
        second = self.words(app)["utf16"] - before["utf16"] - first
        self.assertEqual(len(second), COUNT, "the second list found in memory, whole")

        # The third list replaces it.
        self.generate(app)
        app.wait_idle()
        after = self.words(app)
        current = after["utf16"] - before["utf16"] - first - second
        # The control: the scan finds the list in the output area, so it can
        # find a list that stayed.
        self.assertEqual(len(current), COUNT, "the current list found in memory, whole")

        earlier = first | second
        # The password on the clipboard is there because the user put it
        # there: the system's clipboard code keeps it, in the program's
        # process too, until something else is copied (Wine 10 also as the
        # bytes of the text format it makes from the Unicode one).
        left = {encoding: sorted(found & earlier - {copied}) for encoding, found in after.items()}
        self.assertEqual(left, {encoding: [] for encoding in after},
                         "passwords of earlier lists left in the program's memory, first at %s" % sorted(
                             "%#x" % self.addresses[w] for w in left.get("utf16", [])))


if __name__ == "__main__":
    unittest.main()
