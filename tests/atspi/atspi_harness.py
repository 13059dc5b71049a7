"""Drives a real program through the accessibility tree alone, as a screen reader does.

A Session starts a private X display (Xvfb), a D-Bus session bus of its own and the AT-SPI
accessibility bus on it, with accessibility switched on, so nothing of the user's desktop is
touched. Session.launch() starts the program there and waits until its window is in the tree;
the App it returns finds controls by role and name, presses them, types into them and reads
their text.

    with Session() as session:
        app = session.launch(["/path/to/letterloom"], cwd=folder)
        window = app.wait_for(pyatspi.ROLE_FRAME, "Letterloom")
        app.type_text(app.find(pyatspi.ROLE_TEXT, "Source phrase"), "LISTEN")
        app.press(app.find(pyatspi.ROLE_PUSH_BUTTON, "Find anagrams"))

pyatspi is imported only once the session's buses are up (it binds to the session bus at
import), so import it from here: `pyatspi = session.pyatspi`.

When the buses cannot start (no Xvfb, no dbus-daemon, no AT-SPI bus launcher), Session raises
Unavailable with the reason; a test should then report a skip with that reason, never a pass.
start_or_skip() does both: it gives a started Session, or None once it has printed the skip.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time

SKIP_EXIT_CODE = 77  # what ctest is told to count as a skip

# X key symbols of the keys a test presses by name; a single character stands for itself.
KEYSYMS = {
    "Return": 0xFF0D, "Escape": 0xFF1B, "Tab": 0xFF09, "BackSpace": 0xFF08, "Delete": 0xFFFF,
    "Home": 0xFF50, "Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54,
    "Page_Up": 0xFF55, "Page_Down": 0xFF56, "End": 0xFF57, "F1": 0xFFBE, "space": 0x20,
}
MODIFIERS = {"shift": 1 << 0, "ctrl": 1 << 2, "alt": 1 << 3}

_BUS_LAUNCHERS = (
    "/usr/libexec/at-spi-bus-launcher",
    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
)


class Unavailable(Exception):
    """The virtual display or the accessibility bus cannot be had on this machine."""


class Timeout(AssertionError):
    """Something awaited did not appear in time."""


def _gdbus(*args, timeout=10):
    return subprocess.run(["gdbus", "call", "--session", *args], capture_output=True, text=True,
                          timeout=timeout)


class Session:
    """A virtual display with its own session bus and accessibility bus."""

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        self._procs = []
        self._apps = []
        self._tmp = None
        self._saved_env = None
        self._a11y_bus = None
        self.a11y_address = None
        self.pyatspi = None
        self.atspi = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        for tool in ("Xvfb", "dbus-daemon", "gdbus"):
            if shutil.which(tool) is None:
                raise Unavailable(f"{tool} is not installed")
        launcher = next((p for p in _BUS_LAUNCHERS if os.access(p, os.X_OK)), None)
        if launcher is None:
            raise Unavailable("the AT-SPI bus launcher (package at-spi2-core) is not installed")
        self._tmp = tempfile.mkdtemp(prefix="letterloom-atspi-")
        self._saved_env = dict(os.environ)
        runtime = os.path.join(self._tmp, "runtime")
        os.makedirs(runtime, mode=0o700)

        # The display: -displayfd picks a free number and says it once the server is ready;
        # -noreset keeps it up when its first clients disconnect again.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self._procs.append(xvfb)
        display = self._read_line(read_end, 20, "Xvfb did not start")
        os.close(read_end)

        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
             f"--address=unix:dir={self._tmp}"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._procs.append(bus)
        address = self._read_line(bus.stdout.fileno(), 20, "the session bus did not start")

        os.environ.update({
            "DISPLAY": ":" + display,
            "DBUS_SESSION_BUS_ADDRESS": address,
            "XDG_RUNTIME_DIR": runtime,
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "0",
        })
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "AT_SPI_BUS_ADDRESS"):
            os.environ.pop(name, None)

        self._procs.append(subprocess.Popen([launcher, "--launch-immediately"],
                                            stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + 20
        while True:
            reply = _gdbus("--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                           "--method", "org.a11y.Bus.GetAddress")
            if reply.returncode == 0 and "unix:" in reply.stdout:
                self.a11y_address = reply.stdout.split("'")[1]
                break
            if time.monotonic() > deadline:
                raise Unavailable("the AT-SPI bus did not start: " + reply.stderr.strip())
            time.sleep(0.1)
        # Accessibility on, as a screen reader switches it on.
        for prop in ("IsEnabled", "ScreenReaderEnabled"):
            reply = _gdbus("--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                           "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                           prop, "<true>")
            if reply.returncode != 0:
                raise Unavailable(f"cannot switch accessibility on ({prop}): "
                                  + reply.stderr.strip())
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            import pyatspi  # binds to the session bus set up above
            from gi.repository import Atspi
        except (ImportError, ValueError) as e:
            raise Unavailable(f"pyatspi (package python3-pyatspi) cannot be imported: {e}")
        self.pyatspi = pyatspi
        self.atspi = Atspi
        # Calls into a busy program answer late; tell apart slow from dead.
        Atspi.set_timeout(4000, 15000)

    @staticmethod
    def _read_line(fd, seconds, failure):
        data = b""
        deadline = time.monotonic() + seconds
        os.set_blocking(fd, False)
        while not data.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise Unavailable(failure)
            try:
                chunk = os.read(fd, 256)
            except BlockingIOError:
                time.sleep(0.05)
                continue
            if not chunk:
                raise Unavailable(failure)
            data += chunk
        return data.decode().strip()

    def a11y_bus(self):
        """A connection of our own to the accessibility bus, for calls not waited for."""
        if self._a11y_bus is None:
            from gi.repository import Gio
            flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                     | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
            self._a11y_bus = Gio.DBusConnection.new_for_address_sync(self.a11y_address, flags,
                                                                     None, None)
        return self._a11y_bus

    def launch(self, argv, cwd=None, env=None, timeout=30):
        """Starts the program on the session's display and waits for it in the tree."""
        app = App(self, argv, cwd, env)
        self._apps.append(app)
        app.wait_for_application(timeout)
        return app

    def stop(self):
        for app in reversed(self._apps):
            app.kill()
        self._apps.clear()
        for proc in reversed(self._procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self._procs.clear()
        if self._a11y_bus is not None:
            try:
                self._a11y_bus.close_sync(None)
            except Exception:
                pass
            self._a11y_bus = None
        if self._saved_env is not None:
            os.environ.clear()
            os.environ.update(self._saved_env)
            self._saved_env = None
        if self._tmp is not None:
            shutil.rmtree(self._tmp, ignore_errors=True)
            self._tmp = None


def start_or_skip():
    """A started Session, or None when the buses cannot start here; the reason is printed as a
    skip, and the test then exits with SKIP_EXIT_CODE."""
    session = Session()
    try:
        session.start()
    except Unavailable as e:
        session.stop()
        print(f"SKIP: the accessibility bus cannot start here: {e}")
        return None
    return session


class App:
    """A program running in a Session, seen through its accessibility tree."""

    def __init__(self, session, argv, cwd, env):
        self.session = session
        self.pyatspi = session.pyatspi
        full_env = dict(os.environ)
        if env:
            full_env.update(env)
        self._log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv, cwd=cwd, env=full_env, stdout=self._log,
                                        stderr=subprocess.STDOUT)
        self.root = None

    # ---- the tree ---------------------------------------------------------------------------

    def wait_for_application(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with {self.process.returncode}:\n"
                                     + self.output())
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child is not None and child.get_process_id() == self.process.pid:
                        self.root = child
                        return child
                except Exception:
                    continue
            time.sleep(0.1)
        raise Timeout("the program did not appear in the accessibility tree")

    def walk(self, root=None, max_depth=30):
        """Every object below root (the application by default), depth first."""
        stack = [(root or self.root, 0)]
        while stack:
            acc, depth = stack.pop()
            if acc is None:
                continue
            yield acc
            if depth >= max_depth:
                continue
            try:
                count = acc.childCount
            except Exception:
                continue
            children = []
            for i in range(count):
                try:
                    children.append((acc.getChildAtIndex(i), depth + 1))
                except Exception:
                    pass
            stack.extend(reversed(children))

    @staticmethod
    def name(acc):
        acc.clearCache()
        return acc.name or ""

    def find_all(self, role=None, name=None, root=None, where=None):
        found = []
        for acc in self.walk(root):
            try:
                if role is not None and acc.getRole() != role:
                    continue
                if name is not None and self.name(acc) != name:
                    continue
                if where is not None and not where(acc):
                    continue
            except Exception:
                continue
            found.append(acc)
        return found

    def find(self, role=None, name=None, root=None, where=None, timeout=10):
        """The first object of the role and name; waits up to `timeout` seconds for it."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_alive()
            found = self.find_all(role, name, root, where)
            if found:
                return found[0]
            if time.monotonic() > deadline:
                raise Timeout(f"no {self.role_name(role)} named {name!r} appeared")
            time.sleep(0.1)

    wait_for = find

    def role_name(self, role):
        if role is None:
            return "object"
        try:
            return self.pyatspi.Role(role).value_nick
        except Exception:
            return str(role)

    @staticmethod
    def has_state(acc, state):
        acc.clearCache()
        return acc.getState().contains(state)

    def showing(self, acc):
        return self.has_state(acc, self.pyatspi.STATE_SHOWING)

    # ---- acting -----------------------------------------------------------------------------

    def press(self, acc):
        """Does the object's press action (a click), as a screen reader's activate does.

        The press is sent without waiting for its answer: a press that starts work which waits
        for more input (a dialog) answers only once that work is done. Wait for its effect.
        """
        action = acc.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in ("Press", "press", "click", "Toggle", "toggle"):
            if wanted in names:
                index = names.index(wanted)
                break
        else:
            if not names:
                raise AssertionError(f"{self.name(acc)!r} has no action")
            index = 0
        from gi.repository import Gio, GLib
        self.session.a11y_bus().call(acc.app.bus_name, acc.path, "org.a11y.atspi.Action",
                                     "DoAction", GLib.Variant("(i)", (index,)), None,
                                     Gio.DBusCallFlags.NONE, -1, None, None)
        self.session.a11y_bus().flush_sync(None)

    def click(self, acc):
        """A left click in the middle of the object, through the virtual display's pointer.
        The window under it then takes the keyboard (the display has no window manager)."""
        box = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.session.atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2,
                                                "b1c")
        time.sleep(0.1)

    def activate(self, window, spot, timeout=10):
        """Gives the window the keyboard by clicks on `spot`, a harmless object in it (a label),
        until the window says it is active."""
        deadline = time.monotonic() + timeout
        while True:
            self.check_alive()
            self.click(spot)
            try:
                self.wait_until(lambda: self.has_state(window, self.pyatspi.STATE_ACTIVE), 1,
                                "the window's activation")
                break
            except Timeout:
                if time.monotonic() > deadline:
                    raise
        time.sleep(0.2)

    def key(self, combo):
        """Presses a key with modifiers, as "ctrl+Page_Down", "alt+3" or "Return", on the
        virtual display's keyboard: it goes to the window that has the keyboard."""
        atspi = self.session.atspi
        *mods, name = combo.split("+") if combo != "+" else ["+"]
        mask = 0
        for mod in mods:
            mask |= MODIFIERS[mod.lower()]
        sym = KEYSYMS.get(name, ord(name) if len(name) == 1 else None)
        if sym is None:
            raise ValueError(f"unknown key {name!r}")
        if mask:
            atspi.generate_keyboard_event(mask, None, atspi.KeySynthType.LOCKMODIFIERS)
        try:
            atspi.generate_keyboard_event(sym, None, atspi.KeySynthType.SYM)
        finally:
            if mask:
                atspi.generate_keyboard_event(mask, None, atspi.KeySynthType.UNLOCKMODIFIERS)
        time.sleep(0.05)

    def focused(self, root=None):
        """The objects that have the keyboard focus below root."""
        return self.find_all(root=root,
                             where=lambda a: self.has_state(a, self.pyatspi.STATE_FOCUSED))

    def type_text(self, acc, text):
        """Replaces the text of an editable text object."""
        editable = acc.queryEditableText()
        if not editable.setTextContents(text):
            raise AssertionError(f"{self.name(acc)!r} refused the text {text!r}")

    def read_text(self, acc):
        """The whole text of a text object."""
        text = acc.queryText()
        return text.getText(0, -1)

    def wait_until(self, condition, timeout=30, what="the condition"):
        deadline = time.monotonic() + timeout
        while True:
            self.check_alive()
            try:
                if condition():
                    return
            except Exception:
                pass
            if time.monotonic() > deadline:
                raise Timeout(f"{what} did not come within {timeout} s")
            time.sleep(0.05)

    # ---- events -----------------------------------------------------------------------------

    def listen(self, *event_types):
        """Starts recording events of the types ("object:text-changed", ...) from this program."""
        if not hasattr(self, "_events"):
            self._events = []
            self._listening = []

            def record(event):
                try:
                    if event.source.get_process_id() != self.process.pid:
                        return
                    self._events.append((event.type, self.name(event.source),
                                         event.detail1, event.detail2, event.any_data))
                except Exception:
                    pass

            self._record = record
        for kind in event_types:
            self.pyatspi.Registry.registerEventListener(self._record, kind)
            self._listening.append(kind)

    def events(self, seconds=0.2):
        """The events recorded so far, after dispatching what came in within `seconds`."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.01)
        return list(getattr(self, "_events", []))

    def stop_listening(self):
        for kind in getattr(self, "_listening", []):
            self.pyatspi.Registry.deregisterEventListener(self._record, kind)
        self._listening = []

    # ---- the process ------------------------------------------------------------------------

    def check_alive(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with {self.process.returncode}:\n"
                                 + self.output())

    def output(self):
        self._log.flush()
        self._log.seek(0)
        return self._log.read().decode(errors="replace")

    def wait_exit(self, timeout=20):
        return self.process.wait(timeout)

    def kill(self):
        self.stop_listening()
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
