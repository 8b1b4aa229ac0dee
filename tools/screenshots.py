#!/usr/bin/env python3
"""Takes the pictures of the program for the README and docs/: the main
window after Generate, and the help window, each cropped to its window with
the frame, as small PNGs. Run by tools/screenshots.sh, on a private X server
(tools/xvfb.sh), with the end-to-end tests' harness driving the real program
as a person would.

    screenshots.py OUT_FOLDER

The environment is the harness's (VANTREL_EXE, VANTREL_INSPECTOR,
VANTREL_WINE_ARCH, VANTREL_PREFIX). At 96 dots per inch the windows' client
areas have their layout's sizes; a picture is refused otherwise.
"""
import ctypes
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
import harness  # noqa: E402

HELP_TITLE = 'Помощь'
# The main window's and the help window's client areas at 96 dots per inch.
MAIN_CLIENT = (392, 425)
HELP_CLIENT = (392, 423)
# What the picture shows: 10 passwords of 12 characters.
LENGTH, COUNT = '12', '10'
# Few colours keep the pictures small; the windows have hardly more.
COLOURS = 64


def size(rect):
    return rect['right'] - rect['left'], rect['bottom'] - rect['top']


def picture(window, client, out):
    """The window, frame included, from a picture of the whole screen."""
    if size(window['client']) != client:
        raise harness.HarnessError('%s: client area %dx%d, not %dx%d: not at 96 dots per inch?'
                                   % (window['text'], *size(window['client']), *client))
    width, height = size(window['rect'])
    screen = out + '.screen.png'
    harness.screenshot(screen)
    try:
        subprocess.run(['convert', screen, '-crop', '%dx%d+%d+%d' % (width, height, window['rect']['left'],
                                                                       window['rect']['top']),
                        '+repage', '+dither', '-colors', str(COLOURS), '-strip',
                        '-define', 'png:exclude-chunks=date,time', 'PNG8:' + out],
                       check=True, timeout=60)
    finally:
        os.remove(screen)
    made = subprocess.run(['identify', '-format', '%w %h', out], check=True, capture_output=True,
                          text=True, timeout=30).stdout.split()
    if (int(made[0]), int(made[1])) != (width, height):
        raise harness.HarnessError('%s is %sx%s, not the window\'s %dx%d' % (out, *made, width, height))
    print('%s: %dx%d, %d bytes' % (out, width, height, os.path.getsize(out)))


def hold_display():
    """A connection to the X server for the whole run. Xvfb starts afresh
    whenever its last client leaves, and refuses connections meanwhile; the
    Wine programs before this one have just left."""
    x11 = ctypes.CDLL('libX11.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    return harness.wait_for(lambda: x11.XOpenDisplay(None), 'the X server to take a connection')


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    display = hold_display()  # noqa: F841 (held until the end)
    harness.set_key_repeat(False)
    harness.put_extra_keys_on_the_keyboard()
    # No tooltip or hot-tracked control under the pointer.
    harness.mouse_move(0, 0)
    lang = 'ru_RU.UTF-8' if os.environ.get('VANTREL_RU_LOCALE') else None
    app = harness.App(lang=lang)
    try:
        app.start()
        for field, value in (('ID_LengthField', LENGTH), ('ID_CountField', COUNT)):
            app.tab_to(field)  # selects the field's text, so typing replaces it
            app.type(value)
        app.key('Return')
        app.wait_for(lambda: app.text('ID_OutputArea').count('\r\n') == int(COUNT) - 1
                     and app.focused() == 'ID_OutputArea', 'the passwords, and the focus on them')
        app.wait_idle()
        picture(app.info(), MAIN_CLIENT, os.path.join(out, 'main-window.png'))

        app.tab_to('ID_HelpButton')
        app.key('Return')
        help_window = app.wait_for(lambda: next((w for w in app.own_windows(HELP_TITLE) if w['visible']), None),
                                   'the help window')
        app.activate(help_window['hwnd'])
        app.wait_idle()
        picture(app.info(help_window['hwnd']), HELP_CLIENT, os.path.join(out, 'help-window.png'))
    finally:
        app.dispose()


if __name__ == '__main__':
    main()
