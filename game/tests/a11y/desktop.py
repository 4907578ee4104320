"""A private desktop for screen-reader checks: Xvfb, a D-Bus session, the accessibility bus with
screen-reader support switched on, and a window manager. Everything it starts is stopped again,
bus-activated services included."""
import os
import signal
import subprocess
import tempfile
import time


class Desktop:
    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.env = dict(os.environ)
        self.procs = []
        self.bus_pids = []

    def __enter__(self):
        self._start_x()
        self._start_session_bus()
        self._start_accessibility_bus()
        self._start(["openbox", "--sm-disable"], "openbox.log")
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        self.stop()

    def _start(self, argv, log, env=None):
        out = open(os.path.join(self.folder, log), "ab")
        proc = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT,
                                env=env or self.env, start_new_session=True)
        self.procs.append(proc)
        return proc

    def _start_x(self):
        read_fd, write_fd = os.pipe()
        # -noreset: a server left by its last client resets and refuses whoever connects meanwhile.
        proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=[write_fd], start_new_session=True,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(proc)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def _start_session_bus(self):
        proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        self.procs.append(proc)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = proc.stdout.readline().decode().strip()
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self.folder, "run")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.env["HOME"] = os.path.join(self.folder, "home")
        os.makedirs(self.env["HOME"], exist_ok=True)

    def _start_accessibility_bus(self):
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "at-spi.log")
        self.accessibility(True)
        self._set_status("ScreenReaderEnabled", True)
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                     "XDG_RUNTIME_DIR")})

    def accessibility(self, enabled):
        """Switches the desktop's accessibility (org.a11y.Status IsEnabled). Orca 48 keeps running
        when it goes off, as it does not when the screen-reader switch does."""
        self._set_status("IsEnabled", enabled)

    def _set_status(self, prop, value):
        # The bus launcher may not answer yet just after its start.
        for _ in range(50):
            rc = subprocess.call(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                 "string:" + prop, "variant:boolean:" + ("true" if value else "false")],
                env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if rc == 0:
                return
            time.sleep(0.1)
        raise RuntimeError("the accessibility bus did not take %s=%s" % (prop, value))

    def start_program(self, argv, log, extra_env=None):
        env = dict(self.env)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "1",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        env.update(extra_env or {})
        return self._start(argv, log, env)

    def find_window(self, title, limit=30):
        """The id of a shown window named `title`, once there is one within `limit` seconds, else
        None. A search ends on the X error it gets when a window it looks at is destroyed
        meanwhile, as a starting program's passing windows are; so it is made again."""
        end = time.monotonic() + limit
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found or time.monotonic() > end:
                return found[0] if found else None
            time.sleep(0.2)

    def wait_for_window(self, title, limit=30):
        """Waits until a window named `title` is shown and has the keyboard."""
        if self.find_window(title, limit) is None:
            raise TimeoutError("no window %r was shown within %d s" % (title, limit))
        time.sleep(1)

    def key(self, *keys):
        for k in keys:
            subprocess.check_call(["xdotool", "key", "--clearmodifiers", k], env=self.env)
            time.sleep(0.25)

    def alt(self, letter):
        # One chord sometimes opens and closes a menu at once: press and release in steps.
        for step in (["keydown", "alt"], ["key", letter], ["keyup", "alt"]):
            subprocess.check_call(["xdotool"] + step, env=self.env)
            time.sleep(0.15)
        time.sleep(0.3)

    def screenshot(self, path):
        subprocess.call(["import", "-window", "root", path], env=self.env)

    def _bus_service_pids(self):
        pids = []
        try:
            names = subprocess.check_output(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                 "org.freedesktop.DBus.ListNames"], env=self.env, text=True)
        except subprocess.CalledProcessError:
            return pids
        for line in names.splitlines():
            line = line.strip()
            if line.startswith('string ":'):
                name = line.split('"')[1]
                try:
                    out = subprocess.check_output(
                        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                         "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name],
                        env=self.env, text=True, stderr=subprocess.DEVNULL)
                    pids.append(int(out.split()[-1]))
                except (subprocess.CalledProcessError, ValueError):
                    pass
        return pids

    def stop(self):
        mine = {p.pid for p in self.procs}
        for pid in set(self._bus_service_pids()) - mine - {os.getpid()}:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.time() + 3
        for proc in self.procs:
            try:
                proc.wait(max(0.1, deadline - time.time()))
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        self.procs = []
