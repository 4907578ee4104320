"""A screen reader heard from outside: a speech server of the check's own, whose log holds every
text queued at it, and Orca started to speak through it. Both are stopped again."""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import time


class SpeechServer:
    """A private speech server; `queued()` gives every text queued at it, in order."""

    def __init__(self, folder, paced=False):
        """`paced`: each utterance takes time in proportion to its length, and the voice writes a
        start and an end line for it (`voiced()`): one cut off has a start and no end."""
        self.folder = folder
        # Its logs are appended to: a server starts from none, not from an earlier run's.
        shutil.rmtree(folder, ignore_errors=True)
        for sub in ("conf/modules", "home", "run", "log"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        with open(os.path.join(folder, "conf/speechd.conf"), "w") as conf:
            conf.write('AddModule "recorder" "sd_generic" "recorder.conf"\nDefaultModule recorder\n'
                       'DefaultLanguage "en"\nAudioOutputMethod "libao"\nLogLevel 5\n')
        self.voice_log = os.path.join(folder, "log/voice.log")
        synth = "sleep 0.05"
        if paced:
            voice = os.path.join(folder, "conf/voice.sh")
            with open(voice, "w") as script:
                script.write('log=%s\nprintf "start %%s\\n" "$1" >> "$log"\nn=${#1}\n'
                             'sleep "$((n / 100)).$(printf %%02d $((n %% 100)))"\n'
                             'printf "end %%s\\n" "$1" >> "$log"\n' % self.voice_log)
            synth = "sh %s '$DATA'" % voice
        with open(os.path.join(folder, "conf/modules/recorder.conf"), "w") as module:
            module.write('GenericExecuteSynth "%s"\nGenericLanguage "en" "en" "utf-8"\n'
                         'AddVoice "en" "MALE1" "x"\nGenericMaxChunkLength 100000\n' % synth)
        with open(os.path.join(folder, "home/.libao"), "w") as ao:
            ao.write("default_driver=null\n")
        self.socket = os.path.join(folder, "sd.sock")
        self.log = os.path.join(folder, "log/speech-dispatcher.log")
        self.proc = None

    def client_env(self, env):
        """`env` for a client of this server only (it never starts one of its own)."""
        return dict(env, SPEECHD_CMD="/bin/false", SPEECHD_ADDRESS="unix_socket:" + self.socket)

    def start(self, env):
        env = dict(env, HOME=os.path.join(self.folder, "home"), XDG_RUNTIME_DIR=os.path.join(self.folder, "run"))
        self.proc = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", os.path.join(self.folder, "conf"), "-S", self.socket,
             "-P", os.path.join(self.folder, "sd.pid"), "-L", os.path.join(self.folder, "log")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        for _ in range(100):
            if os.path.exists(self.socket):
                time.sleep(0.5)
                return
            time.sleep(0.1)

    def stop(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(5)

    def messages(self):
        """Every message queued at the server, as it came: Orca's in markup, a plain client's not."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return re.findall(r"Queueing message \|(.*?)\| with priority", f.read(), re.S)
        except FileNotFoundError:
            return []

    def queued(self):
        # Orca speaks in markup with index marks; what the player hears is the text between them.
        return [re.sub(r"<[^>]*>", "", t).strip() for t in self.messages()]

    def voiced(self):
        """(text, finished) for each utterance the paced voice began, in order."""
        try:
            with open(self.voice_log, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        said = []
        for line in lines:
            kind, _, text = line.partition(" ")
            if kind == "start":
                said.append([text.strip(), False])
            elif kind == "end" and said and said[-1][0] == text.strip():
                said[-1][1] = True
        return [tuple(s) for s in said]

    def heard_whole(self, text, said=None):
        """For each time the voice began `text` (which it may speak in parts, a sentence at a
        time): whether it spoke all of it to the end; in `said`, the voice's utterances up to a
        moment, if given."""
        said, norm = self.voiced() if said is None else said, " ".join(text.split())
        runs = []
        for i, (part, _) in enumerate(said):
            if not part or not norm.startswith(part):
                continue
            joined, whole = "", True
            for piece, done in said[i:]:
                if not piece or piece not in norm or len(joined) >= len(norm):
                    break
                joined = (joined + " " + piece).strip()
                whole = whole and done
            runs.append(whole and joined == norm)
        return runs

    def said_after(self, act, quiet=2.0, limit=12):
        """What is said in answer to `act`: the speech until it has been quiet for a while."""
        mark = len(self.queued())
        act()
        quiet_since, count, deadline = time.time(), mark, time.time() + limit
        while time.time() < deadline and time.time() - quiet_since < quiet:
            time.sleep(0.2)
            now = len(self.queued())
            if now != count:
                count, quiet_since = now, time.time()
        return self.queued()[mark:]


class Orca:
    """Orca with preferences of its own, speaking through `speech`. Orca refuses to start while
    another Orca of the same user runs (another check, on another display): it is started again
    until that one has gone, within `patience` seconds."""

    def __init__(self, desk, speech, folder, patience=120, debug_file=None):
        os.makedirs(folder, exist_ok=True)
        log = os.path.join(folder, "orca.log")
        argv = ["orca", "-u", folder] + (["--debug-file=" + debug_file] if debug_file else [])
        deadline = time.time() + patience
        while True:
            self.proc = subprocess.Popen(argv, env=speech.client_env(desk.env),
                                         stdout=open(log, "wb"), stderr=subprocess.STDOUT,
                                         start_new_session=True)
            time.sleep(6)  # Orca's start
            if self.proc.poll() is None:
                return
            if time.time() > deadline:
                raise RuntimeError("Orca did not start: " + open(log, errors="replace").read())
            time.sleep(2)

    def stop(self):
        # Orca sometimes ignores SIGTERM.
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        try:
            self.proc.wait(3)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()


@contextlib.contextmanager
def heard_desktop(folder):
    """A private desktop with a speech server and Orca speaking through it, as (desktop, speech).
    Everything heard is written to heard.txt in `folder` at the end."""
    from desktop import Desktop
    with Desktop(os.path.join(folder, "desktop")) as desk:
        speech = SpeechServer(os.path.join(folder, "speechd"), paced=True)
        speech.start(desk.env)
        orca = None
        try:
            orca = Orca(desk, speech, os.path.join(folder, "orca-prefs"))
            yield desk, speech
        finally:
            if orca:
                orca.stop()
            speech.stop()
            with open(os.path.join(folder, "heard.txt"), "w") as heard:
                heard.write("\n".join(speech.queued()) + "\n")
