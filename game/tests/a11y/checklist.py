"""What both screen-reader checks share: a list of named checks that each pass or fail, the
program's folder and a sandbox, and registering the dice control there."""
import os
import subprocess
import sys

BIN = os.environ["PAV_BIN_DIR"]
SANDBOX = os.environ.get("PAV_TEST_SANDBOX", "/tmp/pav-a11y")


class Checklist:
    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        if not condition:
            self.failures.append(what)
        return condition

    def run(self, main):
        """Runs `main`, an exception that stops it counting as a failed check, then finishes."""
        try:
            main()
        except Exception as error:  # noqa: BLE001
            self.check(False, "the check itself ran to its end: %r" % error)
        self.finish()

    def finish(self):
        if self.failures:
            print("%d check(s) failed:\n  %s" % (len(self.failures), "\n  ".join(self.failures)))
        sys.exit(1 if self.failures else 0)


def register_dice_control(env):
    subprocess.check_call([os.path.join(BIN, "regsvr"), "/s", os.path.join(BIN, "pavdice.so")], env=env)
