#!/usr/bin/python3
"""A screen reader's path through Letterloom: the real program under a virtual display, driven
through the accessibility tree alone.

It checks that no push button, check box, text field or results view is unnamed, switches to the
Anagrams page, types a phrase, presses the named play button, answers the settings dialog, waits
for the status bar's completion text, reads the phrases from the results view and compares them
with what letterloom-cli finds on the same dictionary. It then reads every results view, changes
pages and runs again a few times, and quits through the menu.

Usage: anagram_path_test.py --app PATH/letterloom --cli PATH/letterloom-cli
Exit status 0 on success, 1 on a failure, 77 when the accessibility bus cannot start here.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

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


def run_anagrams(app, pyatspi, window, phrase, check):
    """Types the phrase, presses the play button, answers the dialog, waits for the end."""
    source = app.find(pyatspi.ROLE_TEXT, "Source phrase", root=window)
    app.type_text(source, phrase)
    app.wait_until(lambda: app.read_text(source) == phrase, 5, "the typed phrase")
    status = app.find(pyatspi.ROLE_LABEL, root=window,
                      where=lambda a: a.parent.getRole() == pyatspi.ROLE_STATUS_BAR)
    play = app.find(pyatspi.ROLE_PUSH_BUTTON, "Find anagrams", root=window)
    app.press(play)
    dialog = app.find(pyatspi.ROLE_DIALOG, "Anagram Settings", timeout=15,
                      where=app.showing)
    check(app.name(play) == "Stop", f"the play button says {app.name(play)!r} during the run")
    ok = app.find(pyatspi.ROLE_PUSH_BUTTON, "OK", root=dialog)
    app.press(ok)
    app.wait_until(lambda: app.name(status) == DONE, 60, f"the status text {DONE!r}")
    app.wait_until(lambda: app.name(play) == "Find anagrams", 10, "the play button's name")
    view = app.find(pyatspi.ROLE_TEXT, "Anagram phrases", root=window)
    return app.read_text(view)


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
        try:
            session = atspi_harness.Session()
            session.start()
        except atspi_harness.Unavailable as e:
            session.stop()
            print(f"SKIP: the accessibility bus cannot start here: {e}")
            return atspi_harness.SKIP_EXIT_CODE
        try:
            pyatspi = session.pyatspi
            app = session.launch([os.path.join(folder, "letterloom")], cwd=folder)
            window = app.find(pyatspi.ROLE_FRAME, "Letterloom", timeout=30)

            seen, bad = unnamed_controls(app, pyatspi)
            check(seen > 60, f"only {seen} controls were found in the tree")
            check(not bad, "unnamed controls: " + "; ".join(bad))

            # To another page and back to the Anagrams page, by the page tabs.
            for page in ("Word Search", "Anagrams"):
                tab = app.find(pyatspi.ROLE_PAGE_TAB, page, root=window)
                app.press(tab)
                # The page tab list is named after its current page.
                app.wait_until(lambda: app.name(tab.parent) == page, 5, f"the {page} page")

            want = cli_lines(args.cli, folder, "anagram", "--max-words", "3", PHRASE)
            text = run_anagrams(app, pyatspi, window, PHRASE, check)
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

            # A few more runs while the pages change under them.
            for round_no in range(args.rounds):
                for page in ("Jumble", "Previous Results", "Anagrams"):
                    app.press(app.find(pyatspi.ROLE_PAGE_TAB, page, root=window))
                phrase = SECOND_PHRASE if round_no % 2 == 0 else PHRASE
                want = cli_lines(args.cli, folder, "anagram", "--max-words", "3", phrase)
                text = run_anagrams(app, pyatspi, window, phrase, check)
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
