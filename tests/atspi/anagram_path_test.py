#!/usr/bin/python3
"""A screen reader's path through Letterloom: the real program under a virtual display, driven
through the accessibility tree alone.

It checks that no push button, check box, text field or results view is unnamed, switches to the
Anagrams page, types a phrase, presses the named play button, answers the settings dialog, waits
for the status bar's completion text, reads the phrases from the results view and compares them
with what letterloom-cli finds on the same dictionary. It then reads every results view, tries
the page keys, runs again a few times while changing pages (every other run from the keyboard:
Enter to start, Escape to close the settings dialog) and quits through the menu.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leaves no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_harness  # noqa: E402

WORDS = [
    "A", "ENLIST", "I", "INLETS", "IS", "IT", "LENS", "LENT", "LET", "LIE", "LIEN", "LIENS",
    "LINE", "LINES", "LINT", "LIST", "LISTEN", "NEST", "NET", "NETS", "NIL", "NIT", "SENT",
    "SILENT", "SILT", "SIN", "SINE", "SIT", "SLIT", "SNIT", "STEIN", "TEN", "TENS", "TILE",
    "TILES", "TIN", "TINE", "TINSEL", "TIS", "STONE", "NOTES", "ONSET", "TONES", "ON", "NO",
]
PHRASE = "SILENT"
SECOND_PHRASE = "TONES"
VIEWS = ["Stats", "Lexigram sub-words", "Anagram phrases", "Word Search results",
         "Rhyming results", "Phone results", "Palindromes results", "Jumble results"]
DONE = "Anagram search completed."


def make_program_folder(app_path):
    """A portable copy of the program beside its data: the dictionary and a settings file."""
    folder = tempfile.mkdtemp(prefix="letterloom-atspi-app-")
    shutil.copy2(app_path, os.path.join(folder, "letterloom"))
    with open(os.path.join(folder, "letterloom.ini"), "w", newline="") as f:
        f.write("[Settings]\r\nPortable=1\r\n")
    with open(os.path.join(folder, "ENGLISH.DIC"), "w", newline="") as f:
        f.write("".join(w + "\r\n" for w in WORDS))
    return folder


def cli_lines(cli, folder, *args):
    out = subprocess.run([cli, "--data", folder, "--dict", "ENGLISH.DIC", *args],
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise AssertionError(f"letterloom-cli {' '.join(args)} failed: {out.stderr}")
    return out.stdout.splitlines()


class Check:
    def __init__(self):
        self.failures = []

    def __call__(self, ok, message):
        if not ok:
            self.failures.append(message)
            print("FAIL:", message, flush=True)


def unnamed_controls(app, pyatspi):
    """Push buttons, check boxes, text fields and results views without a name."""
    roles = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT,
             pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_PAGE_TAB,
             pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TOGGLE_BUTTON}
    bad = []
    seen = 0
    for acc in app.walk():
        try:
            role = acc.getRole()
            if role not in roles:
                continue
            # A drop-down list's own pop-up list goes by the drop-down's name.
            if role == pyatspi.ROLE_LIST and acc.parent.getRole() == pyatspi.ROLE_COMBO_BOX:
                continue
            seen += 1
            if not app.name(acc).strip():
                bad.append(f"{acc.getRoleName()} under {app.name(acc.parent)!r}")
        except Exception as e:
            bad.append(f"unreadable object: {e}")
    return seen, bad


class Controls:
    """The Anagrams page's controls, found in the tree once: walking the tree is the slow part."""

    def __init__(self, app, pyatspi, window):
        self.window = window
        self.source = app.find(pyatspi.ROLE_TEXT, "Source phrase", root=window)
        self.play = app.find(pyatspi.ROLE_PUSH_BUTTON, "Find anagrams", root=window)
        self.status = app.find(pyatspi.ROLE_LABEL, root=window,
                               where=lambda a: a.parent.getRole() == pyatspi.ROLE_STATUS_BAR)
        self.phrases = app.find(pyatspi.ROLE_TEXT, "Anagram phrases", root=window)
        # The outer page tab list (the one with "Word Search": the Anagrams page has an
        # "Anagrams" tab of its own) is named after its current page.
        self.pages = app.find(pyatspi.ROLE_PAGE_TAB, "Word Search", root=window).parent
        self.dialog = None
        self.ok = None


def run_anagrams(app, pyatspi, ui, phrase, check, keyboard=False):
    """Types the phrase, presses the play button, answers the dialog, waits for the end.
    With `keyboard`, Enter in the field starts the run and Escape closes the dialog."""
    app.type_text(ui.source, phrase)
    app.wait_until(lambda: app.read_text(ui.source) == phrase, 5, "the typed phrase")
    if keyboard:
        try:
            app.wait_until(lambda: app.has_state(ui.source, pyatspi.STATE_FOCUSED), 5,
                           "the focus in the source phrase")
        except atspi_harness.Timeout as e:
            focused = [f"{a.getRoleName()} {app.name(a)!r}" for a in app.focused(ui.window)]
            raise atspi_harness.Timeout(f"{e}; the focus is on {focused}")
        app.key("Return")
    else:
        app.press(ui.play)
    if ui.dialog is None:
        ui.dialog = app.find(pyatspi.ROLE_DIALOG, "Anagram Settings", timeout=15,
                             where=app.showing)
        ui.ok = app.find(pyatspi.ROLE_PUSH_BUTTON, "OK", root=ui.dialog)
    else:
        app.wait_until(lambda: app.showing(ui.dialog), 15, "the Anagram Settings dialog")
    check(app.name(ui.play) == "Stop", f"the play button says {app.name(ui.play)!r} during the run")
    if keyboard:
        app.key("Escape")  # closing the dialog starts the run as OK does
    else:
        app.press(ui.ok)
    # The button has said Stop since the press: its own name back marks the end of this run
    # (the status text may still be the last run's).
    app.wait_until(lambda: app.name(ui.play) == "Find anagrams", 60, "the end of the run")
    app.wait_until(lambda: app.name(ui.status) == DONE, 5, f"the status text {DONE!r}")
    return app.read_text(ui.phrases)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--rounds", type=int, default=3,
                        help="extra runs while switching pages")
    args = parser.parse_args()
    started = time.monotonic()
    folder = make_program_folder(args.app)
    check = Check()
    try:
        session = atspi_harness.start_or_skip()
        if session is None:
            return atspi_harness.SKIP_EXIT_CODE
        try:
            pyatspi = session.pyatspi
            app = session.launch([os.path.join(folder, "letterloom")], cwd=folder)
            window = app.find(pyatspi.ROLE_FRAME, "Letterloom", timeout=30)

            seen, bad = unnamed_controls(app, pyatspi)
            check(seen > 60, f"only {seen} controls were found in the tree")
            check(not bad, "unnamed controls: " + "; ".join(bad))

            # To another page and back to the Anagrams page, by the page tabs.
            ui = Controls(app, pyatspi, window)
            pages = ui.pages
            for page in ("Word Search", "Anagrams"):
                app.press(app.find(pyatspi.ROLE_PAGE_TAB, page, root=pages))
                app.wait_until(lambda: app.name(pages) == page, 5, f"the {page} page")

            want = cli_lines(args.cli, folder, "anagram", "--max-words", "3", PHRASE)
            text = run_anagrams(app, pyatspi, ui, PHRASE, check)
            check(text.splitlines() == want,
                  f"the window's phrases differ from letterloom-cli's:\n{text}\n--\n"
                  + "\n".join(want))
            check(len(want) > 3, f"too few phrases to tell anything: {want}")
            label = f"{len(want)} Anagram Phrases"
            check(app.find_all(pyatspi.ROLE_LABEL, label, root=window) != [],
                  f"no label {label!r}")

            # Every results view answers with its text.
            for name in VIEWS:
                views = app.find_all(pyatspi.ROLE_TEXT, name, root=window)
                check(len(views) == 1, f"{len(views)} results views named {name!r}")
                if views:
                    content = app.read_text(views[0])
                    count = views[0].queryText().characterCount
                    check(len(content) == count, f"{name}: {len(content)} of {count} characters")
            lexigrams = app.read_text(app.find(pyatspi.ROLE_TEXT, "Lexigram sub-words"))
            want_lexigrams = cli_lines(args.cli, folder, "lexigrams", PHRASE)
            check(lexigrams.splitlines() == want_lexigrams,
                  f"lexigrams differ:\n{lexigrams}\n--\n" + "\n".join(want_lexigrams))
            stats = app.read_text(app.find(pyatspi.ROLE_TEXT, "Stats"))
            check(f"Found {len(want)} anagrams." in stats.splitlines(),
                  "the Stats log does not count the phrases:\n" + stats)

            # The keys: the page keys move the focus into the page's field.
            app.activate(window, ui.status)
            for combo, page, field in (("ctrl+Page_Down", "Word Search", "Pattern"),
                                       ("alt+3", "Rhyming", "Word to rhyme"),
                                       ("ctrl+Page_Up", "Word Search", "Pattern"),
                                       ("alt+6", "Jumble", "First Word"),
                                       ("alt+1", "Anagrams", "Source phrase")):
                app.key(combo)
                app.wait_until(lambda: app.name(pages) == page, 5, f"{combo}: the {page} page")
                target = app.find(pyatspi.ROLE_TEXT, field, root=window)
                app.wait_until(lambda: app.has_state(target, pyatspi.STATE_FOCUSED), 5,
                               f"{combo}: the focus in {field!r}")

            # More runs while the pages change under them, by the page tabs and by the keys;
            # every other run is started with Enter and its dialog closed with Escape.
            for round_no in range(args.rounds):
                keyboard = round_no % 2 == 0
                if keyboard:
                    # The display has no window manager to give the keyboard back to the
                    # window when the settings dialog closes; a click does.
                    app.activate(window, ui.status)
                    for combo in ("alt+7", "ctrl+Page_Up", "alt+1"):
                        app.key(combo)
                    app.wait_until(lambda: app.name(pages) == "Anagrams", 5, "the Anagrams page")
                else:
                    for page in ("Jumble", "Previous Results", "Anagrams"):
                        app.press(app.find(pyatspi.ROLE_PAGE_TAB, page, root=pages))
                    app.wait_until(lambda: app.name(pages) == "Anagrams", 5, "the Anagrams page")
                phrase = SECOND_PHRASE if round_no % 2 == 0 else PHRASE
                want = cli_lines(args.cli, folder, "anagram", "--max-words", "3", phrase)
                text = run_anagrams(app, pyatspi, ui, phrase, check, keyboard)
                check(text.splitlines() == want, f"round {round_no + 1}: phrases of {phrase} differ")

            quit_item = app.find(pyatspi.ROLE_MENU_ITEM, "Quit", root=window)
            app.press(quit_item)
            code = app.wait_exit(20)
            output = app.output()
            check("AddressSanitizer" not in output and "runtime error" not in output,
                  "the program reported a memory or undefined-behaviour error:\n" + output)
            check(code == 0 or "LeakSanitizer" in output,
                  f"the program ended with {code}:\n{output}")
            check(os.path.exists(os.path.join(folder, "Output", "Anagrams",
                                              f"{PHRASE}_ENGLISH.txt")),
                  "the run saved no result file")
        finally:
            session.stop()
    except AssertionError as e:
        check(False, str(e))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    seconds = time.monotonic() - started
    if check.failures:
        print(f"atspi anagram path: {len(check.failures)} failure(s) in {seconds:.1f} s")
        return 1
    print(f"atspi anagram path: passed in {seconds:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
