#!/usr/bin/python3
"""A soak of the real program through the accessibility tree: seeded random actions of the kind a
screen reader or an automation tool does (accessible actions, texts and key presses) on a small
portable data folder of its own, under a private virtual display and accessibility bus.

After every action the program must still run, its window must answer an accessible query in
time and it must have printed no sanitizer report; whenever nothing waits for an answer (no
settings dialog, no message box), no tool may be left running: every play button gets its tool's
name back instead of "Stop". A failure prints the seed, the last actions and the end of the
program's output, and exits 1.

    soak_test.py --app build-asan/src/app/letterloom [--seed N] [--actions N] [--budget S]

LETTERLOOM_ATSPI_SOAK_ACTIONS, LETTERLOOM_ATSPI_SOAK_SEED and LETTERLOOM_ATSPI_SOAK_BUDGET
(seconds) stand in for the options, for a long campaign on demand.
"""

import argparse
import os
import random
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leaves no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_harness  # noqa: E402

WORDS = [
    "A", "ACT", "AT", "CAT", "DOG", "ENLIST", "GOD", "HOUSE", "I", "INLETS", "IS", "IT", "LENS",
    "LET", "LEVEL", "LIE", "LINE", "LIST", "LISTEN", "NEST", "NET", "NO", "NOON", "NOTES", "ON",
    "ONSET", "OPT", "POT", "RACECAR", "REFER", "SAW", "SENT", "SILENT", "SIN", "SIT", "STONE",
    "TAC", "TEN", "TIN", "TINSEL", "TONES", "TOP", "WAS",
]
PLAY_BUTTONS = ["Find anagrams", "Search pattern", "Find rhymes", "Find phone words",
                "Find palindromes", "Solve jumble"]
PAGES = ["Anagrams", "Word Search", "Rhyming", "Phone", "Palindromes", "Jumble",
         "Previous Results"]
INNER_TABS = ["Stats", "Lexigrams", "Anagrams"]
VIEWS = ["Stats", "Lexigram sub-words", "Anagram phrases", "Word Search results",
         "Rhyming results", "Phone results", "Palindromes results", "Jumble results"]
FIELDS = ["Source phrase", "Pattern", "Word to rhyme", "Phone number", "First Word",
          "Second Word", "Third Word", "Fourth Word", "Letters Per Word In Answer"]
ENTER_FIELDS = ["Source phrase", "Pattern", "Word to rhyme", "Phone number"]
WINDOW_COMBOS = ["Phonemes", "Keypad style", "Words per palindrome", "Type of files to list"]
WINDOW_CHECKS = ["Show combos", "Include 1 and 0 in results"]
SETTINGS_COMBOS = ["Minimum subword size", "Maximum subword size", "Max words in anagrams"]
SETTINGS_CHECKS = ["Show search progress (slower)", "Save lexigram results with anagrams"]
TEXTS = [
    "", "cat", "listen", "Silent Tones", "dog god", "tones", "C*T", "* *", "?!?", "A&!&?!M",
    "262-4726", "1-800-555", "555 1234", "TNAER", "ogd", "3", "3 4", "0", "-3", "3 x",
    "1 1 1 1 1 1", "caf\u00e9 \u00c6r\u00f8", "\u0394\u03b9\u03ac \u4e2d\u6587 \U0001F600",
    "a b c d e f", "../..//x", "  cat  ", "A" * 200, "*" * 60, "*A*A*A*A*A*A*B", "SILENT",
    "enlist", "x" * 1000, "\t", "LISTEN STONE",
]
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "AddressSanitizer:DEADLYSIGNAL",
                   "WARNING: ThreadSanitizer")
LEAK_MARK = "ERROR: LeakSanitizer"
EVENT_FRAME = re.compile(r"EventFilter|notify|processEvents|sendWindowSystemEvents|g_main_context"
                         r"|QEventLoop::exec")
# A stack frame in the program's own code (not in Qt, the C++ library or the sanitizer).
OWN_FRAME = re.compile(r"/src/(app|common|wordlist|anagram|puzzles)/|/letterloom\+0x|letterloom::"
                       r"|\bT[A-Z]\w*::")
ANSWER_TIMEOUT_MS = 30000  # a query a healthy window answers, even under ASan on a busy machine
IDLE_TIMEOUT = 30          # seconds a tool on the small list may take before it counts as left


class Failure(AssertionError):
    pass


def env_int(name, fallback):
    text = os.environ.get(name, "")
    return int(text) if text.strip() else fallback


def allocated_by_program(leak):
    """Whether the program's own code made the allocation of a leak report: a frame of it comes
    before any of the event loop's (Qt's accessibility bridge, for one, keeps copies of key
    events it has not heard back about from the bus, made in an event filter of its own)."""
    for line in leak.splitlines():
        line = line.strip()
        if not line.startswith("#") or "libsanitizer" in line:
            continue
        if OWN_FRAME.search(line):
            return True
        if EVENT_FRAME.search(line):
            return False
    return False


def utf16_length(text):
    """The length the program counts a text in (UTF-16 code units)."""
    return len(text.encode("utf-16-le")) // 2


def make_program_folder(app_path, root):
    """A portable program folder with small copies of the files the tools read."""
    folder = os.path.join(root, "program")
    os.makedirs(os.path.join(folder, "Output", "Anagrams"))
    shutil.copy2(app_path, os.path.join(folder, "letterloom"))

    def write(name, text):
        with open(os.path.join(folder, name), "w", newline="", encoding="utf-8") as f:
            f.write(text)

    write("letterloom.ini", "[Settings]\r\nPortable=1\r\n")
    dictionary = "".join(w + "\r\n" for w in WORDS)
    write("ENGLISH.DIC", dictionary)
    write("ENGLISH_SCRABBLE.DIC", dictionary)
    write("SCRATCH.DIC", "dog\r\nCat\r\nCAT\r\n\r\ncaf\u00e9\r\nACT\r\n")
    write("ENGLISH_POS.DIC", "CAT=NOUN\r\nDOG=NOUN\r\nACT=VERB\r\nTAC\r\n")
    write("rhyme.txt", "CAT  K AE1 T\r\nHAT  HH AE1 T\r\nAT  AE1 T\r\nDOG  D AO1 G\r\n")
    write(os.path.join("Output", "Anagrams", "OLD_ENGLISH.txt"), "old results\r\n")
    return folder


class Soak:
    def __init__(self, session, app, rng, actions, budget):
        self.session = session
        self.app = app
        self.pyatspi = session.pyatspi
        self.rng = rng
        self.actions = actions
        self.budget = budget
        self.recent = []
        self.performed = 0
        self.counts = {}
        self.idle_checks = 0
        self.boxes_answered = 0
        self.plays = 0
        self.output_seen = 0
        self.qt_leaks = None  # bytes LeakSanitizer found lost inside Qt's libraries at the end
        self.active = None  # the window last given the keyboard

    # ---- finding things, once ------------------------------------------------------------------

    def discover(self):
        app, P = self.app, self.pyatspi
        self.window = app.find(P.ROLE_FRAME, "Letterloom", timeout=60)
        tree = list(app.walk(self.window))

        def one(role, name, where=None):
            for acc in tree:
                try:
                    if acc.getRole() == role and app.name(acc) == name and (
                            where is None or where(acc)):
                        return acc
                except Exception:
                    continue
            raise Failure(f"no {app.role_name(role)} named {name!r} in the window")

        self.play = {name: one(P.ROLE_PUSH_BUTTON, name) for name in PLAY_BUTTONS}
        self.fields = {name: one(P.ROLE_TEXT, name) for name in FIELDS}
        self.views = {name: one(P.ROLE_TEXT, name) for name in VIEWS}
        self.pages = one(P.ROLE_PAGE_TAB, "Word Search").parent
        self.page_tabs = {name: one(P.ROLE_PAGE_TAB, name,
                                    where=lambda a: a.parent == self.pages) for name in PAGES}
        inner = one(P.ROLE_PAGE_TAB, "Lexigrams").parent
        self.inner_tabs = {name: one(P.ROLE_PAGE_TAB, name, where=lambda a: a.parent == inner)
                           for name in INNER_TABS}
        # A drop-down list goes by its current item; they come in the order of the pages.
        combos = [acc for acc in tree if self._role(acc) == P.ROLE_COMBO_BOX]
        if len(combos) != len(WINDOW_COMBOS):
            raise Failure(f"{len(combos)} drop-down lists in the window")
        self.combos = dict(zip(WINDOW_COMBOS, combos))
        self.checks = {name: one(P.ROLE_CHECK_BOX, name) for name in WINDOW_CHECKS}
        self.jumble_boxes = [acc for acc in tree if self._role(acc) == P.ROLE_CHECK_BOX
                             and app.name(acc).startswith("Circle letter")]
        self.menu = {name: one(P.ROLE_MENU_ITEM, name) for name in ("About", "Dictionary")}
        self.quit_item = one(P.ROLE_MENU_ITEM, "Quit")
        self.file_list = one(P.ROLE_LIST, "Result files")
        self.browser_buttons = {name: one(P.ROLE_PUSH_BUTTON, name) for name in ("Delete",)}
        self.status = one(P.ROLE_LABEL, "Ready ...",
                          where=lambda a: a.parent.getRole() == P.ROLE_STATUS_BAR)
        self.bus_name = self.window.app.bus_name
        self.settings = None  # the Anagram Settings dialog and its controls, once it has shown
        self.dictionary = None

    def _role(self, acc):
        try:
            return acc.getRole()
        except Exception:
            return None

    def _find_settings(self, toplevels):
        P = self.pyatspi
        for acc in toplevels:
            name = self.app.name(acc)
            if name == "Anagram Settings" and self.settings is None:
                d = {"dialog": acc}
                combos = []
                for c in self.app.walk(acc):
                    role, cname = self._role(c), self.app.name(c)
                    if role == P.ROLE_COMBO_BOX:
                        combos.append(c)
                    elif role == P.ROLE_CHECK_BOX and cname in SETTINGS_CHECKS:
                        d[cname] = c
                    elif role == P.ROLE_PUSH_BUTTON and cname == "OK":
                        d["OK"] = c
                    elif role == P.ROLE_LABEL and cname == "Minimum subword size":
                        d["label"] = c
                if len(combos) == len(SETTINGS_COMBOS):
                    d.update(zip(SETTINGS_COMBOS, combos))
                if all(k in d for k in SETTINGS_COMBOS + SETTINGS_CHECKS + ["OK", "label"]):
                    self.settings = d
            elif name == "Dictionary Settings" and self.dictionary is None:
                d = {"dialog": acc}
                for c in self.app.walk(acc):
                    role, cname = self._role(c), self.app.name(c)
                    if role == P.ROLE_PUSH_BUTTON and cname in (
                            "Check", "Generate Reverse Dictionary", "OK"):
                        d[cname] = c
                    elif role == P.ROLE_COMBO_BOX:
                        d["list"] = c
                    elif role == P.ROLE_LABEL and cname == "Dictionary file":
                        d["label"] = c
                if all(k in d for k in ("Check", "Generate Reverse Dictionary", "OK", "list",
                                        "label")):
                    self.dictionary = d

    # ---- the state of the program --------------------------------------------------------------

    def toplevels(self):
        """The program's windows that show, as (accessible, role, name)."""
        root = self.app.root
        root.clearCache()
        shown = []
        for i in range(root.childCount):
            acc = root.getChildAtIndex(i)
            if acc is None:
                continue
            try:
                if self.app.showing(acc):
                    shown.append(acc)
            except Exception:
                continue  # a window going away as it is asked
        return shown

    def answer_query(self):
        """An accessible query to the window, answered within the timeout, or a failure."""
        from gi.repository import GLib
        started = time.monotonic()
        try:
            self.session.a11y_bus().call_sync(
                self.bus_name, self.window.path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None,
                0, ANSWER_TIMEOUT_MS, None)
        except GLib.Error as e:
            self.app.check_alive()
            raise Failure(f"the window did not answer an accessible query within "
                          f"{ANSWER_TIMEOUT_MS // 1000} s: {e.message}")
        return time.monotonic() - started

    def check_output(self):
        out = self.app.output()
        new = out[self.output_seen:]
        self.output_seen = len(out)
        for mark in SANITIZER_MARKS:
            if mark in new:
                raise Failure(f"the program reported {mark!r}")

    def check_leaks(self):
        """Leaks found at the end fail the run when the program's own code allocated one; Qt
        keeps a few objects of its own to the end, which are only counted."""
        out = self.app.output()
        if LEAK_MARK not in out:
            return
        report = out[out.index(LEAK_MARK):]
        blocks = re.split(r"\n(?=(?:Direct|Indirect) leak of )", report)
        own = [b for b in blocks if b.startswith("Direct leak of ") and allocated_by_program(b)]
        if own:
            raise Failure("the program leaked memory it allocated itself:\n" + "\n".join(own))
        summary = re.search(r"SUMMARY: AddressSanitizer: (\d+) byte", report)
        self.qt_leaks = int(summary.group(1)) if summary else -1

    def play_names(self):
        return [self.app.name(self.play[n]) for n in PLAY_BUTTONS]

    def check_idle(self):
        """Nothing waits for an answer: every tool comes to its end by itself."""
        self.idle_checks += 1
        deadline = time.monotonic() + IDLE_TIMEOUT
        while True:
            self.app.check_alive()
            names = self.play_names()
            if names == PLAY_BUTTONS:
                return
            # A box or the settings dialog may have come up meanwhile; that is not idle.
            if self.waiting_windows(idle_only=True):
                return
            if time.monotonic() > deadline:
                raise Failure(f"a tool is left running with nothing to wait for: the play "
                              f"buttons say {names}")
            time.sleep(0.1)

    def waiting_windows(self, idle_only=False):
        """The windows that show besides the main window and the about box; with `idle_only`,
        only those a tool may wait for (the Dictionary Settings dialog stays up beside runs)."""
        found = []
        for acc in self.toplevels():
            if acc == self.window:
                continue
            name = self.app.name(acc)
            if name == "About Letterloom" or (idle_only and name == "Dictionary Settings"):
                continue
            found.append((acc, self._role(acc), name))
        return found

    # ---- acting ---------------------------------------------------------------------------------

    verbose = False

    def note(self, text):
        if self.verbose:
            print(f"  {self.performed}: {text}", flush=True)
        self.recent.append(f"{self.performed}: {text}")
        del self.recent[:-20]

    def give_keyboard(self, window, spot):
        """Clicks on a harmless spot of the window until it is active; False if it never is."""
        P = self.pyatspi
        if self.active == window:
            try:
                if self.app.has_state(window, P.STATE_ACTIVE):
                    return True
            except Exception:
                pass
        for _ in range(3):
            self.app.check_alive()
            try:
                self.app.click(spot)
                deadline = time.monotonic() + 1.5
                while time.monotonic() < deadline:
                    if self.app.has_state(window, P.STATE_ACTIVE):
                        self.active = window
                        return True
                    time.sleep(0.05)
            except Exception:
                pass
        self.active = None
        return False

    def key_in_main(self, combo, target=None):
        if target is not None:
            target.queryComponent().grabFocus()
        if self.give_keyboard(self.window, self.status):
            self.app.key(combo)
            return True
        self.note(f"  (the window did not take the keyboard for {combo}; shown: "
                  f"{[self.app.name(w) for w in self.toplevels()]})")
        return False

    def do(self, text, fn, *args):
        self.note(text)
        kind = text.split(" ")[0].rstrip(":")
        self.counts[kind] = self.counts.get(kind, 0) + 1
        fn(*args)

    def press(self, acc):
        self.app.press(acc)

    def pick(self, items):
        return self.rng.choice(list(items))

    def answer_box(self, box, name):
        """Presses one of a message box's buttons, or Escape to it."""
        P = self.pyatspi
        buttons = [c for c in self.app.walk(box) if self._role(c) == P.ROLE_PUSH_BUTTON
                   and self.app.name(c) and self.app.showing(c)]
        self.boxes_answered += 1
        if buttons and self.rng.random() < 0.85:
            button = self.pick(buttons)
            self.do(f"answer {self.app.name(button)!r} to box {name!r}", self.press, button)
        else:
            label = next((c for c in self.app.walk(box) if self._role(c) == P.ROLE_LABEL), None)
            if label is not None and self.give_keyboard(box, label):
                self.do(f"Escape to box {name!r}", self.app.key, "Escape")
            elif buttons:
                self.do(f"answer {self.app.name(buttons[0])!r} to box {name!r}", self.press,
                        buttons[0])
        self.active = None
        # A press clicks after a short animation: the box goes a moment later.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and box in self.toplevels():
            time.sleep(0.05)

    def settings_action(self):
        s, r = self.settings, self.rng.random()
        if r < 0.3:
            self.do("settings OK", self.press, s["OK"])
            self.active = None
        elif r < 0.45:
            if self.give_keyboard(s["dialog"], s["label"]):
                self.do("settings Escape", self.app.key, "Escape")
            self.active = None
        elif r < 0.55:
            if self.give_keyboard(s["dialog"], s["label"]):
                self.do("settings Return", self.app.key, "Return")
            self.active = None
        elif r < 0.85:
            name = self.pick(SETTINGS_COMBOS)
            s[name].queryComponent().grabFocus()
            if self.give_keyboard(s["dialog"], s["label"]):
                key = self.pick(["Down", "Up", "End", "Home"])
                self.do(f"settings {key} in {name!r}", self.app.key, key)
        else:
            name = self.pick(SETTINGS_CHECKS)
            self.do(f"settings toggle {name!r}", self.press, s[name])

    def dictionary_action(self):
        d, r = self.dictionary, self.rng.random()
        if r < 0.35:
            self.do("dictionary OK", self.press, d["OK"])
            self.active = None
        elif r < 0.6:
            d["list"].queryComponent().grabFocus()
            if self.give_keyboard(d["dialog"], d["label"]):
                key = self.pick(["Down", "Up"])
                self.do(f"dictionary {key} in the list", self.app.key, key)
        elif r < 0.8:
            self.do("dictionary Check", self.press, d["Check"])
        else:
            self.do("dictionary reverse", self.press, d["Generate Reverse Dictionary"])

    def type_into_field(self):
        name = self.pick(FIELDS)
        field = self.fields[name]
        text = self.pick(TEXTS)
        r = self.rng.random()
        if r < 0.6:
            self.do(f"type {text[:20]!r} ({len(text)}) into {name!r}", self.app.type_text,
                    field, text)
        elif r < 0.8:
            def insert():
                editable = field.queryEditableText()
                count = field.queryText().characterCount
                editable.insertText(self.rng.randint(0, max(count, 0)), text, len(text))
            self.do(f"insert {text[:20]!r} into {name!r}", insert)
        elif r < 0.9:
            def delete():
                count = field.queryText().characterCount
                start = self.rng.randint(0, max(count, 0))
                field.queryEditableText().deleteText(start, self.rng.randint(start, count + 2))
            self.do(f"delete in {name!r}", delete)
        else:
            # A paste from the keyboard of whatever the clipboard holds (a view's copy, say).
            self.do(f"ctrl+v into {name!r}", self.key_in_main, "ctrl+v", field)

    def read_view(self):
        name = self.pick(VIEWS)
        view = self.views[name]
        self.do(f"read {name!r}", self.check_view, view, name)

    def check_view(self, view, name):
        text = view.queryText()
        count = text.characterCount
        content = text.getText(0, -1)
        if utf16_length(content) != count:
            # Lines may arrive between the two calls while a tool runs: again once it is idle.
            if self.play_names() == PLAY_BUTTONS and not self.waiting_windows(idle_only=True):
                view.clearCache()
                count = text.characterCount
                content = text.getText(0, -1)
                if utf16_length(content) != count and self.play_names() == PLAY_BUTTONS:
                    raise Failure(f"{name}: {utf16_length(content)} characters read of the "
                                  f"{count} it says it has")
        if count > 0:
            offset = self.rng.randint(0, count)
            text.getTextAtOffset(offset, self.pyatspi.TEXT_BOUNDARY_LINE_START)
            start = self.rng.randint(0, count)
            end = self.rng.randint(start, count)
            r = self.rng.random()
            if r < 0.4:
                if text.getNSelections():
                    text.setSelection(0, start, end)
                else:
                    text.addSelection(start, end)
                text.getSelection(0)
            elif r < 0.6:
                text.setCaretOffset(start)
            elif r < 0.7:
                for i in range(text.getNSelections()):
                    text.removeSelection(0)

    def copy_in_view(self):
        name = self.pick(VIEWS)
        view = self.views[name]

        def keys():
            if self.key_in_main("ctrl+a", view):
                self.app.key("ctrl+c")
                self.app.key(self.pick(["Page_Down", "End", "Page_Up", "Down"]))
        self.do(f"select and copy in {name!r}", keys)

    def act(self):
        waiting = self.waiting_windows()
        if waiting:
            self._find_settings([w[0] for w in waiting])
            boxes = [w for w in waiting if w[2] not in ("Anagram Settings", "Dictionary Settings")]
            if boxes:
                # A box in front: only its answer gets through to the program.
                acc, _, name = boxes[-1]
                self.answer_box(acc, name)
                return
        names = {w[2] for w in waiting}
        r = self.rng.random()
        if "Anagram Settings" in names and self.settings is not None and r < 0.35:
            self.settings_action()
            return
        if "Dictionary Settings" in names and self.dictionary is not None and r < 0.3:
            self.dictionary_action()
            return
        r = self.rng.random()
        if r < 0.06 and "Anagram Settings" not in names and self.play_names() == PLAY_BUTTONS:
            self.anagram_round()
        elif r < 0.12:
            page = self.pick(PAGES)
            self.do(f"tab {page!r}", self.press, self.page_tabs[page])
        elif r < 0.2:
            combo = self.pick(["ctrl+Page_Down", "ctrl+Page_Up"]
                              + [f"alt+{i}" for i in range(1, 8)])
            self.do(f"key {combo}", self.key_in_main, combo)
        elif r < 0.25:
            tab = self.pick(INNER_TABS)
            self.do(f"inner tab {tab!r}", self.press, self.inner_tabs[tab])
        elif r < 0.42:
            self.type_into_field()
        elif r < 0.56:
            # The anagram tool, with its settings dialog, half the time.
            name = PLAY_BUTTONS[0] if self.rng.random() < 0.5 else self.pick(PLAY_BUTTONS)
            self.plays += 1
            self.do(f"press {name!r} (says {self.app.name(self.play[name])!r})", self.press,
                    self.play[name])
            self.active = None
        elif r < 0.62:
            name = self.pick(ENTER_FIELDS)
            self.plays += 1
            self.do(f"Return in {name!r}", self.key_in_main, "Return", self.fields[name])
            self.active = None
        elif r < 0.7:
            self.read_view()
        elif r < 0.74:
            self.copy_in_view()
        elif r < 0.79:
            name = self.pick(WINDOW_CHECKS) if self.rng.random() < 0.5 else None
            box = self.checks[name] if name else self.pick(self.jumble_boxes)
            self.do(f"toggle {self.app.name(box)!r}", self.press, box)
        elif r < 0.85:
            name = self.pick(WINDOW_COMBOS)
            key = self.pick(["Down", "Up", "End", "Home"])
            self.do(f"{key} in {name!r}", self.key_in_main, key, self.combos[name])
        elif r < 0.89:
            self.do("about", self.press, self.menu["About"])
        elif r < 0.92:
            self.close_about()
        elif r < 0.95:
            self.do("dictionary menu", self.press, self.menu["Dictionary"])
            self.active = None
        elif r < 0.98:
            self.file_action()
        else:
            name = self.pick(FIELDS)
            self.do(f"focus {name!r}", self.fields[name].queryComponent().grabFocus)

    def anagram_round(self):
        """A whole anagram run in quick steps, as one who runs it again and again does: a
        phrase, the play button, a setting changed, the dialog closed and another page at once,
        while the run goes on."""
        phrase = self.pick(["SILENT", "TONES", "listen", "Silent Tones", "ENLIST", "CAT",
                            "STONE TEN"])
        self.do(f"round: type {phrase!r}", self.app.type_text, self.fields["Source phrase"],
                phrase)
        self.do("round: press 'Find anagrams'", self.press, self.play["Find anagrams"])
        self.active = None
        deadline = time.monotonic() + 10
        dialog = None
        while dialog is None and time.monotonic() < deadline:
            waiting = self.waiting_windows()
            self._find_settings([w[0] for w in waiting])
            if any(w[2] not in ("Anagram Settings", "Dictionary Settings") for w in waiting):
                return  # a box came first; the next action answers it
            if self.settings is not None and self.settings["dialog"] in [w[0] for w in waiting]:
                dialog = self.settings
            else:
                time.sleep(0.05)
        if dialog is None:
            self.note("  (the settings dialog did not show)")
            return
        if self.rng.random() < 0.7:
            name = self.pick(SETTINGS_COMBOS)
            dialog[name].queryComponent().grabFocus()
            if self.give_keyboard(dialog["dialog"], dialog["label"]):
                key = self.pick(["Down", "Up", "End", "Home"])
                self.do(f"round: {key} in {name!r}", self.app.key, key)
        if self.rng.random() < 0.3:
            name = self.pick(SETTINGS_CHECKS)
            self.do(f"round: toggle {name!r}", self.press, dialog[name])
        if self.rng.random() < 0.5:
            self.do("round: settings OK", self.press, dialog["OK"])
        elif self.give_keyboard(dialog["dialog"], dialog["label"]):
            self.do("round: settings Escape", self.app.key, "Escape")
        self.active = None
        page = self.pick(PAGES)
        self.do(f"round: tab {page!r}", self.press, self.page_tabs[page])
        if self.rng.random() < 0.5:
            tab = self.pick(INNER_TABS)
            self.do(f"round: inner tab {tab!r}", self.press, self.inner_tabs[tab])

    def about_box(self):
        for acc in self.toplevels():
            if self.app.name(acc) == "About Letterloom":
                return acc
        return None

    def close_about(self):
        box = self.about_box()
        if box is not None:
            # The box closes on a click, as a mouse user closes it.
            self.do("click the about box", self.app.click, box)
            self.active = None

    def file_action(self):
        r = self.rng.random()
        if r < 0.6:
            key = self.pick(["Down", "Up", "End", "Home"])
            self.do(f"{key} in the result files", self.key_in_main, key, self.file_list)
        else:
            self.do("delete the result file", self.press, self.browser_buttons["Delete"])

    # ---- listening, as a screen reader does --------------------------------------------------

    EVENTS = ("object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
              "object:state-changed", "object:children-changed", "object:property-change",
              "object:selection-changed", "object:active-descendant-changed", "window:activate",
              "window:deactivate", "window:create", "window:destroy", "focus:")

    def listen(self):
        """Listens to the events a screen reader listens to: the program then sends them all,
        and the objects they name are read back (their name and role) as they come in."""
        self.events = 0
        self.event_errors = 0

        def heard(event):
            self.events += 1
            try:
                source = event.source
                if event.type.startswith(("focus", "window", "object:state-changed:focused")):
                    source.name, source.getRole()
            except Exception:
                self.event_errors += 1  # an object gone before it was read: no fault

        self._heard = heard
        for kind in self.EVENTS:
            self.pyatspi.Registry.registerEventListener(heard, kind)

    def dispatch_events(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        for _ in range(2000):
            if not context.iteration(False):
                break

    def stop_listening(self):
        for kind in self.EVENTS:
            try:
                self.pyatspi.Registry.deregisterEventListener(self._heard, kind)
            except Exception:
                pass

    # ---- the run ----------------------------------------------------------------------------------

    def run(self):
        started = time.monotonic()
        self.listen()
        self.discover()
        while self.performed < self.actions:
            if self.budget > 0 and time.monotonic() - started > self.budget:
                print(f"atspi soak: the {self.budget} s budget ended the run", flush=True)
                break
            self.performed += 1
            try:
                self.act()
            except Failure:
                raise
            except Exception as e:
                # An object may go away as it is used (a box answered meanwhile): a note, not a
                # failure; the checks below tell whether the program took harm.
                self.note(f"  ({type(e).__name__}: {str(e)[:120]})")
            self.after_action()
        self.wind_down()
        return time.monotonic() - started

    def after_action(self):
        self.dispatch_events()
        self.app.check_alive()
        self.answer_query()
        self.check_output()
        waiting = self.waiting_windows(idle_only=True)
        if any(w[2] == "Anagram Settings" for w in waiting):
            self.check_settings_owned()
        elif self.rng.random() < 0.6 and not waiting:
            self.check_idle()

    def check_settings_owned(self):
        """The Anagram Settings dialog shows only while a run waits for it, that is while the
        anagram play button says Stop: one left over after its run would start nothing."""
        deadline = time.monotonic() + 5
        while self.app.name(self.play["Find anagrams"]) == "Find anagrams":
            if not any(w[2] == "Anagram Settings" for w in self.waiting_windows(idle_only=True)):
                return
            if time.monotonic() > deadline:
                raise Failure("the Anagram Settings dialog shows with no anagram run waiting "
                              "for it")
            time.sleep(0.1)

    def wind_down(self):
        """Answers what is open and lets the last run end, then quits through the menu."""
        self.note("wind down")
        deadline = time.monotonic() + 120
        while True:
            self.app.check_alive()
            waiting = self.waiting_windows()
            if not waiting and self.play_names() == PLAY_BUTTONS:
                break
            if time.monotonic() > deadline:
                raise Failure(f"the window does not come back to idle: {[w[2] for w in waiting]}"
                              f", the play buttons say {self.play_names()}")
            self._find_settings([w[0] for w in waiting])
            for acc, _, name in waiting:
                try:
                    if name == "Anagram Settings" and self.settings:
                        self.do("wind down: settings OK", self.press, self.settings["OK"])
                    elif name == "Dictionary Settings" and self.dictionary:
                        self.do("wind down: dictionary OK", self.press, self.dictionary["OK"])
                    else:
                        self.answer_box(acc, name)
                except Exception as e:
                    self.note(f"  ({type(e).__name__}: {str(e)[:120]})")
                break
            self.answer_query()
            self.check_output()
            time.sleep(0.3)
        self.close_about()
        self.dispatch_events()
        self.stop_listening()
        self.note("quit")
        self.press(self.quit_item)
        try:
            code = self.app.wait_exit(60)
        except Exception:
            raise Failure("the program did not end after Quit")
        self.check_output()
        self.check_leaks()
        if code != 0 and self.qt_leaks is None:
            raise Failure(f"the program ended with {code} after Quit")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--cli", help="unused; accepted for symmetry with the other tests")
    parser.add_argument("--seed", type=int,
                        default=env_int("LETTERLOOM_ATSPI_SOAK_SEED",
                                        random.SystemRandom().randrange(1, 1 << 31)))
    parser.add_argument("--actions", type=int,
                        default=env_int("LETTERLOOM_ATSPI_SOAK_ACTIONS", 300))
    parser.add_argument("--budget", type=float,
                        default=env_int("LETTERLOOM_ATSPI_SOAK_BUDGET", 100),
                        help="seconds of actions at most (0: no limit); the wind-down and quit "
                             "come after")
    parser.add_argument("--min-actions", type=int, default=20,
                        help="fewer actions than this in the budget fail the run")
    parser.add_argument("--verbose", action="store_true", help="prints every action")
    args = parser.parse_args()
    Soak.verbose = args.verbose
    print(f"atspi soak: seed {args.seed}, {args.actions} actions, budget "
          f"{f'{args.budget:.0f} s' if args.budget > 0 else 'none'} "
          f"(--seed {args.seed} repeats them)", flush=True)
    root = tempfile.mkdtemp(prefix="letterloom-atspi-soak-")
    home = os.path.join(root, "home")
    os.makedirs(home)
    folder = make_program_folder(args.app, root)
    env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
           "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
           "XDG_CACHE_HOME": os.path.join(home, ".cache")}
    started = time.monotonic()
    soak = None
    app = None
    failure = None
    try:
        session = atspi_harness.start_or_skip()
        if session is None:
            return atspi_harness.SKIP_EXIT_CODE
        try:
            app = session.launch([os.path.join(folder, "letterloom")], cwd=folder, env=env,
                                 timeout=60)
            soak = Soak(session, app, random.Random(args.seed), args.actions, args.budget)
            seconds = soak.run()
            if soak.performed < min(args.min_actions, args.actions):
                failure = f"only {soak.performed} actions in the budget"
        except AssertionError as e:  # Failure, the harness's Timeout and its ended-program error
            failure = str(e) or type(e).__name__
            seconds = time.monotonic() - started
        finally:
            session.stop()  # ends the program if it still runs; its output stays readable
        output = app.output() if app is not None else ""
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if failure is not None:
        print(f"FAIL: {failure.splitlines()[0]}")
        if soak is not None:
            print(f"after action {soak.performed} of seed {args.seed} "
                  f"(repeat with --seed {args.seed} --actions {args.actions}); the last actions:")
            for line in soak.recent:
                print("    " + line)
            lines = output.splitlines()
            # A sanitizer report in full (from its first line), else the end of the output.
            first = next((i for i, line in enumerate(lines)
                          if any(mark in line for mark in SANITIZER_MARKS)), None)
            tail = lines[max(first - 2, 0):first + 150] if first is not None else lines[-60:]
            print("the program's output, last lines:" if tail else "the program printed nothing")
            for line in tail:
                print("    " + line)
        else:
            print(failure)
        return 1
    print(f"atspi soak: passed, seed {args.seed}: {soak.performed} actions "
          f"({soak.plays} play presses, {soak.boxes_answered} boxes answered, "
          f"{soak.idle_checks} idle checks, {soak.events} accessibility events heard) in "
          f"{seconds:.1f} s")
    if soak.qt_leaks is not None:
        print(f"  LeakSanitizer: {soak.qt_leaks} bytes lost at the end, all allocated by Qt "
              "(none by the program's own code)")
    print("  actions by kind: " + ", ".join(f"{k} {v}" for k, v in sorted(soak.counts.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
