"""What a screen reader in another process reads of the program: the
inspector asks each window for its client area's object as a screen reader
does (WM_GETOBJECT, then AccessibleObjectFromWindow) and reads name, role,
state, value, default action, location and children across the process
boundary; and the output area's and the count fields' elements through
the system's UI Automation client.

The program's own controls (the output area, the count fields, the help
window's links) answer WM_GETOBJECT themselves; the standard controls leave
it to the system (answer 0), whose objects the inspector makes for them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

HELP_TITLE = "Помощь"
ROLE_SYSTEM_LINK = 0x1E
ROLE_SYSTEM_TEXT = 0x2A
ROLE_SYSTEM_PUSHBUTTON = 0x2B
ROLE_SYSTEM_SPINBUTTON = 0x34
STATE_SYSTEM_UNAVAILABLE = 0x1
STATE_SYSTEM_FOCUSED = 0x4
STATE_SYSTEM_PRESSED = 0x8
STATE_SYSTEM_READONLY = 0x40
STATE_SYSTEM_INVISIBLE = 0x8000
STATE_SYSTEM_FOCUSABLE = 0x100000
STATE_SYSTEM_LINKED = 0x400000
# Many lines and a scroll bar: a document, as the system reports a multi-line EDIT.
UIA_DOCUMENT_CONTROL_TYPE_ID = 50030
# A number within a range, with buttons that step it.
UIA_SPINNER_CONTROL_TYPE_ID = 50016
HINT = "Введи число от 1 до 1024"
E_NOTIMPL = "0x80004001"
RANGE_PROPERTIES = {"value", "range_value", "range_read_only", "range_minimum", "range_maximum",
                    "range_large_change", "range_small_change"}
# The first part of the runtime id UI Automation gives a window's element; the handle follows.
UIA_RUNTIME_ID_OF_WINDOW = 42
WM_NULL = 0


class AccessibilityTest(harness.E2ETestCase):

    def own_object(self, app, hwnd):
        """The object of a control that describes itself."""
        answer = app.insp.object(hwnd)
        self.assertGreater(answer["result"], 0, "WM_GETOBJECT hands out a reference to the control's own object")
        self.assertIn("role", answer, "the object is read from this process")
        return answer

    def test_output_area_is_an_editable_text_whose_value_is_the_passwords(self):
        app = self.start_app()
        app.wait_focus("ID_DigitsBox")
        memo = app.hwnd_of("ID_OutputArea")
        before = self.own_object(app, memo)
        self.assertEqual(before["role"], ROLE_SYSTEM_TEXT)
        self.assertEqual(before["name"], "пароли")
        self.assertEqual(before["value"], "")
        self.assertEqual(before["children"], [])
        self.assertEqual(before["state"] & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY
                                            | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE),
                         STATE_SYSTEM_FOCUSABLE)
        # The client area's object lies exactly on the client area: the border
        # and the scroll bar are the window's.
        self.assertEqual(before["location"], app.insp.info(memo)["client"])

        # Generate fills it and puts the focus in it; a typed letter shows at once.
        app.key("Return")
        app.wait_focus("ID_OutputArea")
        app.wait_for(lambda: app.text("ID_OutputArea") != "", "the passwords")
        after = self.own_object(app, memo)
        self.assertEqual(after["value"], app.text("ID_OutputArea"))
        self.assertEqual(len(after["value"].split("\r\n")), 10)
        self.assertEqual(after["state"] & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED),
                         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED)
        app.type("Z")
        app.wait_for(lambda: app.text("ID_OutputArea").startswith("Z"), "the typed letter")
        self.assertEqual(self.own_object(app, memo)["value"], app.text("ID_OutputArea"))

    def test_output_area_reads_through_ui_automation_from_another_process(self):
        app = self.start_app()
        app.key("Return")
        app.wait_focus("ID_OutputArea")
        app.wait_for(lambda: app.text("ID_OutputArea") != "", "the passwords")
        memo = app.hwnd_of("ID_OutputArea")
        element = app.insp.uia(memo)
        # Wine's client does not know the Value pattern's property; elsewhere it is the text.
        self.assertLessEqual(set(element["failed"]), {"value"}, element["failed"])
        if "value" not in element["failed"]:
            self.assertEqual(element["value"], app.text("ID_OutputArea"))
        self.assertEqual(element["control_type"], UIA_DOCUMENT_CONTROL_TYPE_ID)
        self.assertEqual(element["name"], "пароли")
        self.assertIs(element["has_keyboard_focus"], True)
        self.assertIs(element["is_keyboard_focusable"], True)
        self.assertEqual(element["runtime_id"], [UIA_RUNTIME_ID_OF_WINDOW, memo])

        app.key("Tab")
        app.wait_for(lambda: app.focused() not in (None, "ID_OutputArea"), "the focus to leave the output area")
        self.assertIs(app.insp.uia(memo)["has_keyboard_focus"], False)

        # A screen reader asks again and again; the program answers each time
        # and is idle between the questions.
        for attempt in range(6):
            with self.subTest(read=attempt):
                self.assertEqual(app.insp.uia(memo)["name"], "пароли")
                self.assertEqual(app.insp.must("send %d %d 0 0" % (memo, WM_NULL))["result"], 0)
        app.wait_idle()
        app.key("shift+Tab")
        app.wait_focus("ID_OutputArea")
        self.assertIs(app.insp.uia(memo)["has_keyboard_focus"], True)

    def test_count_fields_are_spin_buttons_named_by_their_labels(self):
        app = self.start_app()
        app.wait_focus("ID_DigitsBox")
        rows = [("ID_LengthField", "количество символов в пароле", "5"),
                ("ID_CountField", "количество паролей", "10")]
        for name, label, value in rows:
            with self.subTest(field=name):
                spin = self.own_object(app, app.hwnd_of(name))
                self.assertEqual(spin["role"], ROLE_SYSTEM_SPINBUTTON)
                self.assertEqual(spin["name"], label)
                self.assertEqual(spin["value"], value)
                self.assertEqual(spin["state"] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE), 0)
                self.assertEqual(spin["location"], app.insp.info(app.hwnd_of(name))["client"])
                self.assertEqual(spin["help"], HINT)
                # First the text box that holds the number, an object of its
                # own (the system's editable text), then the button's halves.
                box, *halves = spin["children"]
                self.assertEqual((box.get("hwnd"), box["role"], box["value"]),
                                 (app.count_edit(name), ROLE_SYSTEM_TEXT, value))
                halves = [(c["child"], c["name"], c["role"], c["default_action"], c["state"] & STATE_SYSTEM_PRESSED)
                          for c in halves]
                self.assertEqual(halves, [(2, "вверх", ROLE_SYSTEM_PUSHBUTTON, "Нажать", 0),
                                          (3, "вниз", ROLE_SYSTEM_PUSHBUTTON, "Нажать", 0)])

        # A number typed into the field is its value at once.
        app.click("ID_CountField")
        app.wait_for(lambda: app.focus_hwnd() == app.count_edit("ID_CountField"), "the focus in the field")
        app.key("End", "BackSpace", "BackSpace", "7")
        app.wait_for(lambda: app.count_text("ID_CountField") == "7", "the typed number")
        self.assertEqual(self.own_object(app, app.hwnd_of("ID_CountField"))["value"], "7")

    def test_count_fields_are_spinners_through_ui_automation_from_another_process(self):
        app = self.start_app()
        app.wait_focus("ID_DigitsBox")
        rows = [("ID_LengthField", "количество символов в пароле"), ("ID_CountField", "количество паролей")]
        for name, label in rows:
            with self.subTest(field=name):
                spinner = app.insp.spinner(app.hwnd_of(name))
                self.assertEqual(spinner["control_type"], UIA_SPINNER_CONTROL_TYPE_ID)
                self.assertEqual(spinner["name"], label)
                self.assertEqual(spinner["help_text"], HINT)
                # Wine's client answers E_NOTIMPL for the patterns'
                # properties (and has no UiaGetPatternProvider to set them
                # with); what a client answers must be the field's.
                failed = spinner["failed"]
                self.assertLessEqual(set(failed), RANGE_PROPERTIES, failed)
                self.assertEqual(set(failed.values()) - {E_NOTIMPL}, set(), failed)
                shown = app.count_text(name)
                expected = {"value": shown, "range_value": float(shown), "range_read_only": False,
                            "range_minimum": 1, "range_maximum": 1024, "range_small_change": 1,
                            "range_large_change": "NaN"}
                for key, value in expected.items():
                    if key not in failed:
                        self.assertEqual(spinner[key], value, key)

    def test_standard_controls_leave_their_description_to_the_system(self):
        app = self.start_app()
        app.wait_focus("ID_DigitsBox")
        for name in ("ID_DigitsBox", "ID_GenerateButton"):
            with self.subTest(control=name):
                answer = app.insp.object(app.hwnd_of(name))
                self.assertEqual(answer["result"], 0)
                self.assertEqual(answer["name"], app.text(name))
        # The count fields' text boxes are standard edits: the system
        # describes them, and names them only where it keeps the name the
        # program gives them (Windows; Wine has no annotation service).
        for name in ("ID_LengthField", "ID_CountField"):
            with self.subTest(text_box=name):
                answer = app.insp.object(app.count_edit(name))
                self.assertEqual(answer["result"], 0)
                self.assertEqual(answer["role"], ROLE_SYSTEM_TEXT)

    def test_help_window_reads_name_links_credits_then_help_text(self):
        app = self.start_app()
        app.wait_focus("ID_DigitsBox")
        app.click("ID_HelpButton")
        window = app.wait_dialog(HELP_TITLE)["hwnd"]
        by_id = {c["id"]: c["hwnd"] for c in app.insp.tree(window)}
        hwnd = {name: by_id[app.ids[name]] for name in
                ("ID_ProgramName", "ID_SiteLink", "ID_MailLink", "ID_Credits", "ID_HelpText")}

        # The window's own object lists its children in reading order.
        children = app.insp.object(window)["children"]
        self.assertEqual([c.get("hwnd") for c in children],
                         [hwnd[n] for n in ("ID_ProgramName", "ID_SiteLink", "ID_MailLink",
                                            "ID_Credits", "ID_HelpText")])

        for name in ("ID_SiteLink", "ID_MailLink"):
            with self.subTest(link=name):
                link = self.own_object(app, hwnd[name])
                self.assertEqual(link["role"], ROLE_SYSTEM_LINK)
                self.assertEqual(link["name"], app.insp.text(hwnd[name]))
                self.assertTrue(link["state"] & STATE_SYSTEM_LINKED)
                self.assertEqual(link["default_action"], "Перейти")
                self.assertEqual(link["children"], [])
        # The program's name is a standard label, which the system names by its caption.
        name = app.insp.object(hwnd["ID_ProgramName"])
        self.assertEqual(name["result"], 0)
        self.assertEqual(name["name"], app.insp.text(hwnd["ID_ProgramName"]))


if __name__ == "__main__":
    unittest.main()
