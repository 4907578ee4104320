#!/usr/bin/python3
"""The real screen reader on the real game: what Orca says, as it reaches a private speech server,
shows it reading a dice row on arrival and saying checked and not checked when Space toggles the
row. (Orca's own debug record is block-buffered, so it cannot be read while Orca runs.)"""
import os
import shutil
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checklist import BIN, SANDBOX, Checklist, register_dice_control  # noqa: E402
from desktop import Desktop  # noqa: E402

checks = Checklist()
check = checks.check


class SpeechServer:
    """A speech server of the check's own, whose log holds every text queued at it."""

    def __init__(self, folder):
        self.folder = folder
        for sub in ("conf/modules", "home", "run", "log"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        with open(os.path.join(folder, "conf/speechd.conf"), "w") as conf:
            conf.write('AddModule "recorder" "sd_generic" "recorder.conf"\nDefaultModule recorder\n'
                       'DefaultLanguage "en"\nAudioOutputMethod "libao"\nLogLevel 5\n')
        with open(os.path.join(folder, "conf/modules/recorder.conf"), "w") as module:
            module.write('GenericExecuteSynth "sleep 0.05"\nGenericLanguage "en" "en" "utf-8"\n'
                         'AddVoice "en" "MALE1" "x"\n')
        with open(os.path.join(folder, "home/.libao"), "w") as ao:
            ao.write("default_driver=null\n")
        self.socket = os.path.join(folder, "sd.sock")
        self.log = os.path.join(folder, "log/speech-dispatcher.log")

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
        self.proc.terminate()
        self.proc.wait(5)

    def queued(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                texts = re.findall(r"Queueing message \|(.*?)\| with priority", f.read(), re.S)
        except FileNotFoundError:
            return []
        # Orca speaks in markup with index marks; what the player hears is the text between them.
        return [re.sub(r"<[^>]*>", "", t).strip() for t in texts]


def said_after(desk, speech, key):
    """What Orca says in answer to one key: its speech until it has been quiet for a while."""
    mark = len(speech.queued())
    desk.key(key)
    quiet_since, count, deadline = time.time(), mark, time.time() + 12
    while time.time() < deadline and time.time() - quiet_since < 2.0:
        time.sleep(0.2)
        now = len(speech.queued())
        if now != count:
            count, quiet_since = now, time.time()
    return speech.queued()[mark:]


def main():
    shutil.rmtree(os.environ["PAV_REGISTRY"], ignore_errors=True)  # a first start
    with Desktop(os.path.join(SANDBOX, "desktop")) as desk:
        register_dice_control(desk.env)
        speech = SpeechServer(os.path.join(SANDBOX, "speechd"))
        speech.start(desk.env)
        orca_env = dict(desk.env, SPEECHD_CMD="/bin/false", SPEECHD_ADDRESS="unix_socket:" + speech.socket)
        prefs = os.path.join(SANDBOX, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        orca = subprocess.Popen(["orca", "-u", prefs], env=orca_env,
                                stdout=open(os.path.join(SANDBOX, "orca.log"), "wb"),
                                stderr=subprocess.STDOUT, start_new_session=True)
        try:
            time.sleep(6)
            # The game itself speaks to no server here, so that all the server hears is Orca.
            desk.start_program([os.path.join(BIN, "quintor")], "quintor.log",
                               {"SPEECHD_CMD": "/bin/false",
                                "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(SANDBOX, "no-server")})
            time.sleep(6)
            desk.key("Return")  # the reader window at first start: JAWS For Windows
            time.sleep(4)

            arrival = said_after(desk, speech, "Down")
            check(any(re.search(r"\b[1-6]\b", s) for s in arrival),
                  "Orca reads the dice row the player arrives on: %s" % arrival)

            on = said_after(desk, speech, "space")
            check(any(re.search(r"(?<!not )checked", s) for s in on), "Space: Orca says checked: %s" % on)

            off = said_after(desk, speech, "space")
            check(any("not checked" in s for s in off), "Space again: Orca says not checked: %s" % off)
        finally:
            os.killpg(orca.pid, signal.SIGTERM)
            try:
                orca.wait(3)
            except subprocess.TimeoutExpired:
                os.killpg(orca.pid, signal.SIGKILL)
                orca.wait()
            speech.stop()
    checks.finish()


if __name__ == "__main__":
    main()
