"""DLLs planted beside the program: none is ever loaded.

Windows looks for a DLL that is not one of its KnownDLLs in the program's own
folder first, unless the program confines the search; a Downloads folder is
where somebody else may drop a bcrypt.dll. Wine takes its own DLLs first
whatever the folder holds, unless told otherwise: here every planted name is
set to native-first (WINEDLLOVERRIDES "name=n,b"), so that Wine searches as
Windows does. Each planted DLL leaves a mark beside itself when it is loaded
(planted/Planted.c).

Wine's stand-ins for Windows' KnownDLLs are not Windows' own: some of them
load DLLs by name themselves as the process starts, before the program's
first instruction (Wine 8's user32 loads uxtheme, its advapi32 imports
version). A program with the same imports and manifest that ends at once
finds which: those names are left to Wine's own order for the program's run,
and said; the DLLs whose functions the program calls must not be among them.

Environment, besides the harness's:
  VANTREL_PLANTED_DIR      the planted DLLs, one for each name
  VANTREL_IMPORTS_PLANTED  the negative control, a program that imports them
  VANTREL_STARTS_ONLY      the program with the same imports that ends at once
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

sys.path.insert(0, os.path.join(harness.REPO, "tests", "release"))
import known_dlls  # noqa: E402

PLANTED_DIR = os.environ.get("VANTREL_PLANTED_DIR", "")
CONTROL = os.environ.get("VANTREL_IMPORTS_PLANTED", "")
STARTS_ONLY = os.environ.get("VANTREL_STARTS_ONLY", "")
# The DLLs whose functions the program calls: these the test must try.
CALLED = {"bcrypt.dll", "oleacc.dll", "usp10.dll", "uiautomationcore.dll"}
HELP_TITLE = "Помощь"
# What a Wine program is given to finish; it ends long before.
CONTROL_TIMEOUT = harness.START_TIMEOUT


def planted():
    """The planted DLLs' names, e.g. "bcrypt.dll"."""
    return sorted(name for name in os.listdir(PLANTED_DIR) if name.lower().endswith(".dll"))


def plant(folder):
    for name in planted():
        shutil.copy2(os.path.join(PLANTED_DIR, name), folder)


def marks(folder):
    return sorted(name for name in os.listdir(folder) if name.endswith(".mark"))


def native_first(names):
    """WINEDLLOVERRIDES: these DLLs native-first, as Windows searches, and
    what tools/wine.sh sets by default."""
    return "mscoree,mshtml=;%s=n,b" % ",".join(name[:-4] for name in sorted(names))


def run_beside_planted(program, test, names):
    """Runs program to its end in a new folder beside every planted DLL, those
    of names native-first; returns its exit code, the end of what Wine said,
    and the names of the planted DLLs it loaded."""
    folder = tempfile.mkdtemp(prefix="vantrel-planted-")
    test.addCleanup(shutil.rmtree, folder, True)
    plant(folder)
    copy = shutil.copy2(program, folder)
    env = harness.wine_env()
    env["WINEDLLOVERRIDES"] = native_first(names)
    # What Wine says goes to a file: a Wine process that the program's start
    # brings up (the desktop) may hold a pipe open long after the program ends.
    with tempfile.TemporaryFile() as said:
        run = subprocess.run(["bash", harness.WINE_SH, copy], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                             stdout=said, stderr=said, timeout=CONTROL_TIMEOUT)
        said.seek(0)
        text = said.read().decode(errors="replace")[-2000:]
    return run.returncode, text, [m[:-5] for m in marks(folder)]


_loaded_at_start = None


def loaded_by_wine_at_start(test):
    """The planted DLLs that the system's own DLLs load as a process with the
    program's imports and resources starts, each tried alone: one that Wine
    calls into and finds wanting ends the process."""
    global _loaded_at_start
    if _loaded_at_start is None:
        _loaded_at_start = set()
        for name in planted():
            _loaded_at_start |= set(run_beside_planted(STARTS_ONLY, test, [name])[2])
    return _loaded_at_start


def named_in(exe):
    """The DLL names the program holds as wide strings: the DLLs it loads by
    name, in small letters. A wide string may follow the last letter and
    terminator of a narrow one, which then reads as a letter before it."""
    with open(exe, "rb") as f:
        data = f.read()
    text = data[:len(data) // 2 * 2].decode("utf-16-le", errors="replace")
    return {name.lower() for name in re.findall(r"[A-Za-z0-9_]{1,64}\.[dD][lL][lL](?![A-Za-z0-9_.])", text)}


class PlantedDllTest(harness.E2ETestCase):

    def test_a_dll_of_every_name_to_try_is_planted(self):
        """Every DLL that the program imports and that is not a KnownDLL, and
        every one it loads by name, has a planted DLL of its name."""
        exe = os.environ["VANTREL_EXE"]
        named = named_in(exe)
        self.assertIn("bcrypt.dll", named, "the program names the DLLs it loads")
        imported = set(known_dlls.imported_dlls(exe))
        self.assertIn("comctl32.dll", imported)
        accounted = set(planted()) | known_dlls.KNOWN_DLLS
        unplanted = {name for name in imported | named
                     if not any(name[i:] in accounted for i in range(len(name)))}
        self.assertEqual(unplanted, set())
        self.assertLessEqual(CALLED, named)

    def test_a_program_that_imports_them_is_given_every_planted_dll(self):
        """The negative control: a program that imports every planted name
        the ordinary way, run as the program is, gets each one's mark."""
        code, said, loaded = run_beside_planted(CONTROL, self, planted())
        self.assertEqual(code, 0, said)
        self.assertEqual(loaded, planted())

    def test_the_program_with_the_same_imports_that_ends_at_once_is_given_none_it_calls(self):
        """What Wine's own DLLs load before a program runs is not the
        program's doing; the DLLs whose functions the program calls are not
        among them, so the program's run tries them."""
        exe = os.environ["VANTREL_EXE"]
        self.assertEqual(known_dlls.imported_dlls(STARTS_ONLY), known_dlls.imported_dlls(exe))
        loaded = loaded_by_wine_at_start(self)
        print("\nloaded by Wine's own DLLs as a process starts, left to Wine's order: %s"
              % (", ".join(sorted(loaded)) or "none"), file=sys.stderr)
        self.assertEqual(loaded & CALLED, set())

    def test_the_program_loads_none_of_them(self):
        """The program started beside every planted DLL, searched for as
        Windows does: it generates passwords, shows its help and copies the
        passwords, and no planted DLL was loaded."""
        app = harness.App()
        self.addCleanup(app.dispose)
        plant(app.folder)
        self.assertEqual(marks(app.folder), [])
        tried = set(planted()) - loaded_by_wine_at_start(self)
        self.assertLessEqual(CALLED, tried)
        before = os.environ.get("WINEDLLOVERRIDES")
        os.environ["WINEDLLOVERRIDES"] = native_first(tried)
        try:
            app.start()
        finally:
            if before is None:
                del os.environ["WINEDLLOVERRIDES"]
            else:
                os.environ["WINEDLLOVERRIDES"] = before
        app.wait_focus("ID_DigitsBox")
        app.key("Return")
        passwords = app.wait_for(lambda: app.text("ID_OutputArea") or None, "passwords in the output area")
        app.click("ID_HelpButton")
        help_window = app.wait_dialog(HELP_TITLE)["hwnd"]
        app.key("Escape")
        app.wait_dialog_gone(help_window)
        app.activate()
        app.click("ID_OutputArea")
        app.wait_focus("ID_OutputArea")
        app.key("ctrl+a", "ctrl+c")
        app.wait_for(lambda: app.insp.clipboard()["text"] == passwords, "the passwords on the clipboard")
        self.assertEqual(marks(app.folder), [])
        app.key("Escape")
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(marks(app.folder), [])


if __name__ == "__main__":
    unittest.main()
