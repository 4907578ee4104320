"""window_texts.py CAPTION: prints the texts of the labels in every window captioned CAPTION, as
a screen reader reads them over the accessibility bus, one a line; waits up to 15 seconds for
such a window. Exit code 1 when none appears."""
import sys
import time

import pyatspi


def descendants(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child)


def label_texts(caption):
    texts = []
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is not None and window.name == caption:
                texts += [node.name for node in descendants(window)
                          if node.getRole() == pyatspi.ROLE_LABEL and node.name]
    return texts


def main():
    deadline = time.time() + 15
    while time.time() < deadline:
        texts = label_texts(sys.argv[1])
        if texts:
            print("\n".join(texts))
            return 0
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
