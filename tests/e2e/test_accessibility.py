"""What a screen reader in another process sees first: the program's own
controls (the output area, the count fields, the help window's links) answer
WM_GETOBJECT for their client area themselves, while the standard controls
leave it to the system.

Under Wine the answer of our controls is the error that LresultFromObject
gives there (Wine cannot hand the object to another process); on Windows it
is a reference to the object, whose role the inspector then reads. Either
way it is not 0, which is what a window without an object of its own answers."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

HELP_TITLE = "Помощь"
ROLE_SYSTEM_LINK = 0x1E
ROLE_SYSTEM_SPINBUTTON = 0x34
ROLE_SYSTEM_TEXT = 0x2A


class AccessibilityTest(harness.E2ETestCase):

    def answer(self, app, hwnd):
        return app.insp.object(hwnd)

    def assert_own_object(self, app, hwnd, role, what):
        answer = self.answer(app, hwnd)
        self.assertNotEqual(answer["result"], 0, what)
        if answer["result"] > 0:
            self.assertEqual(answer.get("role"), role, what)

    def test_own_controls_answer_for_themselves_and_standard_ones_leave_it_to_the_system(self):
        app = self.start_app()
        app.wait_focus("ID_CB_N")
        own = [("ID_Memo1", ROLE_SYSTEM_TEXT), ("ID_RxSpin_Simv", ROLE_SYSTEM_SPINBUTTON),
               ("ID_RxSpin_Strok", ROLE_SYSTEM_SPINBUTTON)]
        for name, role in own:
            self.assert_own_object(app, app.hwnd_of(name), role, name)

        # The standard controls, the count fields' inner text boxes among them,
        # answer as Wine's own controls do.
        standard = [app.hwnd_of(n) for n in ("ID_CB_N", "ID_Edit_Other", "ID_But_Start")]
        standard += [app.count_edit("ID_RxSpin_Simv"), app.count_edit("ID_RxSpin_Strok")]
        for hwnd in standard:
            self.assertEqual(self.answer(app, hwnd)["result"], 0, app.name_of(hwnd) or hwnd)

        # Filled with passwords and holding the focus, the output area still answers.
        app.key("Return")
        app.wait_focus("ID_Memo1")
        self.assert_own_object(app, app.hwnd_of("ID_Memo1"), ROLE_SYSTEM_TEXT, "after Generate")

    def test_help_links_answer_for_themselves(self):
        app = self.start_app()
        app.wait_focus("ID_CB_N")
        windows = app.wait_for(lambda: app.own_windows(HELP_TITLE), "the help window")
        by_id = {c["id"]: c["hwnd"] for c in app.insp.tree(windows[0]["hwnd"])}
        for name in ("ID_SText_Site", "ID_SText_Post"):
            self.assert_own_object(app, by_id[app.ids[name]], ROLE_SYSTEM_LINK, name)
        self.assertEqual(self.answer(app, by_id[app.ids["ID_SText_PName"]])["result"], 0)


if __name__ == "__main__":
    unittest.main()
